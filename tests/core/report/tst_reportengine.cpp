// The report engine without a PDF: number formats, Persian words, the
// expression language, the template file, and the layout of pages.

#include "base/apperror.h"
#include "report/jsondatasets.h"
#include "report/missingtemplateerror.h"
#include "report/numberformat.h"
#include "report/persianwords.h"
#include "report/report.h"
#include "report/reportfonts.h"
#include "report/reportinputfile.h"
#include "report/reporttextfit.h"
#include "testfolder.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

ReportItem textItem(const QString &text, const QString &format = {})
{
    ReportItem i;
    i.rect = QRectF(0, 0, 50, 5);
    i.text = text;
    i.format = format;
    return i;
}

ReportBand band(ReportBandType type, double height, const QList<ReportItem> &items, const QString &dataset = {})
{
    ReportBand b;
    b.type = type;
    b.height = height;
    b.items = items;
    b.dataset = dataset;
    return b;
}

// The texts of each page, in the order they were placed.
QList<QStringList> pageTexts(const ReportDocument &doc)
{
    QList<QStringList> out;
    for (const ReportPageContent &page : doc.pages) {
        QStringList texts;
        for (const ReportPlacedItem &item : page.items)
            texts << item.text;
        out << texts;
    }
    return out;
}

std::shared_ptr<MemoryDataset> oneRow()
{
    auto ds = std::make_shared<MemoryDataset>(u"frxDBDataset1"_s, QList<ReportField>{{u"a"_s, u"الف"_s},
                                                                                     {u"b"_s, u"ب"_s},
                                                                                     {u"name"_s, u"نام خانوادگي"_s},
                                                                                     {u"big"_s, u"مبلغ"_s},
                                                                                     {u"text_number"_s, u"متن"_s}});
    ds->appendRow({1.5, 2.0, u"رضايي"_s, 1234567.5, u"1,000"_s});
    return ds;
}

// One text evaluated against oneRow().
QString evaluate(const QString &text, const QString &format = {})
{
    Report r;
    ReportTemplate t;
    t.bands << band(ReportBandType::MasterData, 10, {textItem(text, format)}, u"frxDBDataset1"_s);
    r.setTemplate(t);
    r.setDataset(oneRow());
    return r.prepare().pages.at(0).items.at(0).text;
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void numberFormat_data();
    void numberFormat();
    void words_data();
    void words();
    void expressions_data();
    void expressions();
    void badExpressions_data();
    void badExpressions();
    void pagesGroupsAndSums();
    void textFitting_data();
    void textFitting();
    void quickFitCheckIsSafe();
    void totalsOfPrintedRows();
    void totalsKeepTheLastRow();
    void emptyDatasetPrintsTheOtherBands();
    void templateSavedAndLoadedBack();
    void missingAndForeignTemplates();
    void inputFilesBounded();
    void unprintableTemplates_data();
    void unprintableTemplates();
};

void TestReportEngine::numberFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("%2.0n") << u"%2.0n"_s << 5000000.0 << u"5,000,000"_s;
    QTest::newRow(",0 rounds half up") << u",0"_s << 1234567.5 << u"1,234,568"_s;
    QTest::newRow(",0 negative") << u",0"_s << -1500.0 << u"-1,500"_s;
    QTest::newRow(",0 small") << u",0"_s << 999.0 << u"999"_s;
    QTest::newRow(",0.# drops zero") << u",0.#"_s << 2500.0 << u"2,500"_s;
    QTest::newRow(",0.# one") << u",0.#"_s << 2500.25 << u"2,500.3"_s;
    QTest::newRow(",0.###") << u",0.###"_s << 1234.5678 << u"1,234.568"_s;
    QTest::newRow("0.00") << u"0.00"_s << 1234.5 << u"1234.50"_s;
    QTest::newRow("%2.2f") << u"%2.2f"_s << 1234.0 << u"1234.00"_s;
    QTest::newRow("big whole") << u",0"_s << 123456789012345.0 << u"123,456,789,012,345"_s;
    QTest::newRow("minus zero") << u",0"_s << -0.4 << u"0"_s;
    // The formats the designer offers, each with separators and a rounding.
    QTest::newRow("designer ,0") << u",0"_s << 2769371983.5 << u"2,769,371,984"_s;
    QTest::newRow("designer ,0.#") << u",0.#"_s << 1234567.25 << u"1,234,567.3"_s;
    QTest::newRow("designer #,##0") << u"#,##0"_s << -200782860.5 << u"-200,782,861"_s;
    QTest::newRow("designer #,##0.00") << u"#,##0.00"_s << 3056816.125 << u"3,056,816.13"_s;
    QTest::newRow("designer %2.0n") << u"%2.0n"_s << 9999999999999.4 << u"9,999,999,999,999"_s;
}

