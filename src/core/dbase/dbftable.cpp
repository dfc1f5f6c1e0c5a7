#include "dbase/dbftable.h"

#include "data/messages.h"
#include "data/writeall.h"
#include "persian/codepage1256.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <shapefil.h>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// shapelib reaches the file through these hooks, so that Persian folder names
// work on every platform (the default hooks pass the name to fopen as bytes).
// shapelib does not report a failed write of a record or of the header at
// close, so each file keeps the first failure with the system's reason, and
// the table asks for it after every write and at close.
struct HookFile {
    QFile file;
    QString error;
    void fail()
    {
        if (error.isEmpty())
            error = file.errorString();
    }
};

HookFile *hookFile(SAFile f)
{
    return reinterpret_cast<HookFile *>(f);
}

// The failure of the last file closed on this thread, read right after DBFClose.
thread_local QString closeError;

// The file DbfTable::open names. shapelib puts ".dbf" in place of the name's
// own extension (and looks for a ".cpg" beside it), so "a.txt" would open a
// neighbouring "a.dbf": while a table is opened, the table file it asks for
// is the path named, whatever its extension, and no ".cpg" is read.
thread_local QString exactTablePath;

SAFile hookOpen(const char *name, const char *access)
{
    QString path = QString::fromUtf8(name);
    if (!exactTablePath.isEmpty()) {
        if (path.endsWith(u".cpg"_s, Qt::CaseInsensitive))
            return nullptr;
        path = exactTablePath;
    }
    const QByteArray a(access);
    QIODevice::OpenMode mode = QIODevice::ReadOnly;
    if (a.contains('w'))
        mode = QIODevice::ReadWrite | QIODevice::Truncate;
    else if (a.contains('+'))
        mode = QIODevice::ReadWrite;
    if (!a.contains('w') && !QFileInfo(path).isFile())
        return nullptr; // "r" and "r+" never create a file
    auto *f = new HookFile;
    f->file.setFileName(path);
    // Unbuffered, so that a failed write reports itself at once with the
    // system's reason (a full disk), not later as a failed seek.
    if (!f->file.open(mode | (mode & QIODevice::WriteOnly ? QIODevice::Unbuffered : QIODevice::NotOpen))) {
        delete f;
        return nullptr;
    }
    return reinterpret_cast<SAFile>(f);
}

SAOffset hookRead(void *p, SAOffset size, SAOffset count, SAFile f)
{
    if (size == 0)
        return 0;
    const qint64 n = hookFile(f)->file.read(static_cast<char *>(p), qint64(size * count));
    return n < 0 ? 0 : SAOffset(n) / size;
}

// The bytes written; the file's failure is kept when not all of them went.
qint64 writeAll(HookFile *h, const char *data, qint64 total)
{
    const qint64 done = ::writeAll(h->file, QByteArrayView(data, total));
    if (done < total)
        h->fail();
    return done;
}

SAOffset hookWrite(void *p, SAOffset size, SAOffset count, SAFile f)
{
    if (size == 0)
        return 0;
    return SAOffset(writeAll(hookFile(f), static_cast<const char *>(p), qint64(size * count))) / size;
}

SAOffset hookSeek(SAFile f, SAOffset offset, int whence)
{
    HookFile *h = hookFile(f);
    qint64 pos = qint64(offset);
    if (whence == SEEK_CUR)
        pos += h->file.pos();
    else if (whence == SEEK_END)
        pos += h->file.size();
    if (h->file.seek(pos))
        return 0;
    h->fail();
    return SAOffset(-1);
}

SAOffset hookTell(SAFile f)
{
    return SAOffset(hookFile(f)->file.pos());
}

int hookFlush(SAFile f)
{
    HookFile *h = hookFile(f);
    if (h->file.flush())
        return 0;
    h->fail();
    return EOF;
}

int hookClose(SAFile f)
{
    HookFile *h = hookFile(f);
    if (h->file.isWritable() && !h->file.flush())
        h->fail();
    h->file.close();
    closeError = h->error;
    delete h;
    return closeError.isEmpty() ? 0 : EOF;
}

int hookRemove(const char *name)
{
    return QFile::remove(QString::fromUtf8(name)) ? 0 : -1;
}

thread_local QString lastLibraryError;

QString writeErrorMessage(const QString &path, const QString &reason)
{
    return (u"نوشتن در فايل "_s + pathForMessage(path) + u" ممکن نشد : "_s + reason).trimmed();
}
void hookError(const char *message)
{
    lastLibraryError = QString::fromLocal8Bit(message);
}

