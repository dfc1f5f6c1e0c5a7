/*
 * Reads the payment rows of the chosen workshops from their Excel sheets into one list and passes
 * it to the writer of the chosen bank's format. generate is the whole run: the bank choice is
 * saved, check stops at the first failing box, and make_bank_file fills the list and writes. A
 * failed box check shows a message and returns the box to focus, while bad sheet rows are gathered
 * and thrown as one AppError. The row rules (check_site_rows, end_detected, site_rows) are free
 * functions that work on a stored SiteRow, not on what the form's boxes hold.
 */
#include "bank/banktransfer.h"

#include "bank/bankfilewriter.h"
#include "bank/bankformat.h"
#include "bank/rialtext.h"
#include "base/apperror.h"
#include "data/bankstore.h"
#include "data/mappingstore.h"
#include "data/messages.h"
#include "data/progress.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "persian/codepage1256.h"
#include "sheets/workbookreader.h"
#include "workbook/dskdate.h"
#include "workbook/readingsteps.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>

using namespace Qt::Literals::StringLiterals;

namespace {

// A null column becomes empty text, so the isEmpty tests further down treat it as not filled in.
QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The nine fields of the payment list, by their mapping names.
enum Field { BankAcc, NetAmt, EmpNo, FName, LName, DName, IdNo, NatCode, BankKart, FieldCount };
// Indexed by Field: readSite takes the name at f for the field f, so both lists must keep the same
// order.
const char16_t *const kMappingNames[FieldCount] = {u"BANK_ACC",  u"NET_AMT",  u"EMP_NO",     u"DSW_FNAME", u"DSW_LNAME",
                                                   u"DSW_DNAME", u"DSW_IDNO", u"PER_NATCOD", u"BANK_KART"};

// True when the bank file's code page holds every character of the text (a
// Persian digit is written as its ASCII digit); any other character would be
// written as "?".
bool fitsCodePage(const QString &text)
{
    // A "?" of the text's own counts on both sides, so only a replaced character makes a
    // difference: one own "?" and one foreign character give 2 against 1.
    return cp1256::encode(text).count('?') == text.count(u'?');
}

} // namespace

BankTransfer::BankTransfer(TDM &dm) : m_dm(dm) {}

QList<qint64> BankTransfer::siteCodes(const QString &sites)
{
    QList<qint64> codes;
    for (const SiteCode code : SiteCode::parseList(sites))
        codes.append(code.value());
    return codes;
}

QString BankTransfer::depositDate(const QString &text)
{
    // Digits are made Latin first, so a date typed in Persian digits takes the same path. 1403/1/9
    // splits in three, is padded to 01 and 09 and becomes 14030109.
    const QStringList parts = latinDigits(text).trimmed().split(u'/');
    QString date = parts.size() == 1 ? parts.first() : QString(); // yyyymmdd as stored
    if (parts.size() == 3 && parts.at(0).size() == 4 && parts.at(1).size() <= 2 && parts.at(2).size() <= 2)
        date = parts.at(0) + parts.at(1).rightJustified(2, u'0') + parts.at(2).rightJustified(2, u'0');
    // The splitting above looks only at lengths: 1403//5 arrives here as 14030005, and a wrong
    // number of parts as empty text. This test is what judges the day itself.
    if (!valid_dsk_date(date))
        throw AppError(u"تاريخ واريز بايد به شکل 1403/11/29 باشد : "_s + quotedValue(text));
    return date;
}

BankSettings BankTransfer::load_settings(const QString &sites) const
{
    BankSettings s;
    s.sites = sites;
    const std::optional<SiteRow> row = first_site(m_dm, sites);
    if (!row)
        return s;
    // Assigns the SiteWorkbook part alone, so the sites set above stay as they are.
    static_cast<SiteWorkbook &>(s) = SiteWorkbook::of(*row);
    s.bank_id = text(row->bank_id);
    s.series = seriesOf(s.bank_id);
    return s;
}

void BankTransfer::save_settings(const BankSettings &s) const
{
    SiteStore store(m_dm);
    const std::optional<SiteRow> site = store.find(SiteCode::parse(s.sites));
    // An empty bank box does not erase the bank stored earlier with the workshop.
    if (!site || s.bank_id.isEmpty())
        return;
    store.set(site->site_code, {{u"bank_id"_s, s.bank_id.toLongLong()}});
}

bool BankTransfer::seriesShown(const QString &bankId) const
{
    const std::optional<BankRow> bank = BankStore(m_dm).find(bankId.toLongLong());
    // An unknown bank_type has no format, so the pointer is tested before it is asked about the
    // series.
    return bank && bankFormat(bank->bank_type) && bankFormat(bank->bank_type)->storesSeries();
}

