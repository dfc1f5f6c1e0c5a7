/*
 * Fetches web addresses with Qt's network classes while appearing synchronous to the caller. Each
 * public call clears the last error, starts a GET, waits for the headers and then pumps the body
 * into a sink that drops it, gathers it in memory or writes it to a file. Waiting runs short event
 * loops, so the window stays alive and other code can run during a transfer. Network failures go
 * through fail(), which records the reason and returns false; file errors are thrown as AppError.
 */
#include "update/webclient.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "update/progressform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

// Held in a function-local static, so one list serves all clients and is built on first use.
QList<QSslCertificate> &testCaCertificates()
{
    static QList<QSslCertificate> certificates;
    return certificates;
}

std::optional<WebClient::Limits> &testLimits()
{
    static std::optional<WebClient::Limits> limits;
    return limits;
}

WebClient::Limits limits()
{
    return testLimits().value_or(WebClient::Limits{});
}

QString seconds(int ms)
{
    // Rounds up, so a limit of 200 ms reads as 1 second and not 0.
    return QString::number((ms + 999) / 1000);
}

QString statusReason(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An HTTP error status is clearer than Qt's text. Without any answer the attribute converts to
    // 0 and the network error is used.
    if (status >= 400)
        return u"پاسخ سايت HTTP "_s + QString::number(status) + u" است"_s;
    return quotedValue(reply->errorString());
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
    // With the loop as its context, a timer still pending when the loop is destroyed does not
    // fire.
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
}

bool failed(QNetworkReply *reply)
{
    return reply->error() != QNetworkReply::NoError ||
           reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400;
}

void writeChunk(QSaveFile &file, const QByteArray &chunk)
{
    // A throw here passes out through receive(); the QSaveFile is then destroyed uncommitted,
    // which discards the partial file.
    if (file.write(chunk) != chunk.size())
        throw AppError(u"نوشتن فايل "_s + pathForMessage(file.fileName()) + u" ممکن نشد: "_s +
                       quotedValue(file.errorString()));
}

} // namespace

// The running total of one download and what its window shows.
struct WebClient::Transfer {
    ProgressForm *form = nullptr;
    // 0 means the server gave no length; the form then gets no updates but can still cancel.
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
        // Counted before the early return, because receive() needs the total for its cap and rate
        // checks even without a form.
        total += bytes;
        if (!form || length == 0)
            return;
        form->setSpeedText(downloadSpeedText(total, form->elapsedSeconds()));
        form->setPosition(total);
    }
    bool cancelled() const { return form && form->terminated(); }
};

QString downloadSizeText(qint64 length)
{
    return u"File Size: "_s + kilobytes(length) + u" KB"_s;
}

QString downloadSpeedText(qint64 total, qint64 elapsedSeconds)
{
    // In the first second the speed is 0, which avoids a division by zero. Later, 512000 bytes in
    // 10 s are 51200 a second, shown as "50.00 KB/S  Downloaded: 500 KB"; at 1024 or less only the
    // bare number appears.
    const double speed = elapsedSeconds >= 1 ? double(total) / double(elapsedSeconds) : 0.0;
    if (speed > 1024)
        return QString::number(speed / 1024, 'f', 2) + u" KB/S  Downloaded: "_s + kilobytes(total) + u" KB"_s;
    return QString::number(std::llround(speed));
}

WebClient::WebClient()
{
    // This setting is application-wide, not limited to this client.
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
    // The attributes bypass Qt's own cache, and the two headers below ask caches along the way for
    // a fresh copy.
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
    // The caller must delete the reply; the public methods hold it in a unique_ptr.
    return reply;
}

void WebClient::setTestLimits(const std::optional<Limits> &limits)
{
    testLimits() = limits;
}

bool WebClient::fail(QNetworkReply *reply, const QString &reason)
{
    // The reason must be composed before abort(), which replaces the reply's own error with a
    // cancellation. The constant false lets callers write "return fail(...)".
    m_error = reason;
    reply->abort();
    return false;
}

// A server that takes the connection and never answers would hold the update
// for ever: the connection and the first answer each have their limit.
bool WebClient::waitForHeaders(QNetworkReply *reply, qint64 cap)
{
    const Limits l = limits();
    QElapsedTimer clock;
    clock.start();
    // -1 until the request has gone out. With the default limits, a request sent at 4000 ms has
    // until 34000 ms on this clock for its headers.
    qint64 sentAt = -1;
    const QMetaObject::Connection sent =
        QObject::connect(reply, &QNetworkReply::requestSent, [&sentAt, &clock] { sentAt = clock.elapsed(); });
    QString late;
    while (late.isEmpty() && !reply->isFinished() &&
           !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        if (sentAt < 0 && clock.elapsed() > l.connectMs)
            late = u"اتصال به سايت در "_s + seconds(l.connectMs) + u" ثانيه برقرار نشد"_s;
        else if (sentAt >= 0 && clock.elapsed() - sentAt > l.firstByteMs)
            late = u"سايت در "_s + seconds(l.firstByteMs) + u" ثانيه پاسخي نداد"_s;
        else
            waitForNews(reply);
    }
    // The lambda refers to sentAt and clock, locals that end with this method while the reply
    // lives on.
    QObject::disconnect(sent);
    if (!late.isEmpty())
        return fail(reply, late);
    if (failed(reply))
        return fail(reply, statusReason(reply));
    // A missing length converts to 0 and passes; receive() still counts the real bytes against the
    // cap. A negative cap means no limit.
    if (cap >= 0 && reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > cap)
        return fail(reply, u"فايل سايت بزرگتر از "_s + QString::number(cap) + u" بايت است"_s);
    return true;
}

