#pragma once

#include "base/apperror.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <memory>

// A field value the table cannot take: text that a numeric field does not
// accept, or a value wider than its field. The message names the field.
class DbfFieldError : public AppError {
public:
    DbfFieldError(const QString &message, const QString &field, int width)
        : AppError(message), m_field(field), m_width(width)
    {
    }
    const QString &field() const { return m_field; }
    int width() const { return m_width; }

private:
    QString m_field;
    int m_width;
};

// A dBase III table, opened by folder and file name. Character fields travel
// as text whose characters are the code page 1256 images of the file's bytes
// (DOS text passes through unchanged). Field names compare without case.
class DbfTable {
public:
    struct Field {
        QString name;
        char type = 'C'; // 'C', 'N', 'F', 'D', 'L'
        int width = 0;
        int decimals = 0;
    };

    DbfTable();
    ~DbfTable();
    DbfTable(const DbfTable &) = delete;
    DbfTable &operator=(const DbfTable &) = delete;

    // Copies a template table to `destination`, replacing what is there. The
    // template's header (version byte, language driver, field descriptors) survives.
    static void copyTemplate(const QString &templatePath, const QString &destination);

    // Errors: AppError (missing file, not a dBase table).
    void open(const QString &folder, const QString &fileName, bool readOnly = false);
    // Closes without a word about failed writes (for clean-up).
    void close();
    // Closes a table that was written: writes what is pending and the header,
    // and raises AppError with the system's reason when any write failed.
    void finish();
    bool isOpen() const;
    bool readOnly() const;
    QString path() const;

    QList<Field> fields() const;
    bool hasField(const QString &name) const;
    int recordCount() const;

    // Record navigation for reading: 0-based record number.
    void go(int record);
    int recNo() const;
    bool isDeleted() const;

    // Appends an empty record (all blanks) and makes it the current one; the
    // values set afterwards go to the file with post().
    void append();
    // Errors: AppError for an unknown field (names the field); DbfFieldError for
    // a value the field cannot take (not a number for N, wider than the field).
    void setField(const QString &name, const QString &value);
    void setNumber(const QString &name, double value);
    void post();

    // The same by field number, for writers that set many records: fieldIndex
    // gives -1 for a name the table does not have.
    int fieldIndex(const QString &name) const;
    void setField(int field, const QString &value);
    // A whole number of 0 or more into a numeric field, as setField would
    // store its digits; false, with the record untouched, when it does not fit.
    bool setWholeNumber(int field, unsigned long long value);
    // The stored text of a field read as a number: blank, or text that is no
    // number (a character field), counts 0.
    double storedNumber(int field) const;
    // fieldText by field number.
    QString fieldText(int field) const;

    // The current record's bytes as they go to the file, deletion flag first;
    // valid until the next append() or go().
    QByteArrayView recordBytes() const;

    QString fieldText(const QString &name) const;  // as stored, trailing blanks removed
    double fieldNumber(const QString &name) const; // numeric value; blank is 0
    bool fieldIsBlank(const QString &name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
