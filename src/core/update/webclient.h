#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QString>
#include <functional>
#include <optional>

class ProgressForm;
class QNetworkReply;

// The web client of the update: the availability probe and the downloads,
// through the system's proxy settings. HTTPS is checked against the system's
// certificate authorities. No transfer waits for ever: the connection, the
// first answer and the average rate of the body have their limits, and every
// transfer has a size cap; a failure leaves its reason in lastError().
class WebClient {
public:
    struct Limits {
        int connectMs = 15000;           // until the request is sent
        int firstByteMs = 30000;         // from then until the answer's headers
        int rateGraceMs = 30000;         // the body's rate is judged after this long
        qint64 minBytesPerSecond = 2048; // slower on average than this is given up
    };

    WebClient();

    // True when a GET of the address completes without an error (a connection
    // failure, an error status or a limit gives false).
    bool IsSiteAvailable(const QString &url);

    // The whole body of a small file, held in memory: nullopt when it could
    // not be had or is larger than `cap` bytes (nothing past the cap is read).
    std::optional<QByteArray> fetch(const QString &url, qint64 cap);

    // Downloads the address into FileName in chunks, reporting to ProgressForm
    // when one is given and the server sends the length. False when the address
    // could not be opened, the transfer broke off or passed `cap` bytes; then
    // nothing is written. True when the file arrived whole, and also when the
    // user cancelled, in which case the file is gone. A file that cannot be
    // written raises AppError.
    bool GetInetFile(const QString &fileURL, const QString &FileName, ProgressForm *ProgressForm, qint64 cap = -1);

    // Why the last transfer failed, in Persian; empty after a success.
    QString lastError() const { return m_error; }

    // For tests only: certificate authorities trusted besides the system's,
    // and shorter limits.
    static void setTestCaCertificates(const QList<QSslCertificate> &certificates);
    static void setTestLimits(const std::optional<Limits> &limits);

private:
    struct Transfer;
    QNetworkReply *get(const QString &url);
    bool waitForHeaders(QNetworkReply *reply, qint64 cap);
    bool receive(QNetworkReply *reply, qint64 cap, Transfer &transfer,
                 const std::function<void(const QByteArray &)> &sink);
    bool fail(QNetworkReply *reply, const QString &reason);

    QNetworkAccessManager m_manager;
    QString m_error;
};