SAHooks *hooks()
{
    static SAHooks h = [] {
        SAHooks s;
        SASetupDefaultHooks(&s);
        s.FOpen = hookOpen;
        s.FRead = hookRead;
        s.FWrite = hookWrite;
        s.FSeek = hookSeek;
        s.FTell = hookTell;
        s.FFlush = hookFlush;
        s.FClose = hookClose;
        s.Remove = hookRemove;
        s.Error = hookError;
        return s;
    }();
    return &h;
}

bool isNumeric(char type)
{
    return type == 'N' || type == 'F';
}

// The stored form of a number: digits with at most one leading minus and one point.
using NumberImage = QVarLengthArray<char, 40>;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The stored form of a number for a field with `decimals` places. More places
// than the field keeps are rounded half away from zero, on the digits
// themselves so that no binary fraction shifts a rial. False: not a number;
// an empty image: a blank field. Every field of every record of a list comes
// through here, so it builds its image in place, with no string on the heap.
bool numberImage(QStringView text, int decimals, NumberImage &out)
{
    out.clear();
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return true;
    const bool negative = t.startsWith(u'-');
    if (negative)
        t = t.sliced(1);
    const qsizetype point = t.indexOf(u'.');
    const QStringView whole = point < 0 ? t : t.first(point);
    const QStringView fraction = point < 0 ? QStringView() : t.sliced(point + 1);
    if (whole.size() + fraction.size() == 0 || !std::all_of(whole.begin(), whole.end(), isDigit) ||
        !std::all_of(fraction.begin(), fraction.end(), isDigit))
        return false;

    // The digits, whole part and the field's places, with room for a carry in front.
    NumberImage digits;
    digits.append('0');
    if (whole.isEmpty())
        digits.append('0');
    for (const QChar c : whole)
        digits.append(char(c.unicode()));
    for (qsizetype i = 0; i < decimals; ++i)
        digits.append(i < fraction.size() ? char(fraction[i].unicode()) : '0');
    bool roundUp = fraction.size() > decimals && fraction[decimals] >= u'5';
    for (qsizetype i = digits.size() - 1; roundUp && i > 0; --i) {
        roundUp = digits[i] == '9';
        digits[i] = roundUp ? '0' : char(digits[i] + 1);
    }
    if (roundUp)
        digits[0] = '1';
    const bool zero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
    // Leading zeros go, but one digit stays before the point.
    const qsizetype wholeEnd = digits.size() - decimals;
    qsizetype first = 0;
    while (first < wholeEnd - 1 && digits[first] == '0')
        ++first;
    if (negative && !zero)
        out.append('-');
    out.append(digits.data() + first, wholeEnd - first);
    if (decimals > 0) {
        out.append('.');
        out.append(digits.data() + wholeEnd, decimals);
    }
    return true;
}

} // namespace

struct DbfTable::Impl {
    DBFHandle handle = nullptr;
    QString path;
    bool readOnly = false;
    QList<Field> fields;
    QList<int> offsets;        // of each field in the record, after the deletion flag
    QHash<QString, int> index; // upper-case name to field number
    int recordLength = 0;
    QByteArray record; // the current record, deletion flag first
    int recNo = -1;    // -1: none; recordCount(): appended, not yet posted
    bool modified = false;
    // Appended records not yet in the file, and the number of the first of
    // them: a list of thousands goes out in a few large writes, the end mark
    // and the header's count once at the end, where one write per record (a
    // seek, the record, a one-byte end mark) would cost three system calls each.
    QByteArray pending;
    int pendingFirst = 0;
    bool endMarkDue = false; // records went out in a block without the end mark after them

    void requireOpen() const
    {
        if (!handle)
            throw AppError(u"جدول dBase باز نيست"_s);
    }
    void requireWritable() const
    {
        requireOpen();
        if (readOnly)
            throw AppError(u"جدول %1 فقط خواندني است"_s.arg(pathForMessage(path)));
    }
    int fieldNo(const QString &name) const
    {
        requireOpen();
        const auto it = index.constFind(name.trimmed().toUpper());
        if (it == index.constEnd())
            throw AppError(
                u"فيلد %1 در جدول %2 وجود ندارد"_s.arg(ltrIsolate(name), ltrIsolate(QFileInfo(path).fileName())));
        return *it;
    }
    void requireRecord() const
    {
        if (recNo < 0 || record.size() != recordLength)
            throw AppError(u"در جدول %1 رکوردي انتخاب نشده است"_s.arg(ltrIsolate(QFileInfo(path).fileName())));
    }
    // The first failed write to the open file, with the system's reason.
    QString ioError() const { return handle ? hookFile(handle->fp)->error : QString(); }
    [[noreturn]] void throwWriteError(const QString &reason) const { throw AppError(writeErrorMessage(path, reason)); }
    QByteArray raw(int field) const
    {
        requireRecord();
        return record.mid(offsets[field], fields[field].width);
    }
    void writePending(bool last);
};

