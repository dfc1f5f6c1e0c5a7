#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

// The update server of a test: a certificate authority and a server
// certificate for 127.0.0.1 made here with openssl, release keys for the
// signatures, and update_server.py serving the folder that publish() fills
// through scripts/make-update.
class UpdateServer {
public:
    struct Options {
        bool tls = true;
        bool noLength = false;
        double delay = 0; // seconds after each 16 KiB of a large download
    };
    using Files = QMap<QString, QByteArray>;

    UpdateServer();
    ~UpdateServer();

    // Keys and certificates; false (with the reason in error()) when openssl fails.
    bool prepare();
    bool start(const Options &options);
    void stop();
    QString url() const; // https://127.0.0.1:PORT (http:// without TLS)
    QString error() const { return m_error; }

    // The public key that signs (base64 DER), and one that signs nothing here.
    QString publicKey() const { return m_publicKey; }
    QString otherKeyFile() const { return m_dir.filePath(u"other.pem"_s); }
    QString caFile() const { return m_dir.filePath(u"ca.pem"_s); }

    // Publishes a signed update of `files` (name -> content) as version `version`.
    bool publish(const QString &version, const Files &files, const QString &keyFile = QString());
    // Publishes an archive whose entries are exactly `entries`, names as given.
    bool publishEntries(const QString &version, const QList<QPair<QString, QByteArray>> &entries,
                        const QString &keyFile = QString());
    // The served files, for tampering: downloads/<name>.
    QString served(const QString &name) const { return m_dir.filePath(u"root/downloads/"_s + name); }
    void clear();

    static bool runTool(const QString &program, const QStringList &args, QString *error = nullptr,
                        const QByteArray &input = QByteArray());

private:
    bool makeUpdate(const QStringList &args);

    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_publicKey;
    QString m_error;
    int m_port = 0;
    bool m_tls = true;
};

// Writes a file, making its folder.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
