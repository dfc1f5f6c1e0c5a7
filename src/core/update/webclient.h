#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QString>

class ProgressForm;
class QNetworkReply;

// The web client of the update: the availability probe and the downloads,
// through the system's proxy settings. HTTPS is checked against the system's
// certificate authorities.
class WebClient {
public:
    WebClient();

    // True when a GET of the address completes without an error (a connection
    // failure or an error status gives false).
    bool IsSiteAvailable(const QString &url);

    // Downloads the address into FileName in chunks, reporting to ProgressForm
    // when one is given and the server sends the length. False when the address
    // could not be opened or the transfer broke off; then nothing is written.
    // True when the file arrived whole, and also when the user cancelled, in
    // which case the file is gone. A file that cannot be written raises AppError.
    bool GetInetFile(const QString &fileURL, const QString &FileName, ProgressForm *ProgressForm);

    // For tests only: certificate authorities trusted besides the system's.
    static void setTestCaCertificates(const QList<QSslCertificate> &certificates);

private:
    QNetworkReply *get(const QString &url);
    bool waitForHeaders(QNetworkReply *reply);

    QNetworkAccessManager m_manager;
};