namespace {
constexpr qsizetype kPendingBytes = 64 * 1024;
constexpr char kEndOfFile = 0x1A;
} // namespace

// Writes the appended records where shapelib would have put them, and after
// the last block the end mark. The header's count follows at close: shapelib
// writes it for a table marked updated. A failed write is kept with the
// system's reason, as the hooks keep theirs, and the caller asks for it.
void DbfTable::Impl::writePending(bool last)
{
    if (pending.isEmpty() && !(last && endMarkDue))
        return;
    if (last)
        pending.append(kEndOfFile);
    HookFile *h = hookFile(handle->fp);
    const qint64 at = qint64(handle->nHeaderLength) + qint64(pendingFirst) * recordLength;
    if (!h->file.seek(at))
        h->fail();
    else
        writeAll(h, pending.constData(), pending.size());
    endMarkDue = !last;
    pendingFirst = handle->nRecords;
    pending.clear();
}

DbfTable::DbfTable() : d(std::make_unique<Impl>()) {}

DbfTable::~DbfTable()
{
    close();
}

void DbfTable::copyTemplate(const QString &templatePath, const QString &destination)
{
    if (!QFileInfo(templatePath).isFile())
        throw AppError(u"فايل %1 وجود ندارد"_s.arg(pathForMessage(templatePath)));
    if (QFileInfo::exists(destination) && !QFile::remove(destination))
        throw AppError(u"فايل %1 قابل جايگزيني نمي باشد"_s.arg(pathForMessage(destination)));
    const auto failed = [&](const QString &reason) {
        return AppError(u"فايل "_s + pathForMessage(templatePath) + u" در "_s + pathForMessage(destination) +
                        u" کپي نشد : "_s + reason);
    };
    // Copied by hand, not with QFile::copy, which waits for the copy to reach
    // the disk: every copy is a staged file, synced once when it is whole and
    // put in place. The copy is a new file, so a read-only template gives a
    // copy that is written to.
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly))
        throw failed(source.errorString());
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        throw failed(source.errorString());
    QFile target(destination);
    if (!target.open(QIODevice::WriteOnly) || ::writeAll(target, bytes) < bytes.size() || !target.flush()) {
        const QString reason = target.errorString();
        target.close();
        QFile::remove(destination);
        throw failed(reason);
    }
    target.close();
}

void DbfTable::open(const QString &folder, const QString &fileName, bool readOnly)
{
    close();
    const QDir dir(folder);
    QString path = dir.filePath(fileName);
    if (!QFileInfo(path).isFile()) {
        // The pair may come as DSKWOR00.DBF from another program.
        for (const QString &n : dir.entryList(QDir::Files)) {
            if (n.compare(fileName, Qt::CaseInsensitive) == 0) {
                path = dir.filePath(n);
                break;
            }
        }
    }
    if (!QFileInfo(path).isFile())
        throw AppError(u"فايل %1 وجود ندارد"_s.arg(pathForMessage(path)));

    lastLibraryError.clear();
    exactTablePath = path;
    DBFHandle h = DBFOpenLL(path.toUtf8().constData(), readOnly ? "rb" : "rb+", hooks());
    exactTablePath.clear();
    if (!h)
        throw AppError(
            u"فايل %1 جدول dBase نيست يا باز نمي شود %2"_s.arg(pathForMessage(path), lastLibraryError).trimmed());
    d->handle = h;
    d->path = path;
    d->readOnly = readOnly;
    int offset = 1;
    for (int i = 0; i < DBFGetFieldCount(h); ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        Field f;
        DBFGetFieldInfo(h, i, name, &f.width, &f.decimals);
        f.name = QString::fromLatin1(name);
        f.type = DBFGetNativeFieldType(h, i);
        d->fields << f;
        d->offsets << offset;
        d->index.insert(f.name.toUpper(), i);
        offset += f.width;
    }
    d->recordLength = offset;
    if (h->nRecordLength != offset) {
        close();
        throw AppError(u"ساختار فايل %1 صحيح نيست"_s.arg(pathForMessage(path)));
    }
}

