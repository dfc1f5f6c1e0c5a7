#pragma once

#include <QString>
#include <stdexcept>

// An error the user can read: its message is the program's own Persian text or
// the engine's message. Operations stop with it; the form (or the command-line
// tool) shows it the way the application's default error handler would.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// An error raised by the database engine; its message is the engine's own.
class DbError : public AppError {
public:
    using AppError::AppError;
};
