/*
 * Pairs the columns of a payroll sheet with a workshop's fields and stores the result. Two lists
 * hold what is still free, excel_cols and dskwor_fields, and map holds the pairs; pairing takes an
 * entry out of each list, and removing a pair puts both back by line number. The lists must be
 * filled before pair, prePair, suggest or add can do anything, while pairByName needs only the
 * fields. Pairs stay in memory until save hands them to the store.
 */
#include "mapping/columnmapping.h"

#include "base/apperror.h"
#include "data/mappingstore.h"
#include "data/messages.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "sheets/workbookreader.h"
#include "workbook/readingsteps.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kCaptionWidth = 60;
// Counted from 0: 26 one-letter and 676 two-letter names make 702 columns, so the last index is
// 701.
constexpr int kLastColumn = 701; // ZZ: the readers know no column past it

// A whole number typed in a box (Persian digits too); nullopt when it is none.
std::optional<qint64> wholeNumber(const QString &text)
{
    // Empty text, a fraction such as 12.5 and a number beyond 64 bits all leave ok false; a
    // negative number passes.
    bool ok = false;
    const qint64 n = latinDigits(text).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

template <typename Row> void insertInPlace(QList<Row> &rows, const Row &row)
{
    const auto at = std::upper_bound(rows.begin(), rows.end(), row.line_no,
                                     [](int line, const Row &r) { return line < r.line_no; });
    rows.insert(at, row);
}

QString noFieldRows(const QString &siteCode)
{
    return u"کارگاه "_s + quotedValue(siteCode, 12) +
           u" هيچ رديف فيلدي ندارد ، ستونها ذخيره نشد\r\nکارگاه را از ليست انتخاب کنيد و دکمه تاييد را بزنيد"_s;
}

} // namespace

QList<ExcelColumn> ColumnMapping::readCaptions(const CaptionSource &source)
{
    const auto reader = readingsteps::open_payroll_sheet(source.path, source.password, source.sheet);
    QList<ExcelColumn> columns;
    for (int i = 0; i <= kLastColumn; ++i) {
        const QString caption = cellText(reader->cell(source.captionRow, i));
        // With captions in A, B and D only A and B are returned.
        if (caption.isEmpty())
            break; // the captions end at the first empty cell, whatever follows
        ExcelColumn c;
        c.col_name = readingsteps::column_letters(i);
        c.descr = caption.left(kCaptionWidth);
        c.line_no = i + 1;
        // A start row of 0 or less means no sample is read and the text stays empty.
        if (source.startRow > 0)
            c.sample = cellText(reader->cell(source.startRow, i)).left(kCaptionWidth);
        columns.append(c);
    }
    return columns;
}

void ColumnMapping::fill_excel_cols(const CaptionSource &source)
{
    // The old list is replaced only once reading has finished, so an error raised while opening
    // the sheet leaves it as it was.
    excel_cols = readCaptions(source);
}

void ColumnMapping::fill_wor_fields(TDM &dm, std::optional<SiteCode> site, bool insuranceOnly)
{
    // Cleared before the site is tested, so having no site leaves an empty list and not the
    // previous workshop's fields.
    dskwor_fields.clear();
    if (!site)
        return;
    // The line number is the position in this listing, from 1, and remove later sorts by it.
    for (const MappingField &f : MappingStore(dm).listed(site->value(), insuranceOnly))
        dskwor_fields.append({f.bime_field, f.descr, int(dskwor_fields.size()) + 1, f.enabled, f.excel_col});
}

// Both positions must be valid, as nothing is checked here. Each takeAt moves later entries down
// by one, so positions found earlier no longer hold after a call.
void ColumnMapping::pair(int column, int field)
{
    const ExcelColumn c = excel_cols.takeAt(column);
    const WorField f = dskwor_fields.takeAt(field);
    // The whole field is kept beside the shortened description, so that remove can give back its
    // full text, enabled state and saved column.
    map.append({f.dskwor_field, f.descr.left(kCaptionWidth), c.col_name, c.descr, c.line_no, f.line_no, c.sample, f});
}