void DbfTable::close()
{
    if (d->handle) {
        d->writePending(true);
        DBFClose(d->handle);
        closeError.clear();
    }
    d = std::make_unique<Impl>();
}

void DbfTable::finish()
{
    if (!d->handle)
        return;
    const QString path = d->path;
    d->writePending(true);
    DBFClose(d->handle);
    d = std::make_unique<Impl>();
    const QString error = std::exchange(closeError, QString());
    if (!error.isEmpty())
        throw AppError(writeErrorMessage(path, error));
}

bool DbfTable::isOpen() const
{
    return d->handle != nullptr;
}
bool DbfTable::readOnly() const
{
    return d->readOnly;
}
QString DbfTable::path() const
{
    return d->path;
}
QList<DbfTable::Field> DbfTable::fields() const
{
    return d->fields;
}

bool DbfTable::hasField(const QString &name) const
{
    return d->index.contains(name.trimmed().toUpper());
}

int DbfTable::recordCount() const
{
    d->requireOpen();
    return DBFGetRecordCount(d->handle);
}

void DbfTable::go(int record)
{
    d->requireOpen();
    d->writePending(false);
    if (record < 0 || record >= recordCount())
        throw AppError(
            u"رکورد %1 در جدول %2 وجود ندارد"_s.arg(record + 1).arg(ltrIsolate(QFileInfo(d->path).fileName())));
    const char *raw = DBFReadTuple(d->handle, record);
    if (!raw)
        throw AppError(u"خواندن فايل %1 ممکن نشد"_s.arg(pathForMessage(d->path)));
    d->record = QByteArray(raw, d->recordLength);
    d->recNo = record;
}

int DbfTable::recNo() const
{
    return d->recNo;
}

bool DbfTable::isDeleted() const
{
    d->requireRecord();
    return d->record.at(0) == '*';
}

void DbfTable::append()
{
    d->requireWritable();
    d->record = QByteArray(d->recordLength, ' ');
    d->recNo = recordCount();
}

int DbfTable::fieldIndex(const QString &name) const
{
    d->requireOpen();
    return d->index.value(name.trimmed().toUpper(), -1);
}

double DbfTable::storedNumber(int field) const
{
    if (field < 0 || field >= d->fields.size())
        throw AppError(
            u"فيلد شماره %1 در جدول %2 وجود ندارد"_s.arg(field).arg(ltrIsolate(QFileInfo(d->path).fileName())));
    d->requireRecord();
    // Read where it stands: the totals read several fields of every record.
    const QByteArrayView raw = QByteArrayView(d->record).sliced(d->offsets[field], d->fields[field].width).trimmed();
    double value = 0;
    const auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    return ec == std::errc() && end == raw.data() + raw.size() ? value : 0;
}

void DbfTable::setField(const QString &name, const QString &value)
{
    setField(d->fieldNo(name), value);
}

void DbfTable::setField(int i, const QString &value)
{
    d->requireWritable();
    d->requireRecord();
    if (i < 0 || i >= d->fields.size())
        throw AppError(u"فيلد شماره %1 در جدول %2 وجود ندارد"_s.arg(i).arg(ltrIsolate(QFileInfo(d->path).fileName())));
    const Field &f = d->fields[i];
    char *out = d->record.data() + d->offsets[i];
    if (isNumeric(f.type)) {
        NumberImage image;
        if (!numberImage(value, f.decimals, image))
            throw DbfFieldError(u"مقدار \"%1\" براي فيلد عددي %2 (طول %3) عدد نيست"_s.arg(value, f.name).arg(f.width),
                                f.name, f.width);
        if (image.size() > f.width)
            throw DbfFieldError(
                u"عدد %1 در فيلد %2 با طول %3 جا نمي شود"_s.arg(QString::fromLatin1(image.data(), image.size()), f.name)
                    .arg(f.width),
                f.name, f.width);
        // Numbers stand right-aligned, as dBase writes them.
        const qsizetype blanks = f.width - image.size();
        std::fill(out, out + blanks, ' ');
        std::copy(image.cbegin(), image.cend(), out + blanks);
        return;
    }
    // One byte per character: encoded straight into the record, blanks after.
    if (value.size() > f.width)
        throw DbfFieldError(u"متن %1 حرفي در فيلد %2 با طول %3 جا نمي شود"_s.arg(value.size()).arg(f.name).arg(f.width),
                            f.name, f.width);
    cp1256::encodeTo(out, value);
    std::fill(out + value.size(), out + f.width, ' ');
}

