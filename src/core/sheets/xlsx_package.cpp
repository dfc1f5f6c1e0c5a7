#include "sheets/xlsx_package.h"

#include "data/messages.h"
#include "data/progress.h"
#include "sheets/sheeterrors.h"

#include <array>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// No part of a payroll workbook comes near this once inflated (10,000 rows of
// 45 columns take 15 MB); a zip bomb stops here.
constexpr long long maxInflatedPartBytes = 256LL << 20;
constexpr int chunkBytes = 1 << 16;
// A part this large (a sheet of a few thousand rows) is inflated on a thread
// of its own while the caller's thread parses it.
constexpr qint64 inflateAheadBytes = 1 << 20;

// The part name as a message quotes it: it comes from the file.
QString partText(const std::string &name)
{
    return quotedValue(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

using ParseState = XlsxPackage::ParseState;

void XMLCALL onStart(void *data, const char *name, const char **attributes)
{
    auto *state = static_cast<ParseState *>(data);
    if (state->enter())
        state->handler->start(name, attributes);
}

void XMLCALL onEnd(void *data, const char *name)
{
    auto *state = static_cast<ParseState *>(data);
    --state->depth;
    state->handler->end(name);
}

void XMLCALL onText(void *data, const char *s, int length)
{
    static_cast<ParseState *>(data)->handler->text(s, length);
}

// The callbacks of every handler but the sheet's: through Handler's virtual functions.
constexpr XlsxPackage::Callbacks virtualCallbacks{onStart, onEnd, onText};

// A package part never has a document type; refusing it keeps entity
// expansion out of reach.
void XMLCALL onDoctype(void *data, const char *, const char *, const char *, int)
{
    static_cast<ParseState *>(data)->handler->fail(u"document type declaration"_s);
}

struct ParserGuard {
    XML_Parser parser;
    ~ParserGuard() { XML_ParserFree(parser); }
};

struct EntryGuard {
    zip_file_t *file;
    ~EntryGuard() { zip_fclose(file); }
};

} // namespace

void XlsxPackage::ParseState::stopTooDeep()
{
    tooDeep = true;
    handler->fail(u"nesting"_s);
}

void XlsxPackage::Handler::fail(const QString &reason)
{
    if (failure.isEmpty())
        failure = reason;
    XML_StopParser(parser, XML_FALSE);
}

XlsxPackage::XlsxPackage(const QByteArray &zipBytes) : m_bytes(zipBytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    if (source)
        m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_zip) {
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        throw sheeterrors::damaged(u"zip: "_s + reason);
    }
    zip_error_fini(&error);
}

XlsxPackage::~XlsxPackage()
{
    zip_discard(m_zip);
}

bool XlsxPackage::hasPart(const std::string &name) const
{
    return zip_name_locate(m_zip, name.c_str(), ZIP_FL_ENC_GUESS) >= 0 ||
           zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS) >= 0;
}

zip_file_t *XlsxPackage::openPart(const std::string &name, qint64 *size) const
{
    zip_int64_t index = zip_name_locate(m_zip, name.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        index = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    if (index < 0)
        throw sheeterrors::damaged(partText(name) + u": part missing"_s);
    if (size) {
        zip_stat_t st;
        *size =
            zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
    }
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        throw sheeterrors::damaged(partText(name) + u": "_s + QString::fromUtf8(zip_strerror(m_zip)));
    return file;
}

namespace {

XML_Parser createParser(ParseState &state, bool namespaces, const XlsxPackage::Callbacks &callbacks)
{
    XML_Parser parser = namespaces ? XML_ParserCreateNS("UTF-8", '|') : XML_ParserCreate("UTF-8");
    if (!parser)
        throw std::bad_alloc();
    state.handler->parser = parser;
    state.handler->failure.clear();
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, callbacks.start, callbacks.end);
    XML_SetCharacterDataHandler(parser, callbacks.text);
    XML_SetStartDoctypeDeclHandler(parser, onDoctype);
    return parser;
}

[[noreturn]] void parseFailed(const std::string &name, XML_Parser parser, const ParseState &state)
{
    if (state.tooDeep)
        throw sheeterrors::tooDeep(partText(name));
    if (!state.handler->failure.isEmpty())
        throw sheeterrors::damaged(partText(name) + u": "_s + state.handler->failure);
    throw sheeterrors::damaged(partText(name) + u": line "_s + QString::number(XML_GetCurrentLineNumber(parser)) +
                               u": "_s + QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser))));
}

// Inflates a part on a thread of its own into a ring of three chunks while
// the caller's thread parses the one before, so that the two halves of reading
// a large sheet run side by side on two cores. Memory stays at the three
// chunks whatever the part's size; the chunks come in the part's order, and a
// failure to inflate (or a part past the limit) shows where the sequential
// read would have shown it, after the chunks before it.
class InflateAhead {
public:
    static constexpr int kSlots = 3;
    // A chunk the size the single-thread read hands expat: the parser's own
    // buffer, into which each chunk is copied, stays as small, and the ring
    // and that buffer are fewer fresh pages to fault in (a large part of a
    // read's system time).
    static constexpr qint64 kChunk = chunkBytes;
    struct Chunk {
        const char *data;
        qint64 size; // 0: the end of the part
    };

    explicit InflateAhead(zip_file_t *file) : m_file(file)
    {
        // Left unfilled: the inflating thread is the first to touch them.
        for (auto &slot : m_slots)
            slot = std::make_unique_for_overwrite<char[]>(size_t(kChunk));
        m_thread = std::thread([this] { run(); });
    }
    ~InflateAhead()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    InflateAhead(const InflateAhead &) = delete;
    InflateAhead &operator=(const InflateAhead &) = delete;

