#include "sheets/xlsxreader.h"

#include "data/messages.h"
#include "sheets/sheeterrors.h"
#include "sheets/xlsx_package.h"
#include "sheets/xlsx_sheet.h"
#include "sheets/xlsx_styles.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A declared count is a hint for reserving, never trusted beyond this.
constexpr uint32_t maxReserve = 1u << 16;
// Nine times the texts of a payroll whose every cell holds a text of its own.
constexpr size_t maxSharedStrings = 4u << 20;

bool endsWith(const std::string &s, const char *suffix)
{
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

bool isTrue(const char *v)
{
    return v && (std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0);
}

std::optional<uint32_t> number(const char *v)
{
    uint32_t n = 0;
    if (!v)
        return std::nullopt;
    const char *end = v + std::strlen(v);
    const auto [p, ec] = std::from_chars(v, end, n);
    if (ec != std::errc() || p != end || p == v)
        return std::nullopt;
    return n;
}

struct Relationship {
    std::string type;
    std::string target; // resolved part name
};

// A relationships part: Id → type and resolved target. External targets are left out.
class RelationshipsHandler : public XlsxPackage::Handler {
public:
    explicit RelationshipsHandler(std::string source) : m_source(std::move(source)) {}
    std::map<std::string, Relationship> relationships;

    void start(const char *name, const char **attributes) override
    {
        if (std::strcmp(localName(name), "Relationship") != 0)
            return;
        const char *id = attribute(attributes, "Id");
        const char *type = attribute(attributes, "Type");
        const char *target = attribute(attributes, "Target");
        const char *mode = attribute(attributes, "TargetMode");
        if (!id || !type || !target || (mode && std::strcmp(mode, "External") == 0))
            return;
        relationships[id] = {type, resolvePartName(m_source, target)};
    }
    void end(const char *) override {}
    void text(const char *, int) override {}

    const Relationship *byType(const char *suffix) const
    {
        for (const auto &[id, r] : relationships)
            if (endsWith(r.type, suffix))
                return &r;
        return nullptr;
    }

private:
    std::string m_source;
};

struct SheetEntry {
    QString name;
    std::string relationshipId;
    std::string part;
};

class WorkbookHandler : public XlsxPackage::Handler {
public:
    std::vector<SheetEntry> sheets;
    bool date1904 = false;

    void start(const char *name, const char **attributes) override
    {
        const char *local = localName(name);
        if (std::strcmp(local, "workbookPr") == 0) {
            date1904 = isTrue(attribute(attributes, "date1904"));
        } else if (std::strcmp(local, "sheet") == 0) {
            SheetEntry sheet;
            for (const char **a = attributes; *a; a += 2) {
                // The relationship id is the namespaced "id", whatever its prefix.
                if (std::strcmp(a[0], "name") == 0)
                    sheet.name = QString::fromUtf8(a[1]);
                else if (std::strchr(a[0], '|') && std::strcmp(localName(a[0]), "id") == 0)
                    sheet.relationshipId = a[1];
            }
            sheets.push_back(std::move(sheet));
        }
    }
    void end(const char *) override {}
    void text(const char *, int) override {}
};

class SharedStringsHandler : public XlsxPackage::Handler {
public:
    std::vector<QString> strings;

    void start(const char *name, const char **attributes) override
    {
        const char *local = localName(name);
        if (std::strcmp(local, "si") == 0) {
            m_inItem = true;
            m_text.clear();
        } else if (std::strcmp(local, "sst") == 0) {
            if (const auto n = number(attribute(attributes, "uniqueCount")))
                strings.reserve(std::min(*n, maxReserve));
        } else if (m_inItem && std::strcmp(local, "rPh") == 0) {
            ++m_phonetic; // the reading aid above East Asian text is not part of it
        } else if (m_inItem && local[0] == 't' && local[1] == 0) {
            m_inText = m_phonetic == 0;
        }
    }

    void end(const char *name) override
    {
        const char *local = localName(name);
        if (local[0] == 't' && local[1] == 0) {
            m_inText = false;
        } else if (std::strcmp(local, "rPh") == 0 && m_phonetic > 0) {
            --m_phonetic;
        } else if (std::strcmp(local, "si") == 0 && m_inItem) {
            if (strings.size() >= maxSharedStrings)
                return fail(u"too many shared strings"_s);
            strings.push_back(decodeXmlEscapes(QString::fromUtf8(m_text.data(), qsizetype(m_text.size()))));
            m_inItem = false;
            m_phonetic = 0;
        }
    }

    void text(const char *s, int length) override
    {
        if (m_inText)
            m_text.append(s, size_t(length));
    }

private:
    bool m_inItem = false;
    bool m_inText = false;
    int m_phonetic = 0;
    std::string m_text;
};

class StylesHandler : public XlsxPackage::Handler {
public:
    std::vector<uint8_t> styleIsDate;

    void start(const char *name, const char **attributes) override
    {
        const char *local = localName(name);
        if (std::strcmp(local, "cellXfs") == 0) {
            m_inCellXfs = true;
        } else if (m_inCellXfs && std::strcmp(local, "xf") == 0) {
            m_formatOfStyle.push_back(number(attribute(attributes, "numFmtId")).value_or(0));
        } else if (std::strcmp(local, "numFmt") == 0) {
            const auto id = number(attribute(attributes, "numFmtId"));
            const char *code = attribute(attributes, "formatCode");
            if (id && code)
                m_customIsDate[*id] = isDateFormatCode(code);
        }
    }

    void end(const char *name) override
    {
        if (std::strcmp(localName(name), "cellXfs") == 0)
            m_inCellXfs = false;
    }
    void text(const char *, int) override {}

    void finish()
    {
        styleIsDate.reserve(m_formatOfStyle.size());
        for (uint32_t id : m_formatOfStyle) {
            const auto custom = m_customIsDate.find(id);
            styleIsDate.push_back(custom != m_customIsDate.end() ? custom->second : isBuiltinDateFormat(int(id)));
        }
    }

private:
    bool m_inCellXfs = false;
    std::vector<uint32_t> m_formatOfStyle;
    std::map<uint32_t, bool> m_customIsDate;
};

std::string relationshipsPartOf(const std::string &part)
{
    const size_t slash = part.rfind('/');
    if (slash == std::string::npos)
        return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

class XlsxReader : public WorkbookReader {
public:
    explicit XlsxReader(const QByteArray &zipBytes) : m_package(std::make_unique<XlsxPackage>(zipBytes))
    {
        std::string workbookPart = "xl/workbook.xml";
        if (m_package->hasPart("_rels/.rels")) {
            RelationshipsHandler root("");
            m_package->parse("_rels/.rels", root, false);
            if (const Relationship *r = root.byType("/officeDocument"))
                workbookPart = r->target;
        }
        if (!m_package->hasPart(workbookPart))
            throw sheeterrors::notAWorkbook(QString());

        WorkbookHandler workbook;
        m_package->parse(workbookPart, workbook, true);
        m_date1904 = workbook.date1904;

        RelationshipsHandler rels(workbookPart);
        const std::string relsPart = relationshipsPartOf(workbookPart);
        if (m_package->hasPart(relsPart))
            m_package->parse(relsPart, rels, false);
        for (SheetEntry &sheet : workbook.sheets) {
            const auto r = rels.relationships.find(sheet.relationshipId);
            if (r != rels.relationships.end())
                sheet.part = r->second.target;
        }
        m_sheets = std::move(workbook.sheets);

        // A few writers leave out the relationship of the styles or the
        // shared strings; their usual part names are looked up then.
        const std::string folder = workbookPart.substr(0, workbookPart.rfind('/') + 1);
        const Relationship *stylesRel = rels.byType("/styles");
        const std::string stylesPart = stylesRel ? stylesRel->target : folder + "styles.xml";
        const Relationship *stringsRel = rels.byType("/sharedStrings");
        const std::string stringsPart = stringsRel ? stringsRel->target : folder + "sharedStrings.xml";
        if (m_package->hasPart(stylesPart)) {
            StylesHandler styles;
            m_package->parse(stylesPart, styles, false);
            styles.finish();
            m_styleIsDate = std::move(styles.styleIsDate);
        }
        if (m_package->hasPart(stringsPart)) {
            SharedStringsHandler strings;
            m_package->parse(stringsPart, strings, false);
            m_sharedStrings = std::move(strings.strings);
        }
    }

    int sheetCount() const override { return int(m_sheets.size()); }

    QString sheetName(int sheet) const override
    {
        checkSheet(sheet);
        return m_sheets[size_t(sheet - 1)].name;
    }

    void selectSheet(int sheet, const SheetScope &scope) override
    {
        checkSheet(sheet);
        if (sheet != m_active || scope != m_scope) {
            m_active = sheet;
            m_scope = scope;
            m_loaded = false;
        }
        load();
    }

    int activeSheet() const override { return m_active; }

    CellValue cell(int row, int column) const override
    {
        load();
        return m_store.value(row, column, m_sharedStrings.data());
    }

    int lastRow() const override
    {
        load();
        return m_store.lastRow();
    }

    int lastColumn() const override
    {
        load();
        return m_store.lastColumn();
    }

    void releaseFile() override
    {
        load();
        m_package.reset();
    }

private:
    void checkSheet(int sheet) const
    {
        if (sheet < 1 || sheet > sheetCount())
            throw sheeterrors::noSuchSheet(sheet, sheetCount());
    }

    // The active sheet is parsed when it is first read, so that opening a
    // workbook of many sheets costs only the one the task reads.
    void load() const
    {
        if (m_loaded)
            return;
        if (!m_package)
            throw std::logic_error("workbook file released");
        m_store = XlsxCellStore();
        if (m_active >= 1 && m_active <= sheetCount()) {
            const SheetEntry &sheet = m_sheets[size_t(m_active - 1)];
            if (sheet.part.empty() || !m_package->hasPart(sheet.part))
                throw sheeterrors::damaged(u"sheet "_s + quotedValue(sheet.name) + u": part missing"_s);
            const XlsxSheetContext context{&m_styleIsDate, m_sharedStrings.size(), m_date1904, &m_scope};
            XlsxCellStore store;
            parseXlsxSheet(*m_package, sheet.part, context, store);
            m_store = std::move(store);
        }
        m_loaded = true;
    }

    std::unique_ptr<XlsxPackage> m_package; // none once the file is released
    std::vector<SheetEntry> m_sheets;
    std::vector<QString> m_sharedStrings;
    std::vector<uint8_t> m_styleIsDate;
    bool m_date1904 = false;
    int m_active = 1;
    SheetScope m_scope;
    mutable bool m_loaded = false;
    mutable XlsxCellStore m_store;
};

} // namespace

std::unique_ptr<WorkbookReader> openXlsxPackage(const QByteArray &zipBytes)
{
    return std::make_unique<XlsxReader>(zipBytes);
}