QString BankTransfer::seriesOf(const QString &bankId) const
{
    if (!seriesShown(bankId))
        return {};
    // seriesShown has just found this bank, which is why the result of find is used without a
    // test. Keep this after it.
    const QString stored = text(BankStore(m_dm).find(bankId.toLongLong())->bank_file_seri).trimmed();
    return stored.isEmpty() ? u"1"_s : stored;
}

std::optional<SiteRow> first_site(TDM &dm, const QString &sites)
{
    SiteStore store(dm);
    // Codes that name no workshop are passed over: for "5,9" with no workshop 5, the settings of 9
    // are returned.
    for (const qint64 code : BankTransfer::siteCodes(sites)) {
        if (std::optional<SiteRow> row = store.find(code))
            return row;
    }
    return std::nullopt;
}

bool mapping_check(TDM &dm)
{
    MappingStore mapping(dm);
    for (const qint64 code : SiteStore(dm).codes()) {
        QList<MappingRow> rows;
        for (const MappingField &f : mapping.forSite(code, MappingStore::Use::PayList))
            rows.append({f.bime_field, f.excel_col, f.line_no, f.enabled, f.dos_convert, f.descr});
        // The first workshop that fails ends the check; those after it are not looked at.
        if (!readingsteps::column_letter_check(rows, QString::number(code)))
            return false;
    }
    return true;
}

SiteWorkbook SiteWorkbook::of(const SiteRow &row)
{
    // Filled by position: the order must stay that of the fields in SiteWorkbook.
    return {row.excel_file, text(row.sheet_index), text(row.start_no), text(row.end_no)};
}

bool end_detected(const SiteRow &site)
{
    // A stored end row wins over the detection switch. With end_no 40 and excel_end_detect 1 the
    // end is 40; only a blank end_no lets the switch count.
    return text(site.end_no).trimmed().isEmpty() && site.excel_end_detect.toInt() == 1;
}

// Throws at the first missing setting. readSite calls it before opening the workbook, so a missing
// setting is reported without reading the sheet; site_rows calls it again for its other callers.
void check_site_rows(TDM &dm, const SiteRow &site)
{
    const QString where = u"کارگاه %1 : "_s.arg(site.site_code);
    if (text(site.start_no).trimmed().isEmpty())
        throw AppError(where + u"رديف شروع اطلاعات (start_no) ثبت نشده است ، آن را در مشخصات اکسل کارگاه وارد کنيد"_s);
    if (!end_detected(site) && text(site.end_no).trimmed().isEmpty())
        throw AppError(where + u"رديف پايان اطلاعات (end_no) ثبت نشده و تشخيص هوشمند پايان (excel_end_detect) خاموش "
                               u"است ، رديف پايان را وارد کنيد يا تشخيص هوشمند را روشن کنيد"_s);
    if (end_detected(site) && MappingStore(dm).columnOf(site.site_code, u"DSW_ID1"_s).trimmed().isEmpty())
        throw AppError(where + u"براي تشخيص هوشمند پايان ، ستون شماره بيمه (DSW_ID1) بايد تعريف شود ، يا رديف پايان "
                               u"اطلاعات (end_no) را وارد کنيد"_s);
}

// The reader is used only when the end is detected; with a stored end row it is not touched and
// may be nullptr.
SiteRows site_rows(TDM &dm, const SiteRow &site, const WorkbookReader *reader)
{
    check_site_rows(dm, site);
    SiteRows rows;
    rows.start = site.start_no.toInt();
    if (!end_detected(site)) {
        rows.end = site.end_no.toInt();
        return rows;
    }
    const QString letters = MappingStore(dm).columnOf(site.site_code, u"DSW_ID1"_s).trimmed();
    rows.end = readingsteps::smart_end_row(*reader, letters, rows.start);
    rows.detected = true;
    return rows;
}