void TestReportEngine::numberFormat()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, expected);
    bool ok = false;
    QCOMPARE(NumberFormat::parse(format, &ok).format(value), expected);
    QVERIFY(ok);
}

void TestReportEngine::words_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << u"صفر"_s;
    QTest::newRow("15") << qint64(15) << u"پانزده"_s;
    QTest::newRow("101") << qint64(101) << u"يکصد و يک"_s;
    QTest::newRow("1500000") << qint64(1500000) << u"يک ميليون و پانصد هزار"_s;
    QTest::newRow("2005070") << qint64(2005070) << u"دو ميليون و پنج هزار و هفتاد"_s;
    QTest::newRow("negative") << qint64(-42) << u"منفي چهل و دو"_s;
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min()
                              << u"منفي نه کوينتيليون و دويست و بيست و سه کوادريليون و سيصد و هفتاد و دو تريليون و "
                                 u"سي و شش ميليارد و هشتصد و پنجاه و چهار ميليون و هفتصد و هفتاد و پنج هزار و "
                                 u"هشتصد و هشت"_s;
}

void TestReportEngine::words()
{
    QFETCH(qint64, number);
    QFETCH(QString, expected);
    QCOMPARE(persianWords(number), expected);
}

void TestReportEngine::expressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("alias with a space") << u"[نام خانوادگي]"_s << QString() << u"رضايي"_s;
    QTest::newRow("fixed and placeholders") << u"جمع : [<الف> + <ب>] ريال"_s << QString() << u"جمع : 3.5 ريال"_s;
    QTest::newRow("bare one-word alias") << u"[الف * 4 / 2]"_s << QString() << u"3"_s;
    QTest::newRow("precedence and brackets") << u"[(الف + ب) * 2 - -1]"_s << QString() << u"8"_s;
    QTest::newRow("text joining") << u"[<نام خانوادگي> + ' - ' + ب]"_s << QString() << u"رضايي - 2"_s;
    QTest::newRow("format") << u"[مبلغ]"_s << u",0"_s << u"1,234,568"_s;
    QTest::newRow("format inside a join") << u"[مبلغ + ' ريال']"_s << u"%2.0n"_s << u"1,234,568 ريال"_s;
    QTest::newRow("dataset named") << u"[<frxDBDataset1.\"الف\">]"_s << QString() << u"1.5"_s;
    QTest::newRow("text read as a number") << u"[<متن> * 2]"_s << QString() << u"2000"_s;
    QTest::newRow("words") << u"[WORDS(مبلغ - 234567.5)]"_s << QString() << u"يک ميليون"_s;
    QTest::newRow("division by zero") << u"x[الف / 0]y"_s << QString() << u"xy"_s;
    QTest::newRow("unclosed bracket") << u"a [b"_s << QString() << u"a [b"_s;
    QTest::newRow("bracket in a text") << u"[']' + 'x']"_s << QString() << u"]x"_s;
    QTest::newRow("page and line") << u"[Page#]/[TotalPages#] [Line#]"_s << QString() << u"1/1 1"_s;
    QTest::newRow("5,000 terms") << u"["_s + u"1"_s + u"+1"_s.repeated(4999) + u"]"_s << QString() << u"5000"_s;
    QTest::newRow("200 brackets deep") << u"["_s + u"("_s.repeated(200) + u"2"_s + u")"_s.repeated(200) + u"]"_s
                                       << QString() << u"2"_s;
}