    // The next chunk; the one handed out before goes back to the ring.
    // Throws the inflate failure when the parse reaches it.
    Chunk next(const std::string &name)
    {
        std::unique_lock lock(m_mutex);
        if (m_holding) {
            ++m_released;
            m_holding = false;
            m_changed.notify_all();
        }
        m_changed.wait(lock, [this] { return m_produced > m_released || m_failed; });
        if (m_produced == m_released) {
            if (m_tooLarge)
                throw sheeterrors::damaged(partText(name) + u": part too large"_s);
            throw sheeterrors::damaged(partText(name) + u": "_s + m_error);
        }
        m_holding = true;
        const int slot = int(m_released % kSlots);
        return {m_slots[size_t(slot)].get(), m_sizes[size_t(slot)]};
    }

private:
    void run()
    {
        long long total = 0;
        for (;;) {
            int slot = 0;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_stop || m_produced - m_released < kSlots; });
                if (m_stop)
                    return;
                slot = int(m_produced % kSlots);
            }
            const zip_int64_t n = zip_fread(m_file, m_slots[size_t(slot)].get(), zip_uint64_t(kChunk));
            const std::lock_guard lock(m_mutex);
            if (n < 0) {
                m_error = QString::fromUtf8(zip_file_strerror(m_file));
                m_failed = true;
            } else if ((total += n) > maxInflatedPartBytes) {
                m_tooLarge = m_failed = true;
            } else {
                m_sizes[size_t(slot)] = n;
                ++m_produced;
            }
            m_changed.notify_all();
            if (n <= 0 || m_failed)
                return;
        }
    }

    zip_file_t *m_file;
    std::array<std::unique_ptr<char[]>, kSlots> m_slots;
    std::array<qint64, kSlots> m_sizes{};
    long long m_produced = 0; // chunks filled
    long long m_released = 0; // chunks parsed and given back
    bool m_holding = false;
    bool m_stop = false;
    bool m_failed = false;
    bool m_tooLarge = false;
    QString m_error;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
};

} // namespace

// The part is inflated a chunk at a time straight into the parser's buffer:
// neither a large part nor a zip bomb is ever held whole. A large part is
// inflated ahead on a second thread (InflateAhead); the parse is the same.
void XlsxPackage::parse(const std::string &name, Handler &handler, bool namespaces) const
{
    parse(name, handler, namespaces, virtualCallbacks);
}

void XlsxPackage::parse(const std::string &name, Handler &handler, bool namespaces, const Callbacks &callbacks) const
{
    qint64 size = 0;
    zip_file_t *file = openPart(name, &size);
    EntryGuard entry{file};
    progress::stage(u"خواندن فايل اکسل"_s, size);
    ParseState state{&handler};
    XML_Parser parser = createParser(state, namespaces, callbacks);
    ParserGuard guard{parser};
    if (size >= inflateAheadBytes && std::thread::hardware_concurrency() > 1) {
        InflateAhead ahead(file);
        long long total = 0;
        for (;;) {
            const InflateAhead::Chunk chunk = ahead.next(name);
            total += chunk.size;
            if (XML_Parse(parser, chunk.data, int(chunk.size), chunk.size == 0) != XML_STATUS_OK)
                parseFailed(name, parser, state);
            if (chunk.size == 0)
                break;
            progress::step(total);
        }
        return;
    }
    long long total = 0;
    for (;;) {
        void *buffer = XML_GetBuffer(parser, chunkBytes);
        if (!buffer)
            throw std::bad_alloc();
        const zip_int64_t n = zip_fread(file, buffer, chunkBytes);
        if (n < 0)
            throw sheeterrors::damaged(partText(name) + u": "_s + QString::fromUtf8(zip_file_strerror(file)));
        total += n;
        if (total > maxInflatedPartBytes)
            throw sheeterrors::damaged(partText(name) + u": part too large"_s);
        if (XML_ParseBuffer(parser, int(n), n == 0) != XML_STATUS_OK)
            parseFailed(name, parser, state);
        if (n == 0)
            break;
        progress::step(total);
    }
}

const char *attribute(const char **attributes, const char *local)
{
    for (const char **a = attributes; *a; a += 2)
        if (std::strcmp(localName(a[0]), local) == 0)
            return a[1];
    return nullptr;
}

std::string resolvePartName(const std::string &sourcePart, const std::string &target)
{
    std::string path;
    if (!target.empty() && target[0] == '/') {
        path = target.substr(1);
    } else {
        const size_t slash = sourcePart.rfind('/');
        path = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
    }
    std::vector<std::string> segments;
    size_t begin = 0;
    while (begin <= path.size()) {
        size_t slash = path.find('/', begin);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string segment = path.substr(begin, slash - begin);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        begin = slash + 1;
    }
    std::string out;
    for (const std::string &s : segments) {
        if (!out.empty())
            out += '/';
        out += s;
    }
    return out;
}

QString decodeXmlEscapes(const QString &text)
{
    if (!text.contains(u"_x"_s))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'_' && i + 6 < n && text[i + 1] == u'x' && text[i + 6] == u'_') {
            uint code = 0;
            bool ok = true;
            for (qsizetype k = i + 2; k < i + 6 && ok; ++k) {
                const char16_t c = text[k].unicode();
                const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                                  : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                  : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                                           : -1;
                ok = digit >= 0;
                code = code * 16 + uint(digit);
            }
            if (ok) {
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