BankBox workbook_checks(TDM &dm, const QString &sites, const SiteWorkbook &workbook)
{
    const std::optional<SiteRow> first = first_site(dm, sites);
    // Detection is judged by the stored row of the first workshop, not by the box: emptying the
    // end row box while end_no is still stored gives the no-end-row message.
    const bool detected = first && end_detected(*first);
    const QString &excelFile = workbook.excel_file, &startNo = workbook.start_no, &endNo = workbook.end_no,
                  &sheetIndex = workbook.sheet_index;
    struct Check {
        bool failed;
        QString message;
        BankBox box;
    };
    // All the conditions are worked out before the loop, so their order only decides which message
    // wins. An empty file name fails the first two, and the first is shown.
    const Check checks[] = {
        {excelFile.isEmpty(), readingsteps::msg_no_workbook(), BankBox::ExcelFile},
        {!QFileInfo::exists(excelFile), readingsteps::msg_workbook_missing(), BankBox::ExcelFile},
        {startNo.isEmpty(), readingsteps::msg_no_start_row(), BankBox::StartNo},
        {endNo.isEmpty() && !detected, readingsteps::msg_no_end_row(), BankBox::EndNo},
        {sheetIndex.isEmpty(), readingsteps::msg_no_sheet(), BankBox::Sheet},
    };
    for (const Check &c : checks) {
        if (c.failed) {
            ShowInformation(c.message);
            return c.box;
        }
    }
    return BankBox::None;
}

BankBox BankTransfer::check(const BankSettings &s) const
{
    if (!mapping_check(m_dm))
        return BankBox::Site;
    if (s.bank_id.isEmpty()) {
        ShowInformation(u"بانك را انتخاب نماييد"_s);
        return BankBox::Bank;
    }
    if (const BankBox box = workbook_checks(m_dm, s.sites, s); box != BankBox::None)
        return box;
    if (!s.date.trimmed().isEmpty()) {
        try {
            // Called only for its AppError; make_bank_file converts the date again. An empty date
            // passes, since it stands for today.
            depositDate(s.date);
        } catch (const AppError &e) {
            ShowInformation(e.message());
            return BankBox::Date;
        }
    }
    return BankBox::None;
}

PaymentList BankTransfer::fill_bank_list(const BankSettings &s) const
{
    PaymentList out;
    QStringList problems;
    SiteStore sites(m_dm);
    for (const qint64 code : siteCodes(s.sites)) {
        if (const std::optional<SiteRow> site = sites.find(code))
            readSite(*site, s.password, out, problems);
    }
    // Thrown only after every workshop is read, so one message names the bad rows of all of them.
    // No partial list is returned.
    if (!problems.isEmpty())
        throw AppError(rowProblemsMessage(u"فايل بانک تهيه نشد ، اين رديف ها را در اکسل اصلاح کنيد :"_s, problems));
    return out;
}