void TestReportEngine::expressions()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(evaluate(text, format), expected);
}

void TestReportEngine::badExpressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown field") << u"[<حقوق>]"_s << u"حقوق"_s;
    QTest::newRow("unfinished") << u"[1 +]"_s << u"1 +"_s;
    QTest::newRow("unclosed call") << u"[SUM(الف]"_s << u"SUM(الف"_s;
    QTest::newRow("text as a number") << u"[<نام خانوادگي> * 2]"_s << u"رضايي"_s;
    QTest::newRow("bad scope") << u"[SUM(الف, 'week')]"_s << u"week"_s;
    const QString tooDeep = u"256 سطح"_s;
    QTest::newRow("20,000 brackets") << u"["_s + u"("_s.repeated(20000) + u"1"_s + u")"_s.repeated(20000) + u"]"_s
                                     << tooDeep;
    QTest::newRow("20,000 minus signs") << u"["_s + u"-"_s.repeated(20000) + u"1]"_s << tooDeep;
    QTest::newRow("SUM in SUM, 300 deep")
        << u"["_s + u"SUM("_s.repeated(300) + u"الف"_s + u")"_s.repeated(300) + u"]"_s << tooDeep;
    QTest::newRow("50,000 terms") << u"[1"_s + u"+1"_s.repeated(49999) + u"]"_s << u"10000 جزء"_s;
}

void TestReportEngine::badExpressions()
{
    QFETCH(QString, text);
    QFETCH(QString, named);
    try {
        evaluate(text);
        QFAIL("no error");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(named), qPrintable(e.message()));
    }
}

// A 100 mm page with 60 mm for the body: six 10 mm bands a page.
void TestReportEngine::pagesGroupsAndSums()
{
    ReportTemplate t;
    t.page.size = u"custom"_s;
    t.page.customSize = QSizeF(100, 100);
    ReportItem groupValue = textItem(u"G:[<g>]"_s);
    t.bands << band(ReportBandType::PageHeader, 10, {textItem(u"H[Page#]/[TotalPages#]"_s)})
            << band(ReportBandType::GroupHeader, 10, {groupValue})
            << band(ReportBandType::MasterData, 10, {textItem(u"[Line#]:[v]"_s)}, u"rows"_s)
            << band(ReportBandType::GroupFooter, 10, {textItem(u"GS:[SUM(v)] GC:[COUNT()]"_s)})
            << band(ReportBandType::ReportSummary, 10, {textItem(u"T:[SUM(v)] P:[SUM(v, 'page')]"_s)})
            << band(ReportBandType::PageFooter, 10, {textItem(u"PS:[SUM(v)] [Line#]"_s)});
    t.bands[1].condition = u"<g>"_s;
    auto rows = std::make_shared<MemoryDataset>(u"rows"_s, QList<ReportField>{{u"g"_s, u"g"_s}, {u"v"_s, u"v"_s}});
    for (const auto &[g, v] :
         QList<std::pair<QString, double>>{{u"A"_s, 1}, {u"A"_s, 2}, {u"A"_s, 3}, {u"B"_s, 10}, {u"B"_s, 20}})
        rows->appendRow({g, v});
    Report r;
    r.setTemplate(t);
    r.setDataset(rows);
    const ReportDocument &doc = r.prepare();
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(pageTexts(doc).at(0),
             (QStringList{u"H1/2"_s, u"G:A"_s, u"1:1"_s, u"2:2"_s, u"3:3"_s, u"GS:6 GC:3"_s, u"G:B"_s, u"PS:6 3"_s}));
    QCOMPARE(pageTexts(doc).at(1),
             (QStringList{u"H2/2"_s, u"4:10"_s, u"5:20"_s, u"GS:30 GC:2"_s, u"T:36 P:30"_s, u"PS:30 5"_s}));
    // The page footer sits at the bottom of the page, the bands stack from the top margin.
    QCOMPARE(doc.pages.at(0).items.last().rect.top(), 80.0);
    QCOMPARE(doc.pages.at(0).items.at(1).rect.top(), 20.0);
}