bool DbfTable::setWholeNumber(int i, unsigned long long value)
{
    d->requireWritable();
    d->requireRecord();
    if (i < 0 || i >= d->fields.size() || !isNumeric(d->fields[i].type))
        throw AppError(
            u"فيلد عددي شماره %1 در جدول %2 وجود ندارد"_s.arg(i).arg(ltrIsolate(QFileInfo(d->path).fileName())));
    const Field &f = d->fields[i];
    char image[48];
    char *end = std::to_chars(image, image + 24, value).ptr;
    if (f.decimals > 0) {
        if (f.decimals > 20)
            return false;
        *end++ = '.';
        end = std::fill_n(end, f.decimals, '0');
    }
    const qsizetype size = end - image;
    if (size > f.width)
        return false;
    char *out = d->record.data() + d->offsets[i];
    std::fill(out, out + f.width - size, ' ');
    std::copy(image, end, out + f.width - size);
    return true;
}

void DbfTable::setNumber(const QString &name, double value)
{
    const int i = d->fieldNo(name);
    const Field &f = d->fields[i];
    if (!std::isfinite(value))
        throw DbfFieldError(u"مقدار فيلد %1 (طول %2) عدد نيست"_s.arg(f.name).arg(f.width), f.name, f.width);
    const bool whole = value == std::floor(value) && std::fabs(value) < 1e15;
    const int places = isNumeric(f.type) ? f.decimals : (whole ? 0 : 6);
    QString text = QString::number(value, 'f', places);
    if (!isNumeric(f.type) && text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    setField(name, text);
}

void DbfTable::post()
{
    d->requireWritable();
    d->requireRecord();
    if (!d->modified) {
        // dBase keeps the date of the last change in the header.
        const QDate today = QDate::currentDate();
        DBFSetLastModifiedDate(d->handle, today.year() - 1900, today.month(), today.day());
        d->modified = true;
    }
    bool written = true;
    if (d->recNo == recordCount()) {
        // A new record at the end: kept for the next block.
        if (d->pending.isEmpty()) {
            d->pendingFirst = d->recNo;
            d->pending.reserve(kPendingBytes + d->recordLength);
        }
        d->pending.append(d->record);
        ++d->handle->nRecords;
        d->handle->bUpdated = 1; // shapelib writes the header at close
        if (d->pending.size() >= kPendingBytes)
            d->writePending(false);
    } else {
        d->writePending(false);
        written = DBFWriteTuple(d->handle, d->recNo, d->record.data());
    }
    if (!d->ioError().isEmpty())
        d->throwWriteError(d->ioError());
    if (!written)
        d->throwWriteError(lastLibraryError);
}

QByteArrayView DbfTable::recordBytes() const
{
    d->requireRecord();
    return d->record;
}

QString DbfTable::fieldText(const QString &name) const
{
    return fieldText(d->fieldNo(name));
}

QString DbfTable::fieldText(int i) const
{
    if (i < 0 || i >= d->fields.size())
        throw AppError(u"فيلد شماره %1 در جدول %2 وجود ندارد"_s.arg(i).arg(ltrIsolate(QFileInfo(d->path).fileName())));
    QByteArray raw = d->raw(i);
    while (!raw.isEmpty() && (raw.endsWith(' ') || raw.endsWith('\0')))
        raw.chop(1);
    if (d->fields[i].type != 'C')
        raw = raw.trimmed();
    return cp1256::decode(raw);
}

double DbfTable::fieldNumber(const QString &name) const
{
    const QString text = fieldText(name).trimmed();
    if (text.isEmpty())
        return 0;
    NumberImage image;
    if (!numberImage(text, 15, image))
        throw AppError(u"مقدار \"%1\" در فيلد %2 عدد نيست"_s.arg(text, d->fields[d->fieldNo(name)].name));
    return QByteArrayView(image.data(), image.size()).toDouble();
}

bool DbfTable::fieldIsBlank(const QString &name) const
{
    const QByteArray raw = d->raw(d->fieldNo(name));
    return std::all_of(raw.begin(), raw.end(), [](char c) { return c == ' ' || c == '\0'; });
}
