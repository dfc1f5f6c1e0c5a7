#pragma once

#include "sheets/sheeterrors.h"

#include <QByteArray>
#include <QString>
#include <expat.h>
#include <string>
#include <type_traits>

struct zip;
struct zip_file;

// The zip of an .xlsx held in memory, and the streaming of its XML parts
// through expat. Every failure is a sheeterrors::damaged AppError.
class XlsxPackage {
public:
    explicit XlsxPackage(const QByteArray &zipBytes);
    ~XlsxPackage();
    XlsxPackage(const XlsxPackage &) = delete;
    XlsxPackage &operator=(const XlsxPackage &) = delete;

    // Part names as in the package ("xl/workbook.xml"); the lookup ignores case
    // the way part names are compared.
    bool hasPart(const std::string &name) const;

    // The handler of one part's parse. It is the parser's user data; a handler
    // that finds bad content calls fail(), which stops the parse.
    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void start(const char *name, const char **attributes) = 0;
        virtual void end(const char *name) = 0;
        virtual void text(const char *s, int length) = 0;
        void fail(const QString &reason);
        XML_Parser parser = nullptr;
        QString failure;
    };

    // The parser's user data: the part's handler and how deep the parse is.
    struct ParseState {
        Handler *handler;
        int depth = 0;
        bool tooDeep = false;
        // Counts an element in. Past the nesting limit the parse stops there,
        // so that the rest of the part is never inflated: false.
        bool enter()
        {
            if (++depth <= sheeterrors::maxXmlNesting)
                return true;
            stopTooDeep();
            return false;
        }
        void stopTooDeep();
    };
    struct Callbacks {
        XML_StartElementHandler start;
        XML_EndElementHandler end;
        XML_CharacterDataHandler text;
    };
    // Callbacks that call a handler of the final class H directly rather than
    // through Handler: for the sheet's handler, called a few times a cell.
    template <typename H> static Callbacks callbacksOf();

    // Streams a part through a new expat parser. With namespaces, element and
    // attribute names come as "uri|local"; without, as written ("x:c").
    void parse(const std::string &name, Handler &handler, bool namespaces) const;
    void parse(const std::string &name, Handler &handler, bool namespaces, const Callbacks &callbacks) const;

private:
    zip_file *openPart(const std::string &name, qint64 *size = nullptr) const;

    QByteArray m_bytes; // libzip reads from this buffer for the package's lifetime
    zip *m_zip = nullptr;
};

template <typename H> XlsxPackage::Callbacks XlsxPackage::callbacksOf()
{
    static_assert(std::is_final_v<H>, "the calls below are meant to be direct");
    return {
        [](void *data, const char *name, const char **attributes) {
            auto *state = static_cast<ParseState *>(data);
            if (state->enter())
                static_cast<H *>(state->handler)->start(name, attributes);
        },
        [](void *data, const char *name) {
            auto *state = static_cast<ParseState *>(data);
            --state->depth;
            static_cast<H *>(state->handler)->end(name);
        },
        [](void *data, const char *s, int length) {
            static_cast<H *>(static_cast<ParseState *>(data)->handler)->text(s, length);
        },
    };
}

// The name without its namespace prefix or URI: "x:c" and "uri|c" give "c".
inline const char *localName(const char *name)
{
    const char *local = name;
    for (const char *p = name; *p; ++p)
        if (*p == ':' || *p == '|')
            local = p + 1;
    return local;
}

// The value of an attribute by local name; nullptr when absent.
const char *attribute(const char **attributes, const char *local);

// Resolves a relationship target against the folder of the part that holds the
// relationship: "worksheets/sheet1.xml" from "xl/workbook.xml" is
// "xl/worksheets/sheet1.xml"; "/xl/..." is absolute; ".." climbs.
std::string resolvePartName(const std::string &sourcePart, const std::string &target);

// Excel's escape for characters XML cannot carry: "_x000D_" is a carriage
// return, "_x005F_" an underscore.
QString decodeXmlEscapes(const QString &text);