// A text too big for its box: a number or a code shrinks, and past the
// smallest size prints whole beyond the box; other texts end with "…". Every
// one is in the overflow list, named.
void TestReportEngine::textFitting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("singleLine");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<double>("width");    // mm
    QTest::addColumn<QString>("printed"); // empty: the value whole
    QTest::addColumn<bool>("smaller");
    QTest::addColumn<bool>("overflows");
    const QString amount = u"[<مبلغ> * 1000000]"_s; // 1,234,567,500,000
    QTest::newRow("fits") << amount << u",0"_s << false << false << 50.0 << QString() << false << false;
    QTest::newRow("number shrinks") << amount << u",0"_s << false << false << 20.0 << QString() << true << false;
    QTest::newRow("number past the box") << amount << u",0"_s << false << false << 8.0 << QString() << true << true;
    QTest::newRow("code shrinks") << u"0103918272"_s << QString() << true << false << 12.0 << QString() << true
                                  << false;
    QTest::newRow("name shortened") << u"[نام خانوادگي] [نام خانوادگي] [نام خانوادگي]"_s << QString() << false << false
                                    << 15.0 << u"…"_s << false << true;
    QTest::newRow("wrapped name fits") << u"[نام خانوادگي] [نام خانوادگي] [نام خانوادگي]"_s << QString() << false
                                       << true << 15.0 << QString() << false << false;
}

void TestReportEngine::textFitting()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(bool, singleLine);
    QFETCH(bool, wrap);
    QFETCH(double, width);
    QFETCH(QString, printed);
    QFETCH(bool, smaller);
    QFETCH(bool, overflows);
    ReportItem item = textItem(text, format);
    item.name = u"cell"_s;
    item.singleLine = singleLine;
    item.wrap = wrap;
    item.rect = QRectF(0, 0, width, 12);
    ReportTemplate t;
    t.name = u"fit"_s;
    t.bands << band(ReportBandType::MasterData, 12, {item}, u"frxDBDataset1"_s);
    Report r;
    r.setTemplate(t);
    r.setDataset(oneRow());
    const ReportDocument &doc = r.prepare();
    const ReportPlacedItem &placed = doc.pages.at(0).items.at(0);
    if (printed.isEmpty())
        QVERIFY2(!placed.text.contains(u'…') && placed.text.size() >= 10, qPrintable(placed.text));
    else
        QVERIFY2(placed.text.endsWith(printed), qPrintable(placed.text));
    QCOMPARE(placed.fontSize > 0 && placed.fontSize < item.font.size, smaller);
    QVERIFY(placed.fontSize == 0 || placed.fontSize >= kReportMinFontSize);
    QCOMPARE(placed.overflows, overflows);
    QCOMPARE(r.overflows().size(), overflows ? 1 : 0);
    if (overflows) {
        const ReportOverflow &o = r.overflows().first();
        QCOMPARE(o.templateName, u"fit"_s);
        QCOMPARE(o.band, u"masterData"_s);
        QCOMPARE(o.item, u"cell"_s);
        QCOMPARE(o.page, 1);
        QVERIFY(o.message().contains(u"cell"_s));
    }
    // The picture shows the same: nothing is lost on the way to the page.
    QVERIFY(!r.pageImage(0, 50).isNull());
}