void BankTransfer::readSite(const SiteRow &site, const QString &password, PaymentList &out, QStringList &problems) const
{
    MappingStore mapping(m_dm);
    QString letters[FieldCount];
    int columns[FieldCount]; // parsed once; -1: read through the address, which reports bad letters
    for (int f = 0; f < FieldCount; ++f) {
        letters[f] = mapping.columnOf(site.site_code, QString::fromUtf16(kMappingNames[f]));
        int ignored = 0;
        // parseA1 wants a whole address, so a 1 is put after the letters ("C" is tried as "C1")
        // and the row it gives is ignored.
        if (letters[f].isEmpty() || !parseA1(letters[f] + u'1', ignored, columns[f]))
            columns[f] = -1;
    }
    check_site_rows(m_dm, site);
    // A stored end above the start means no rows, known here without opening the workbook. A
    // detected end is compared further down, once it is known.
    if (!end_detected(site) && site.end_no.toInt() < site.start_no.toInt())
        return;
    // The reader keeps only the columns and rows the list reads; a detected
    // end reads on to the first blank insurance number.
    const bool detect = end_detected(site);
    QStringList scope{std::begin(letters), std::end(letters)};
    // The insurance number is not one of the nine fields, so its column is added for
    // smart_end_row; the reader would otherwise not keep it.
    if (detect)
        scope << mapping.columnOf(site.site_code, u"DSW_ID1"_s).trimmed();
    const auto reader = readingsteps::open_payroll_sheet(
        site.excel_file, password, site.sheet_index.toInt(),
        readingsteps::sheet_scope(scope, site.start_no.toInt(), detect ? INT_MAX : site.end_no.toInt()));
    // The sheet's cells are all the list reads: the workbook's bytes go now.
    reader->releaseFile();
    const SiteRows rows = site_rows(m_dm, site, reader.get());
    const int start = rows.start, end = rows.end;
    // Noted before the return below, so a detected end is reported even when it leaves the
    // workshop without rows.
    if (rows.detected)
        out.detectedEnds.append({site.site_code, end});
    if (end < start)
        return;
    // A field without letters reads as empty text.
    auto cell = [&reader, &letters, &columns](int f, int row) {
        if (columns[f] >= 0)
            return cellText(reader->cell(row, columns[f]));
        return letters[f].isEmpty() ? QString() : reader->cellTextAt(readingsteps::cell_address(letters[f], row));
    };
    // Rows past the sheet's last are empty: a wild end row reserves no room for them.
    out.reserve(qsizetype(std::min(end, std::max(reader->lastRow(), start))) - start + 1);
    progress::stage(u"خواندن رديف هاي کارگاه %1"_s.arg(site.site_code), end - start + 1);
    for (int row = start; row <= end; ++row) {
        progress::step(row - start);
        // Filled by position. The 0 is the amount, which readRials sets just below.
        PaymentRow r{cell(EmpNo, row),
                     cell(FName, row),
                     cell(LName, row),
                     cell(DName, row),
                     cell(IdNo, row),
                     cell(NatCode, row),
                     0,
                     cell(BankAcc, row),
                     cell(BankKart, row),
                     site.site_code,
                     row};
        const QString net = cell(NetAmt, row);
        const RialText amount = readRials(net, r.amt);
        // The order of these branches matters. Rows with nothing to pay are left out before the
        // fraction and account tests, so a net of 0 with an empty account is no problem. A
        // negative fraction such as -12.5 is left out too, while 12.5 is a problem.
        if (amount == RialText::NotNumber) {
            problems << r.where() + u" : خالص پرداختي (NET_AMT) عدد نيست : "_s + quotedValue(net);
        } else if (amount == RialText::TooLarge) {
            problems << r.where() + u" : خالص پرداختي (NET_AMT) بزرگتر از عددي است که فايل بانک مي گيرد : "_s +
                            quotedValue(net);
        } else if (amount == RialText::Whole ? r.amt <= 0 : net.trimmed().startsWith(u'-')) {
            out.leftOut.append({site.site_code, row});
        } else if (amount == RialText::Fraction) {
            problems << r.where() + u" : خالص پرداختي (NET_AMT) کسر ريال دارد ، در اکسل گرد کنيد : "_s + net;
        } else if (r.acc_no.trimmed().isEmpty()) {
            problems << r.where() + u" : شماره حساب (BANK_ACC) خالي است"_s;
        } else if (!fitsCodePage(r.acc_no) || !fitsCodePage(r.kart_no)) {
            // Written as "?", the number would send the money nowhere.
            const bool account = !fitsCodePage(r.acc_no);
            // When both numbers fail, only the account is named. An empty card number passes, as
            // it holds no character to replace.
            problems << r.where() + (account ? u" : شماره حساب (BANK_ACC)"_s : u" : شماره کارت (BANK_KART)"_s) +
                            u" حرفي دارد که در فايل بانک نوشته نمي شود : "_s +
                            quotedValue(account ? r.acc_no : r.kart_no);
        } else {
            out.append(r);
        }
    }
}

bool BankTransfer::make_bank_file(const BankSettings &s, BankBox *focus)
{
    monthNotes.clear();
    // An AppError here leaves list and lastFile as the previous run set them; only monthNotes is
    // already cleared.
    list = fill_bank_list(s);
    const std::optional<BankRow> bank = BankStore(m_dm).find(s.bank_id.toLongLong());
    const BankFormat *format = bank ? bankFormat(bank->bank_type) : nullptr;
    if (!format)
        return false;
    // Tested before the writer is started, so nothing is written for an empty list.
    if (list.cnt == 0) {
        ShowInformation(u"هيچ کارمندي خالص پرداختي بيش از صفر ندارد ، فايل بانک تهيه نشد"_s);
        return false;
    }
    const QString date = s.date.trimmed().isEmpty() ? TStoM::curdate() : depositDate(s.date);
    const BankFileInput in{list, *bank, latinDigits(s.series), date};
    BankFileWriter writer(m_dm);
    writer.workbookPassword = s.password;
    bool seriesFailed = false;
    const bool written = writer.write(*format, in, s.out, &seriesFailed);
    // focus is changed only for a series failure; otherwise it keeps the caller's value, which
    // generate has set to None.
    if (focus && seriesFailed)
        *focus = BankBox::Series;
    if (written) {
        lastFile = writer.writtenPath;
        readBack = writer.readBackLine;
        // A warning from recordFile does not undo the file: it is in place and the result stays
        // true.
        if (const QString warning = recordFile(s, *bank, date); !warning.isEmpty())
            MessageDialog(warning, TMsgDlgType::mtWarning, mbOK, 0);
    }
    return written;
}

bool BankTransfer::generate(const BankSettings &s, BankBox *focus)
{
    // Saved before the checks, so the chosen bank is remembered even when a check then fails.
    save_settings(s);
    const BankBox box = check(s);
    if (focus)
        *focus = box;
    if (box != BankBox::None)
        return false;
    return make_bank_file(s, focus);
}