// Reads the body into `sink` until it ends, the user cancels, it passes `cap`
// bytes or its average rate falls below the limit (a server sending a byte
// every few seconds never trips a simple idle timer).
bool WebClient::receive(QNetworkReply *reply, qint64 cap, Transfer &transfer,
                        const std::function<void(const QByteArray &)> &sink)
{
    const Limits l = limits();
    QElapsedTimer clock;
    clock.start();
    while (!transfer.cancelled()) {
        // While data keeps arriving, waitForNews() is not reached, so events must be handled here
        // for the window to repaint and a cancel to be noticed.
        QCoreApplication::processEvents();
        const QByteArray chunk = reply->read(kChunk);
        if (!chunk.isEmpty()) {
            // Tested before the sink is called, so the sink never gets a byte past the cap.
            if (cap >= 0 && transfer.total + chunk.size() > cap)
                return fail(reply, u"فايل سايت بزرگتر از "_s + QString::number(cap) + u" بايت است"_s);
            sink(chunk);
            transfer.add(chunk.size());
        } else if (reply->isFinished()) {
            // Looked at only after an empty read, so data still buffered when the reply finishes
            // is drained first.
            break;
        } else {
            waitForNews(reply);
        }
        const qint64 ms = clock.elapsed();
        // Multiplied out to avoid division: at 40000 ms and 2048 bytes a second, at least 81920
        // bytes must have come in. The average covers the whole body, including the grace period.
        if (ms > l.rateGraceMs && transfer.total * 1000 < l.minBytesPerSecond * ms)
            return fail(reply, u"سرعت دريافت از سايت کمتر از "_s + QString::number(l.minBytesPerSecond) +
                                   u" بايت در ثانيه است"_s);
    }
    // A connection that breaks midway also ends the loop normally and is noticed only here. A
    // cancel returns true, so a caller that passes a form must test cancelled() itself.
    if (!transfer.cancelled() && failed(reply))
        return fail(reply, statusReason(reply));
    return true;
}

bool WebClient::IsSiteAvailable(const QString &url)
{
    m_error.clear();
    std::unique_ptr<QNetworkReply> reply(get(url));
    Transfer transfer;
    // The body is read to the end and dropped, so a break midway counts as unavailable, and so
    // does a body above 1048576 bytes.
    return waitForHeaders(reply.get(), -1) && receive(reply.get(), 1 << 20, transfer, [](const QByteArray &) {});
}

std::optional<QByteArray> WebClient::fetch(const QString &url, qint64 cap)
{
    m_error.clear();
    std::unique_ptr<QNetworkReply> reply(get(url));
    QByteArray body;
    Transfer transfer;
    if (!waitForHeaders(reply.get(), cap) ||
        !receive(reply.get(), cap, transfer, [&body](const QByteArray &chunk) { body += chunk; }))
        return std::nullopt;
    return body;
}

bool WebClient::GetInetFile(const QString &fileURL, const QString &FileName, ProgressForm *ProgressForm, qint64 cap)
{
    m_error.clear();
    std::unique_ptr<QNetworkReply> reply(get(fileURL));
    // Headers come before the file is opened, so an error status or an oversized length never
    // touches the disk.
    if (!waitForHeaders(reply.get(), cap))
        return false;
    Transfer transfer{ProgressForm, qMax<qint64>(0, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong())};
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(u"ساختن فايل "_s + pathForMessage(FileName) + u" ممکن نشد: "_s +
                       quotedValue(file.errorString()));
    transfer.start();
    if (!receive(reply.get(), cap, transfer, [&file](const QByteArray &chunk) { writeChunk(file, chunk); })) {
        // Whatever stood under FileName before the download stays there.
        file.cancelWriting();
        return false;
    }
    if (transfer.cancelled()) {
        file.cancelWriting();
        // Unlike a failure, a cancel also removes an older file of that name.
        QFile::remove(FileName);
        return true;
    }
    if (!file.commit())
        throw AppError(u"نوشتن فايل "_s + pathForMessage(FileName) + u" ممکن نشد: "_s +
                       quotedValue(file.errorString()));
    return true;
}