// The quick check that skips shaping never passes a text that, shaped as the
// painter draws it, is wider than the box.
void TestReportEngine::quickFitCheckIsSafe()
{
    ReportFontCache fonts;
    ReportItem regular = textItem(QString()), bold = regular;
    bold.font.bold = true;
    for (const ReportItem *each : {&regular, &bold}) {
        const ReportItem &item = *each;
        for (const QString &text : {u"ليست بيمه ماه 2 سال 92 کارگاه صندوق"_s, u"محمدرضا عليزاده قلي پور"_s,
                                    u"لالا ملالا"_s, u"نه تريليون و نهصد و نود و نه ميليارد"_s, u"IR1234567890"_s,
                                    u"1,234,567,890,123"_s, u"ـــــــــ"_s, u"کلاه"_s}) {
            QTextLayout layout(text, reportFont(item.font.family, item.font.size, item.font.bold));
            layout.setTextOption(ReportTextFit::textOption(item));
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(1e6);
            const double shaped = line.naturalTextWidth();
            layout.endLayout();
            QVERIFY2(!fonts.surelyFits(item, item.font.size, text, shaped), qPrintable(text));
            // Measured never narrower than drawn by more than a few dots (0.06 mm), nor much wider.
            const double measured = fonts.width(item, item.font.size, text);
            QVERIFY2(measured >= shaped - 3 && measured <= shaped * 1.02,
                     qPrintable(text + u" %1 %2"_s.arg(measured).arg(shaped)));
        }
    }
}

// Each row prints rounded; the totals add up what is printed, not the raw values.
void TestReportEngine::totalsOfPrintedRows()
{
    auto ds = std::make_shared<MemoryDataset>(u"frxDBDataset1"_s, QList<ReportField>{{u"a"_s, u"مبلغ"_s}});
    for (int i = 0; i < 3; ++i)
        ds->appendRow({1000.5});
    ReportTemplate t;
    t.bands << band(ReportBandType::MasterData, 10, {textItem(u"[مبلغ]"_s, u",0"_s)}, u"frxDBDataset1"_s)
            << band(ReportBandType::ReportSummary, 10,
                    {textItem(u"[SUM(<مبلغ>)]"_s, u",0"_s), textItem(u"[SUM(<مبلغ>)]"_s, u",0.#"_s)});
    Report r;
    r.setTemplate(t);
    r.setDataset(ds);
    QCOMPARE(pageTexts(r.prepare()).at(0), (QStringList{u"1,001"_s, u"1,001"_s, u"1,001"_s, u"3,003"_s, u"3,001.5"_s}));
}

// Grand totals that do not fit under the last row take that row with them, so
// that no page holds totals alone under a page sum of nothing.
void TestReportEngine::totalsKeepTheLastRow()
{
    auto ds = std::make_shared<MemoryDataset>(u"frxDBDataset1"_s, QList<ReportField>{{u"a"_s, u"مبلغ"_s}});
    for (int i = 0; i < 5; ++i)
        ds->appendRow({1.0});
    ReportTemplate t;
    t.page.size = u"custom"_s;
    t.page.customSize = QSizeF(100, 80); // 60 mm between the margins
    t.bands << band(ReportBandType::MasterData, 10, {textItem(u"[مبلغ]"_s)}, u"frxDBDataset1"_s)
            << band(ReportBandType::ReportSummary, 15, {textItem(u"جمع [SUM(<مبلغ>)]"_s)})
            << band(ReportBandType::PageFooter, 5, {textItem(u"صفحه [SUM(<مبلغ>)]"_s)});
    Report r;
    r.setTemplate(t);
    r.setDataset(ds);
    // 55 mm: five rows fit, the totals after them do not.
    QCOMPARE(pageTexts(r.prepare()),
             (QList<QStringList>{{u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"صفحه 4"_s}, {u"1"_s, u"جمع 5"_s, u"صفحه 1"_s}}));
}

