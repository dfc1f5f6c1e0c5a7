/*
 * Runs a local update server whose releases are signed with throwaway keys, all kept in one
 * temporary directory. prepare() must come before a TLS start() or a publish with the default key,
 * since it makes the files they read. publish() and publishEntries() build their input and hand it
 * to the make-update script, which fills the served folder after its former content is removed. A
 * failing tool leaves its message in m_error.
 */
#include "updatefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString makeUpdateScript()
{
    return QStringLiteral(PAYROLL_SOURCE_DIR) + u"/scripts/make-update"_s;
}

QString serverScript()
{
    return QStringLiteral(PAYROLL_SOURCE_DIR) + u"/tests/support/update_server.py"_s;
}

} // namespace

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as failure; a file already there is truncated first.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

UpdateServer::UpdateServer() = default;

UpdateServer::~UpdateServer()
{
    // The server ends before m_dir deletes the folder it serves.
    stop();
}

bool UpdateServer::runTool(const QString &program, const QStringList &args, QString *error, const QByteArray &input)
{
    QProcess p;
    p.start(program, args);
    p.write(input);
    // Gives the tool its end of input; a script that reads standard input to the end would
    // otherwise wait until the timeout.
    p.closeWriteChannel();
    // A tool that does not start, runs over a minute, crashes or exits with a code other than 0
    // has failed. On success *error keeps its earlier text, so the returned value decides.
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && error)
        *error = program + u": "_s + QString::fromUtf8(p.readAllStandardError());
    return ok;
}

bool UpdateServer::prepare()
{
    const QString d = m_dir.path() + u'/';
    const QString openssl = u"openssl"_s;
    const QString san = d + u"san.cnf"_s;
    // Clients reach the server by address, which TLS checks against the subjectAltName, so the
    // address in the subject is not enough.
    writeFile(san, "subjectAltName=IP:127.0.0.1\n");
    QProcess pub;
    // The chain stops at the first failing command, whose message is then in m_error. The order
    // matters: the last command signs the request made by the fourth with the authority's key and
    // certificate made by the third.
    const bool ok =
        runTool(openssl, {u"genpkey"_s, u"-algorithm"_s, u"ed25519"_s, u"-out"_s, d + u"release.pem"_s}, &m_error) &&
        runTool(openssl, {u"genpkey"_s, u"-algorithm"_s, u"ed25519"_s, u"-out"_s, d + u"other.pem"_s}, &m_error) &&
        runTool(openssl,
                {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, d + u"ca.key"_s,
                 u"-out"_s, d + u"ca.pem"_s, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=Payroll test CA"_s},
                &m_error) &&
        runTool(openssl,
                {u"req"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, d + u"server.key"_s, u"-out"_s,
                 d + u"server.csr"_s, u"-subj"_s, u"/CN=127.0.0.1"_s},
                &m_error) &&
        runTool(openssl,
                {u"x509"_s, u"-req"_s, u"-in"_s, d + u"server.csr"_s, u"-CA"_s, d + u"ca.pem"_s, u"-CAkey"_s,
                 d + u"ca.key"_s, u"-CAcreateserial"_s, u"-out"_s, d + u"server.pem"_s, u"-days"_s, u"2"_s,
                 u"-extfile"_s, san},
                &m_error);
    if (!ok)
        return false;
    // runTool() hands back no standard output, so the public key is read through a process of its
    // own; DER is binary, hence the base64.
    pub.start(openssl, {u"pkey"_s, u"-in"_s, d + u"release.pem"_s, u"-pubout"_s, u"-outform"_s, u"DER"_s});
    pub.waitForFinished(60000);
    m_publicKey = QString::fromLatin1(pub.readAllStandardOutput().toBase64());
    return !m_publicKey.isEmpty();
}

bool UpdateServer::start(const Options &options)
{
    // Allows a restart with other options; the port may change, so ask url() again afterwards.
    stop();
    m_tls = options.tls;
    QStringList args{serverScript(), m_dir.filePath(u"root"_s)};
    if (options.tls)
        args << u"--cert"_s << m_dir.filePath(u"server.pem"_s) << u"--key"_s << m_dir.filePath(u"server.key"_s);
    if (options.noLength)
        args << u"--no-length"_s;
    if (options.delay > 0)
        args << u"--delay"_s << QString::number(options.delay);
    // The folder is there even when nothing has been published yet.
    QDir().mkpath(m_dir.filePath(u"root/downloads"_s));
    m_server.start(u"/usr/bin/python3"_s, args);
    if (!m_server.waitForReadyRead(30000)) {
        m_error = QString::fromUtf8(m_server.readAllStandardError());
        return false;
    }
    // The script's first line is its port; a line that is not a number gives 0 and counts as a
    // failed start.
    m_port = m_server.readLine().trimmed().toInt();
    return m_port > 0;
}

void UpdateServer::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.kill();
    // QProcess refuses to start while its process still runs, so a following start() needs this
    // wait.
    m_server.waitForFinished(10000);
}

