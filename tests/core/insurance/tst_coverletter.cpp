// The insurance cover letter: its one-row dataset from the header record and
// the workshop's row, and the installed template rendered to a PDF that
// poppler's tools read back, plus one page compared with a reviewed picture.

#include "base/apperror.h"
#include "data/sitestore.h"
#include "dbase/dbftable.h"
#include "insurance/coverletter.h"
#include "insurancefixture.h"
#include "pdftools.h"
#include "report/report.h"
#include "scripteddialogs.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A header record as the insurance list writes it, in a copy of the shipped template.
QString writeHeader(TestFolder &folder, const QString &dir)
{
    // The copy keeps the name dskkar00.dbf because it is opened again below by folder and file
    // name.
    const QString path = dir + u"/dskkar00.dbf"_s;
    DbfTable::copyTemplate(folder.file(u"bime/dskkar00.dbf"_s), path);
    DbfTable t;
    t.open(dir, u"dskkar00.dbf"_s);
    t.append();
    t.setField(u"DSK_ID"_s, u"1234567890"_s);
    t.setField(u"DSK_YY"_s, u"03"_s);
    t.setField(u"DSK_MM"_s, u"01"_s);
    // The header says 4 people, while the tests pass 2 men and 1 woman separately, so counts taken
    // from this field by mistake would be noticed.
    t.setNumber(u"DSK_NUM"_s, 4);
    t.setNumber(u"DSK_TMASH"_s, 5000000);
    // This and the next two amounts are the parts of the letter's grand total: 350,000 + 1,000,000
    // + 150,000 = 1,500,000. No field set here holds that sum.
    t.setNumber(u"DSK_TBIME"_s, 350000);
    t.setNumber(u"DSK_TKOSO"_s, 1000000);
    t.setNumber(u"DSK_BIC"_s, 150000);
    // The record is posted and the table finished before the path goes back, since the callers
    // hand it on to be read as a file.
    t.post();
    t.finish();
    return path;
}

SiteRow site()
{
    SiteRow s;
    s.site_name = u"کارگاه 'نمونه'"_s; // printed as stored, apostrophes and all
    s.farm = u"شرکت آزمون"_s;
    s.bime_shobe = u"7"_s;
    s.shobe_name = u"شعبه هفت"_s;
    return s;
}

// Extracted PDF text need not keep the template's word spacing, so positions are matched without
// spaces. Only the plain space U+0020 goes; other invisible characters stay and would have to be
// in the expected fragment.
QString withoutSpaces(QString s)
{
    return s.remove(u' ');
}

// The share of pixels that differ clearly between two pictures of one size.
double differingShare(const QImage &a, const QImage &b)
{
    // Both pictures must have the same size and 32-bit pixels: b is read with a's width and
    // height, and every scan line is taken as QRgb values.
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // The distance of two pixels is their largest single channel difference, not a sum.
            // (200,200,200) against (100,190,200) gives 100 and counts; a difference of exactly 96
            // does not. Faint edge smoothing is passed over this way.
            const int d = qMax(qAbs(qRed(la[x]) - qRed(lb[x])),
                               qMax(qAbs(qGreen(la[x]) - qGreen(lb[x])), qAbs(qBlue(la[x]) - qBlue(lb[x]))));
            if (d > 96)
                ++differing;
        }
    }
    // The product is taken in double, so a large picture cannot overflow int.
    return double(differing) / (double(a.width()) * a.height());
}

} // namespace

class TestCoverLetter : public QObject {
    Q_OBJECT

private slots:
    void datasetFromHeaderAndSite();
    void letterPdf();
    void failedRunAfterSuccessPrintsNothing();
    void goldenPage();
};

void TestCoverLetter::datasetFromHeaderAndSite()
{
    TestFolder folder(false);
    QTemporaryDir dir;
    // The last two arguments come back as the counts of men and women, 2 and 1; different numbers
    // make a swap visible.
    const auto ds = cover_letter_dataset(writeHeader(folder, dir.path()), site(), 2, 1);
    QCOMPARE(ds->name(), u"frxDBDataset1"_s);
    QCOMPARE(ds->rowCount(), 1);
    auto value = [&ds](const QString &alias) { return ds->value(0, ds->fieldIndex(alias)); };
    QCOMPARE(value(u"کد کارگاه"_s).toString(), u"1234567890"_s);
    QCOMPARE(value(u"نام کارگاه"_s).toString(), u"کارگاه 'نمونه'"_s);
    // The header stores the year as the text "03", but the dataset gives a number, so the letter
    // prints 3 without the zero.
    QCOMPARE(value(u"سال"_s).toDouble(), 3.0); // "03"
    // Month "01" is turned into its name, the first Jalali month.
    QCOMPARE(value(u"ماه"_s).toString(), u"فروردین"_s);
    QCOMPARE(value(u"تعداد مرد"_s).toDouble(), 2.0);
    QCOMPARE(value(u"تعداد زن"_s).toDouble(), 1.0);
    // This alias is spelled with the Arabic yeh, unlike the Persian one in the month name above.
    // Retyping it on another keyboard layout gives a different string.
    QCOMPARE(value(u"بيمه سهم کارفرما"_s).toDouble(), 1000000.0);
    QCOMPARE(ds->fields().size(), 14);
}