void TestReportEngine::emptyDatasetPrintsTheOtherBands()
{
    Report r;
    r.loadTemplate(TestFolder::builtProgramFolder() + u"/reports/bank.rtpl"_s);
    QList<ReportField> fields;
    for (const QString &alias : {u"شماره پرسنلي"_s, u"نام"_s, u"نام خانوادگي"_s, u"حساب"_s, u"شماره کارت"_s, u"مبلغ"_s,
                                 u"نام کارگاه"_s, u"نام کارفرما"_s})
        fields.append({alias, alias});
    r.setDataset(std::make_shared<MemoryDataset>(u"frxDBDataset1"_s, fields));
    const ReportDocument &doc = r.prepare();
    QCOMPARE(doc.pageCount(), 1);
    const QStringList texts = pageTexts(doc).at(0);
    QVERIFY(texts.contains(u"ليست خالص پرداختي "_s));
    QVERIFY(texts.contains(u"صفحه : 1 از 1"_s));
    QCOMPARE(texts.count(u"0"_s), 2); // the page sum and the grand total
}

void TestReportEngine::templateSavedAndLoadedBack()
{
    ReportTemplate bank = ReportTemplate::load(TestFolder::builtProgramFolder() + u"/reports/bank.rtpl"_s);
    QVERIFY(bank.bands.size() >= 4);
    QStringList errors;
    ReportTemplate copy = ReportTemplate::fromJson(bank.toJson(), &errors);
    QVERIFY(errors.isEmpty());
    copy.filePath = bank.filePath;
    QCOMPARE(copy, bank);

    // What the designer does: change an item in memory, save, load again.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bank.rtpl"_s);
    ReportItem &title = bank.bands[0].items[1];
    title.rect.moveTo(12.5, 3.25);
    title.font.size = 14;
    title.underline = ReportLineStyle::Dotted;
    title.frame.bottom = true;
    title.frame.pen.style = ReportLineStyle::Dashed;
    title.fill = QColor(u"#ffeeee"_s);
    bank.page.landscape = true;
    bank.page.margins.setLeft(7.5);
    bank.bands[1].startNewPage = true;
    bank.save(path);
    const ReportTemplate back = ReportTemplate::load(path);
    bank.filePath = back.filePath;
    QCOMPARE(back, bank);
    QCOMPARE(back.page.pageSize(), QSizeF(297, 210));
}

void TestReportEngine::missingAndForeignTemplates()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"bank.rtpl"_s);
    Report r;
    try {
        r.loadTemplate(missing);
        QFAIL("no error");
    } catch (const MissingTemplateError &e) {
        QVERIFY2(e.message().contains(u"bank.rtpl"_s) && e.message().contains(u"وجود ندارد"_s),
                 qPrintable(e.message()));
    }
    // The designer goes on with an empty report that saves under that name.
    QCOMPARE(r.reportTemplate().filePath, missing);
    QCOMPARE(r.reportTemplate().name, u"bank"_s);
    QVERIFY(r.reportTemplate().bands.isEmpty());
    r.reportTemplate().save(r.reportTemplate().filePath);
    QVERIFY(ReportTemplate::load(missing).bands.isEmpty());

    const QList<std::pair<QByteArray, QString>> bad{
        {"not json", u"bad.rtpl"_s},
        {R"({"format": "payroll-report", "version": 2})", u"نسخه 2"_s},
        {R"({"format": "other"})", u"فايل گزارش اين برنامه نيست"_s},
        {R"({"format": "payroll-report", "version": 1, "bands": [{"type": "footnote"}]})", u"footnote"_s},
    };
    for (const auto &[bytes, named] : bad) {
        QFile f(dir.filePath(u"bad.rtpl"_s));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        try {
            ReportTemplate::load(f.fileName());
            QFAIL("no error");
        } catch (const MissingTemplateError &) {
            QFAIL("not missing");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(named) && e.message().contains(u"bad.rtpl"_s), qPrintable(e.message()));
        }
    }
}