QString UpdateServer::url() const
{
    return (m_tls ? u"https://127.0.0.1:"_s : u"http://127.0.0.1:"_s) + QString::number(m_port);
}

void UpdateServer::clear()
{
    // Only the served folder goes; the keys and certificates beside it stay valid for the next
    // publish.
    QDir(m_dir.filePath(u"root"_s)).removeRecursively();
    QDir().mkpath(m_dir.filePath(u"root/downloads"_s));
}

bool UpdateServer::makeUpdate(const QStringList &args)
{
    clear();
    return runTool(makeUpdateScript(), args + QStringList{u"--out"_s, m_dir.filePath(u"root"_s)}, &m_error);
}

bool UpdateServer::publish(const QString &version, const Files &files, const QString &keyFile)
{
    const QString folder = m_dir.filePath(u"src-"_s + version);
    // Publishing the same version twice must not carry over files of the first call.
    QDir(folder).removeRecursively();
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeFile(folder + u'/' + it.key(), it.value());
    // The default is the key whose public half publicKey() returns; otherKeyFile() gives an update
    // signed with a different one.
    const QString key = keyFile.isEmpty() ? m_dir.filePath(u"release.pem"_s) : keyFile;
    return makeUpdate({u"--key"_s, key, u"--version"_s, version, u"--folder"_s, folder});
}

bool UpdateServer::publishEntries(const QString &version, const QList<QPair<QString, QByteArray>> &entries,
                                  const QString &keyFile)
{
    // Names written exactly as given, as a hostile archive would hold them.
    QByteArray program = "import sys, zipfile, base64\n"
                         "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                         "for line in sys.stdin.read().splitlines():\n"
                         "    n, b = line.split(' ')\n"
                         "    z.writestr(base64.b64decode(n).decode(), base64.b64decode(b))\n"
                         "z.close()\n";
    // One line for each entry: name and content in base64 with a space between, so "a" holding "b"
    // becomes "YQ== Yg==". Base64 contains neither spaces nor line breaks, so names and binary
    // content with either survive the split, and empty content still leaves two parts.
    QByteArray input;
    for (const auto &[name, bytes] : entries)
        input += name.toUtf8().toBase64() + ' ' + bytes.toBase64() + '\n';
    const QString zip = m_dir.filePath(u"hostile.zip"_s);
    QFile::remove(zip);
    if (!runTool(u"/usr/bin/python3"_s, {u"-c"_s, QString::fromUtf8(program), zip}, &m_error, input))
        return false;
    const QString key = keyFile.isEmpty() ? m_dir.filePath(u"release.pem"_s) : keyFile;
    return makeUpdate({u"--key"_s, key, u"--version"_s, version, u"--archive"_s, zip, u"--name"_s, u"update.zip"_s});
}