void ColumnMapping::prePair()
{
    for (int i = 0; i < dskwor_fields.size();) {
        const WorField &f = dskwor_fields.at(i);
        const auto column = std::find_if(excel_cols.cbegin(), excel_cols.cend(),
                                         [&f](const ExcelColumn &c) { return c.col_name == f.excel_col; });
        // A column taken by an earlier field is no longer in excel_cols, so a second field saved
        // with the same letters stays unpaired.
        if (!f.enabled || f.excel_col.isEmpty() || column == excel_cols.cend()) {
            ++i;
            continue;
        }
        pair(int(column - excel_cols.cbegin()), i); // the next field moves up to i
    }
}

bool ColumnMapping::add(int column, int field)
{
    // This must come before the clamping below, which would have an upper limit of -1 for an empty
    // list.
    if (excel_cols.isEmpty() || dskwor_fields.isEmpty()) {
        ShowInformation(u"ليست خالي شده است"_s);
        return false;
    }
    // A position outside the list moves to its nearest end: with five columns, -1 becomes 0 and 7
    // becomes 4.
    pair(std::clamp(column, 0, int(excel_cols.size()) - 1), std::clamp(field, 0, int(dskwor_fields.size()) - 1));
    return true;
}

void ColumnMapping::remove(int index)
{
    if (index < 0 || index >= map.size())
        return;
    const MapPair p = map.takeAt(index);
    insertInPlace(excel_cols, ExcelColumn{p.col_name, p.excel_descr, p.excel_line, p.sample});
    WorField f = p.field;
    f.line_no = p.dskwor_line;
    insertInPlace(dskwor_fields, f);
}

void ColumnMapping::clearAll()
{
    while (!map.isEmpty())
        remove(0);
}

// The key serves only for comparison, with both sides built here. Yeh forms become the Arabic
// letter and kaf forms the Persian one; which form is chosen matters less than that both sides
// agree. Text made up only of skipped characters gives an empty key, which suggestions ignores.
QString ColumnMapping::suggestionKey(const QString &text)
{
    QString key;
    for (QChar c : TDM::kcorrect(text)) {
        char16_t u = c.unicode();
        if (c.isSpace() || u == 0x200B || u == 0x200C || u == 0x200D || u == 0x200E || u == 0x200F || u == 0x0640)
            continue; // spaces, zero-width (non-)joiners, direction marks, tatweel
        if (u == 0x06CC || u == 0x0649)
            u = 0x064A; // Persian yeh and alef maksura as the Arabic yeh of the program's texts
        else if (u == 0x0643)
            u = 0x06A9;
        key += QChar(u).toCaseFolded();
    }
    return key;
}

QList<std::pair<QString, QString>> ColumnMapping::suggestions() const
{
    // A text that names two fields or two columns suggests nothing: the clerk pairs those by hand.
    QHash<QString, int> fieldCount, columnCount;
    // With a repeated key the last column wins, but such a key is dropped later because its count
    // is above 1.
    QHash<QString, QString> columnOf;
    for (const WorField &f : dskwor_fields)
        ++fieldCount[suggestionKey(f.descr)];
    for (const ExcelColumn &c : excel_cols) {
        const QString key = suggestionKey(c.descr);
        ++columnCount[key];
        columnOf.insert(key, c.col_name);
    }
    QList<std::pair<QString, QString>> found;
    for (const WorField &f : dskwor_fields) {
        const QString key = suggestionKey(f.descr);
        if (!key.isEmpty() && fieldCount.value(key) == 1 && columnCount.value(key) == 1)
            found.append({f.dskwor_field, columnOf.value(key)});
    }
    return found;
}

int ColumnMapping::suggest()
{
    // The full list is worked out before any pairing, because pairing shortens the lists that the
    // uniqueness counts are taken from.
    const auto found = suggestions();
    for (const auto &suggested : found) {
        // Positions are looked up afresh for each suggestion, since the previous pair shifted
        // them. Both searches succeed because the names came from these same lists.
        const auto f = std::find_if(dskwor_fields.cbegin(), dskwor_fields.cend(),
                                    [&](const WorField &w) { return w.dskwor_field == suggested.first; });
        const auto c = std::find_if(excel_cols.cbegin(), excel_cols.cend(),
                                    [&](const ExcelColumn &e) { return e.col_name == suggested.second; });
        pair(int(c - excel_cols.cbegin()), int(f - dskwor_fields.cbegin()));
    }
    return int(found.size());
}