void TestCoverLetter::letterPdf()
{
    TestFolder folder(false);
    QTemporaryDir dir;
    Report r;
    r.loadTemplate(folder.file(u"reports/bime_letter.rtpl"_s));
    r.setDataset(cover_letter_dataset(writeHeader(folder, dir.path()), site(), 2, 1));
    // The PDF lies in the temporary folder, which is deleted with dir at the end of the test.
    const QString pdf = dir.filePath(u"letter.pdf"_s);
    r.exportPdf(pdf);

    const QMap<QString, QString> info = pdfInfo(pdf);
    // A key that pdfInfo did not find reads as an empty string, so it fails here too.
    QCOMPARE(info.value(u"Pages"_s), u"1"_s);
    QVERIFY2(info.value(u"Page size"_s).contains(u"(A4)"_s), qPrintable(info.value(u"Page size"_s)));
    const QStringList fonts = pdfFonts(pdf);
    // The loop below would pass on an empty list, so that case is ruled out first.
    QVERIFY2(!fonts.isEmpty(), "no font");
    // Each line must show a Tahoma font with the Identity-H encoding, followed by "yes" in the
    // column for embedding.
    for (const QString &font : fonts)
        QVERIFY2(QRegularExpression(u"Tahoma.*Identity-H\\s+yes"_s).match(font).hasMatch(), qPrintable(font));

    const QString text = pdfText(pdf);
    for (const QString &expected : {u"کارگاه 'نمونه'"_s, u"شعبه هفت"_s, u"فروردین"_s, u"5,000,000"_s, u"350,000"_s,
                                    u"1,000,000"_s, u"150,000"_s, u"1,500,000"_s, u"مهر و امضاء کارفرما"_s})
        QVERIFY2(text.contains(expected), qPrintable(expected));

    // Each line at its distance from the top of the band (10 mm margin + 5 mm), within 1 mm.
    const QList<std::pair<double, QString>> expectedLines{
        {21.5, u"شعبههفت"_s},
        {32.2, u"باسلام"_s},
        {42.8, u"بهپيوست1حلقهديسک"_s},
        {53.5, u"بهشمارهکارگاه1234567890مربوطبهماهفروردینسال3بهتعداد2نفر"_s},
        {64.1, u"مردو1نفرزن"_s},
        {74.0, u"5,000,000ريالبه"_s},
        {83.1, u"شرحزير"_s},
        {96.0, u"2-حقبيمهسهمکارفرما1,000,000ريال"_s},
        {108.9, u"3-حقبيمهسهمکارکنان350,000ريال"_s},
        {121.7, u"بيمهبيکاري150,000ريال"_s},
        {130.2, u"جمعکلحقبيمهبابيمهبيکاري1,500,000ريال"_s},
        {141.8, u"خواهشمند"_s},
        {167.9, u"مهروامضاءکارفرما"_s},
        {181.6, u"ماده97قانون"_s},
        {189.9, u"1-هرکس"_s},
        {222.3, u"2-طبقتبصره"_s},
    };
    const QList<PdfLine> lines = pdfLines(pdf);
    for (const auto &[distance, fragment] : expectedLines) {
        bool found = false;
        for (const PdfLine &line : lines) {
            if (qAbs(line.topMm - (15.0 + distance)) <= 1.0 && withoutSpaces(line.text).contains(fragment))
                found = true;
        }
        QVERIFY2(found, qPrintable(u"%1 mm: %2"_s.arg(distance).arg(fragment)));
    }
}

void TestCoverLetter::failedRunAfterSuccessPrintsNothing()
{
    TestFolder folder;
    folder.connect();
    addTestWorkshop(folder.dm());
    ScriptedDialogs dialogs;
    QTemporaryDir dest;
    InsuranceList list(folder.dm());
    // The first run has to succeed; otherwise the refusal at the end would not show that an
    // earlier result is dropped.
    QVERIFY(list.generate(testSettings(dest.path())));
    const auto ds = cover_letter_dataset(folder.dm(), list, u"2"_s);
    QCOMPARE(ds->value(0, ds->fieldIndex(u"ماه"_s)).toString(), u"آذر"_s);
    QCOMPARE(ds->value(0, ds->fieldIndex(u"تعداد زن"_s)).toDouble(), 2.0);

    InsuranceSettings bad = testSettings(dest.path());
    // Only the workbook path differs from the settings of the first run.
    bad.excel_file = dest.filePath(u"gone.xlsx"_s);
    QVERIFY(!list.generate(bad));
    // The same list object still went through a good run, yet after the failed one it must give no
    // letter with the old figures.
    QVERIFY_THROWS_EXCEPTION(AppError, cover_letter_dataset(folder.dm(), list, u"2"_s));
}

// The sample row on the installed letter, at 75 dpi, against a picture made
// once and looked at: Persian letters joined, lines right to left.
void TestCoverLetter::goldenPage()
{
    TestFolder folder(false);
    Report r;
    r.loadTemplate(folder.file(u"reports/bime_letter.rtpl"_s));
    r.setDataset(cover_letter_sample());
    r.prepare();
    // RGB32 on both sides is what lets differingShare read the scan lines as QRgb.
    const QImage page = r.pageImage(0, 75).convertToFormat(QImage::Format_RGB32);
    const QString golden = TestFolder::testData(u"report/bime_letter_sample.png"_s);
    // With the variable set, even to nothing, the picture is overwritten and then compared with
    // itself, so the test passes. The new picture has to be looked at by eye.
    if (qEnvironmentVariableIsSet("PAYROLL_WRITE_GOLDEN"))
        QVERIFY(page.save(golden));
    const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
    // Sizes are compared before any pixel is read. A missing picture loads as a null image and
    // stops here.
    QCOMPARE(page.size(), expected.size());
    const double share = differingShare(page, expected);
    // An A4 page at 75 dpi has about 620 x 877 pixels, so roughly 1,090 of them may differ.
    QVERIFY2(share < 0.002, qPrintable(u"%1% of the pixels differ"_s.arg(share * 100)));
}

// Laying out text with fonts and painting pages needs a GUI application, not just a core one.
QTEST_MAIN(TestCoverLetter)
#include "tst_coverletter.moc"