namespace {

bool makeFifo(const QString &path)
{
    QProcess p;
    p.start(u"mkfifo"_s, {path});
    return p.waitForFinished() && p.exitCode() == 0;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

template <typename F> QString errorOf(F &&work)
{
    try {
        work();
    } catch (const AppError &e) {
        return e.message();
    }
    return u"no error"_s;
}

} // namespace

// Templates and data are read only when they are regular files under the cap,
// and a JSON file that is no object says so.
void TestReportEngine::inputFilesBounded()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"fifo.rtpl"_s);
    QVERIFY(makeFifo(fifo));
    const QString array = dir.filePath(u"array.rtpl"_s);
    writeBytes(array, "[1, 2]");
    const QList<std::pair<QString, QString>> cases{
        {errorOf([&] { ReportTemplate::load(fifo); }), u"فايل عادي نيست"_s},
        {errorOf([] { ReportTemplate::load(u"/dev/zero"_s); }), u"فايل عادي نيست"_s},
        {errorOf([] { readReportFile(u"/dev/zero"_s, u"فايل داده"_s); }), u"فايل عادي نيست"_s},
        {errorOf([&] { readReportFile(array, u"فايل داده"_s, 3); }), u"بزرگتر از"_s},
        {errorOf([&] { ReportTemplate::load(array); }), u"يک شيء JSON نيست"_s},
        {errorOf([] { datasetsFromJson("[1]"); }), u"يک شيء JSON نيست"_s},
    };
    for (const auto &[message, named] : cases)
        QVERIFY2(message.contains(named), qPrintable(message));
}

void TestReportEngine::unprintableTemplates_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("named");
    QTest::newRow("negative page") << u"page -10"_s << u"اندازه صفحه"_s;
    QTest::newRow("page beyond A0") << u"page 2000"_s << u"اندازه صفحه"_s;
    QTest::newRow("negative margin") << u"margin -1"_s << u"حاشيه"_s;
    QTest::newRow("margins fill the page") << u"margin 120"_s << u"حاشيه"_s;
    QTest::newRow("band of height 0") << u"band 0"_s << u"masterData"_s;
    QTest::newRow("negative band") << u"band -5"_s << u"masterData"_s;
    QTest::newRow("band beyond A0") << u"band 5000"_s << u"masterData"_s;
    QTest::newRow("picture missing") << u"picture missing"_s << u"logo"_s;
    QTest::newRow("picture unreadable") << u"picture text"_s << u"خوانده نمي شود"_s;
    QTest::newRow("picture a FIFO") << u"picture fifo"_s << u"فايل عادي نيست"_s;
    QTest::newRow("background missing") << u"background missing"_s << u"زمينه صفحه"_s;
}

void TestReportEngine::unprintableTemplates()
{
    QFETCH(QString, fault);
    QFETCH(QString, named);
    QTemporaryDir dir;
    ReportTemplate t;
    t.filePath = dir.filePath(u"t.rtpl"_s);
    ReportItem logo;
    logo.type = ReportItemType::Picture;
    logo.name = u"logo"_s;
    logo.rect = QRectF(0, 0, 20, 5);
    t.bands << band(ReportBandType::MasterData, 10, {textItem(u"x"_s)});
    const QString what = fault.section(u' ', 0, 0), value = fault.section(u' ', 1);
    if (what == u"page"_s) {
        t.page.size = u"custom"_s;
        t.page.customSize = QSizeF(value.toDouble(), 297);
    } else if (what == u"margin"_s) {
        t.page.margins = QMarginsF(value.toDouble(), 10, value.toDouble(), 10);
    } else if (what == u"band"_s) {
        t.bands[0].height = value.toDouble();
    } else if (what == u"background"_s) {
        t.page.background = u"none.png"_s;
    } else {
        logo.picture = value + u".png"_s;
        if (value == u"text"_s)
            writeBytes(dir.filePath(u"text.png"_s), "not a picture");
        else if (value == u"fifo"_s)
            QVERIFY(makeFifo(dir.filePath(u"fifo.png"_s)));
        t.bands[0].items << logo;
    }
    Report r;
    r.setTemplate(t);
    const QString message = errorOf([&] { r.prepare(); });
    QVERIFY2(message.contains(named), qPrintable(message));
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