// All or nothing: problems are gathered over every given pair, and if there is one, neither map
// nor the field list changes. An empty result means all were paired.
QStringList ColumnMapping::pairByName(const QList<std::pair<QString, QString>> &pairs)
{
    QStringList problems;
    QSet<QString> fields, columns;
    QList<std::pair<int, QString>> found; // position in dskwor_fields, letters
    for (const auto &given : pairs) {
        const QString &field = given.first, &typed = given.second;
        const QString letters = typed.trimmed().toUpper();
        const auto f = std::find_if(dskwor_fields.cbegin(), dskwor_fields.cend(),
                                    [&field](const WorField &w) { return w.dskwor_field == field; });
        const QString pairText = quotedValue(field + u'=' + typed);
        if (f == dskwor_fields.cend())
            problems << pairText + u" : فيلد در ليست فيلدهاي کارگاه نيست"_s;
        else if (fields.contains(field))
            problems << pairText + u" : فيلد دو بار آمده است"_s;
        // Letters are compared trimmed and in upper case, so " ab " counts as AB, while AAA is
        // refused for its length.
        if (!readingsteps::column_letters_ok(letters) || letters.size() > 2)
            problems << pairText + u" : نام ستون بايد حرف انگليسي باشد (A تا ZZ)"_s;
        else if (columns.contains(letters))
            problems << pairText + u" : ستون به دو فيلد داده شده است"_s;
        fields.insert(field);
        columns.insert(letters);
        // A repeated field is added twice here, but the problem noted above stops the method
        // before these positions are used.
        if (f != dskwor_fields.cend())
            found.append({int(f - dskwor_fields.cbegin()), letters});
    }
    if (!problems.isEmpty())
        return problems;
    for (const auto &[at, letters] : found) {
        const WorField &f = dskwor_fields.at(at);
        // The letters are not looked up in excel_cols, so the pair carries no caption or sample
        // and its column line is 0.
        map.append({f.dskwor_field, f.descr.left(kCaptionWidth), letters, QString(), 0, f.line_no, QString(), f});
    }
    // The paired fields leave their list, the last first so that the positions hold.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &entry : found)
        dskwor_fields.removeAt(entry.first);
    return problems;
}

bool ColumnMapping::save(TDM &dm, const QString &siteCode, bool insuranceOnly) const
{
    if (map.isEmpty()) {
        ShowInformation(u"ليست پايين خالي است ، نميتواند ذخيره شود"_s);
        return false;
    }
    if (siteCode.trimmed().isEmpty()) {
        ShowInformation(u"ابتدا کارگاه را انتخاب کنيد"_s);
        return false;
    }
    // Rows exist only for a workshop the lists could have been filled for; for
    // any other the save would write nothing and say it had.
    const std::optional<SiteCode> code = SiteCode::parse(siteCode);
    MappingStore store(dm);
    if (!code || store.count(code->value()) == 0) {
        ShowInformation(noFieldRows(siteCode));
        return false;
    }
    QList<std::pair<QString, QString>> pairs;
    // Only the field name and column letters go to the store; captions, samples and line numbers
    // are not saved.
    for (const MapPair &p : map)
        pairs.append({p.dskwor_field, p.col_name});
    store.saveColumns(code->value(), insuranceOnly, pairs);
    ShowInformation(u"ذخيره گرديد"_s);
    return true;
}

// Returns false before writing anything when the workshop is not found or the path is not an
// existing file.
bool ColumnMapping::save_settings(TDM &dm, const MappingBoxes &boxes)
{
    const std::optional<SiteCode> code = SiteCode::parse(boxes.site_code);
    if (!SiteStore(dm).find(code) || boxes.excel_file.isEmpty() || !QFileInfo(boxes.excel_file).isFile())
        return false;
    QVariantMap columns{{u"excel_file"_s, boxes.excel_file}};
    auto number = [&columns](const QString &column, const QString &box) {
        // A box without a whole number is left out of the set. With boxes 2, empty and 5,
        // sheet_index and start_no are passed on but caption_no is not.
        if (const std::optional<qint64> n = wholeNumber(box))
            columns.insert(column, *n);
    };
    number(u"sheet_index"_s, boxes.sheet_index);
    number(u"caption_no"_s, boxes.caption_no);
    number(u"start_no"_s, boxes.start_no);
    SiteStore(dm).set(code->value(), columns);
    return true;
}
