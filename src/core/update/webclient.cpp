#include "update/webclient.h"

#include "data/apperror.h"
#include "data/messages.h"
#include "update/progressform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QTimer>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 kChunk = 5120;

QList<QSslCertificate> &testCaCertificates()
{
    static QList<QSslCertificate> certificates;
    return certificates;
}

QString kilobytes(qint64 bytes)
{
    return QLocale(QLocale::English).toString(std::llround(bytes / 1024.0));
}

// Runs the event loop until the reply has news or a short while has passed, so
// that the window repaints and a cancel is seen even while the server is silent.
void waitForNews(QNetworkReply *reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
}

bool failed(QNetworkReply *reply)
{
    return reply->error() != QNetworkReply::NoError ||
           reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400;
}

// The running total of one download and what its window shows.
struct Transfer {
    ProgressForm *form = nullptr;
    qint64 length = 0;
    qint64 total = 0;

    void start()
    {
        if (!form || length == 0)
            return;
        form->startDownload(u"در حال دانلود فايل ، لطفا کمي صبر کنيد"_s, downloadSizeText(length), length);
    }
    void add(qint64 bytes)
    {
        total += bytes;
        if (!form || length == 0)
            return;
        form->setSpeedText(downloadSpeedText(total, form->elapsedSeconds()));
        form->setPosition(total);
    }
    bool cancelled() const { return form && form->terminated(); }
};

void writeChunk(QSaveFile &file, const QByteArray &chunk)
{
    if (file.write(chunk) != chunk.size())
        throw AppError(u"نوشتن فايل "_s + pathForMessage(file.fileName()) + u" ممکن نشد: "_s +
                       quotedValue(file.errorString()));
}

} // namespace

QString downloadSizeText(qint64 length)
{
    return u"File Size: "_s + kilobytes(length) + u" KB"_s;
}

QString downloadSpeedText(qint64 total, qint64 elapsedSeconds)
{
    const double speed = elapsedSeconds >= 1 ? double(total) / double(elapsedSeconds) : 0.0;
    if (speed > 1024)
        return QString::number(speed / 1024, 'f', 2) + u" KB/S  Downloaded: "_s + kilobytes(total) + u" KB"_s;
    return QString::number(std::llround(speed));
}

WebClient::WebClient()
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

void WebClient::setTestCaCertificates(const QList<QSslCertificate> &certificates)
{
    testCaCertificates() = certificates;
}

QNetworkReply *WebClient::get(const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::UserAgentHeader, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Pragma", "no-cache");
    request.setRawHeader("Cache-Control", "no-cache");
    if (!testCaCertificates().isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(testCaCertificates());
        request.setSslConfiguration(ssl);
    }
    QNetworkReply *reply = m_manager.get(request);
    // The archive is streamed to disk; only a little of it is ever held here.
    reply->setReadBufferSize(64 * 1024);
    return reply;
}

bool WebClient::waitForHeaders(QNetworkReply *reply)
{
    while (!reply->isFinished() && !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        waitForNews(reply);
    return !failed(reply);
}

bool WebClient::IsSiteAvailable(const QString &url)
{
    std::unique_ptr<QNetworkReply> reply(get(url));
    reply->setReadBufferSize(0);
    while (!reply->isFinished())
        waitForNews(reply.get());
    return !failed(reply.get());
}

bool WebClient::GetInetFile(const QString &fileURL, const QString &FileName, ProgressForm *ProgressForm)
{
    std::unique_ptr<QNetworkReply> reply(get(fileURL));
    if (!waitForHeaders(reply.get()))
        return false;
    Transfer transfer{ProgressForm, qMax<qint64>(0, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong())};
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(u"ساختن فايل "_s + pathForMessage(FileName) + u" ممکن نشد: "_s +
                       quotedValue(file.errorString()));
    transfer.start();
    while (!transfer.cancelled()) {
        QCoreApplication::processEvents();
        const QByteArray chunk = reply->read(kChunk);
        if (!chunk.isEmpty()) {
            writeChunk(file, chunk);
            transfer.add(chunk.size());
        } else if (reply->isFinished()) {
            break;
        } else {
            waitForNews(reply.get());
        }
    }
    if (transfer.cancelled()) {
        file.cancelWriting();
        QFile::remove(FileName);
        return true;
    }
    if (failed(reply.get())) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        throw AppError(u"نوشتن فايل "_s + pathForMessage(FileName) + u" ممکن نشد: "_s +
                       quotedValue(file.errorString()));
    return true;
}
