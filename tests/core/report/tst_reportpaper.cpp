// The shipped templates on paper: each filled with the widest values an
// office meets (13-digit amounts and totals, 10-digit codes, 30-letter first
// and last names, long job titles) and with sample data, written to PDF and
// read back by pdfminer (tests/data/report/glyphs_outside.py): no glyph may
// stand outside its cell or its clip, and no text may overflow its box.

#include "bank/paylist.h"
#include "insurance/coverletter.h"
#include "insurance/insurancefilereport.h"
#include "pdftools.h"
#include "pythonrun.h"
#include "report/report.h"
#include "testfolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kWideAmount = 1234567890123.0; // three rows total 3,703,703,670,369

QString letters(int n)
{
    const QString abc = u"ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهي"_s;
    QString out;
    for (int i = 0; i < n; ++i)
        out += (i % 7 == 6) ? QChar(u' ') : abc.at(i % abc.size());
    return out;
}

// The widest value of a field, by its name and alias; `sample` tells a number
// from a text where the model has a row.
QVariant widest(const ReportField &f, const QVariant &sample)
{
    const QString n = f.name.toLower(), a = f.alias;
    static const QStringList small{
        u"dsw_dd"_s,    u"dsw_yy"_s,          u"dsw_mm"_s,     u"dsw_prate"_s,  u"male"_s,
        u"female"_s,    u"dsk_yy"_s,          u"dsk_mm"_s,     u"dsk_num"_s,    u"dsk_tdd"_s,
        u"dsk_rate"_s,  u"dsk_prate"_s,       u"male_num"_s,   u"female_num"_s, u"ezafesaat"_s,
        u"norakhasi"_s, u"mande_morakhasi"_s, u"dsk_listno"_s, u"dsk_disc"_s};
    static const QStringList codes{u"dsw_idno"_s, u"id_no"_s,  u"per_natcod"_s, u"melli_code"_s,
                                   u"dsw_id1"_s,  u"emp_no"_s, u"dsw_id"_s,     u"dsk_id"_s};
    if (codes.contains(n))
        return u"0103918272"_s;
    if (small.contains(n))
        return sample.isValid() ? sample : QVariant(31.0);
    if (sample.typeId() == QMetaType::Double || sample.typeId() == QMetaType::LongLong || n == u"amt"_s)
        return kWideAmount;
    if (n == u"yy"_s)
        return u"1403"_s;
    if (n == u"mm"_s || n == u"dsk_mm"_s)
        return u"ارديبهشت"_s;
    if (n.contains(u"date"_s))
        return u"1403/12/29"_s;
    if (n == u"acc_no"_s || n == u"bank_acc"_s)
        return u"IR123456789012345678901234"_s;
    if (n == u"kart_no"_s || n == u"bank_kart"_s)
        return u"6037991234567890"_s;
    if (n.contains(u"ocp"_s))
        return letters(f.name == u"DSW_OCP"_s ? 30 : 50);
    if (n == u"addres"_s)
        return letters(100);
    if (n == u"site_name"_s || n == u"name"_s || n == u"dsk_name"_s)
        return letters(40);
    if (n == u"sex"_s || n == u"nat"_s || n == u"deduction_title"_s)
        return sample.isValid() ? sample : QVariant(u"مرد"_s);
    if (a.contains(u"نام"_s) || n.contains(u"name"_s) || n == u"farm"_s || n == u"id_place"_s || n == u"father"_s)
        return letters(30);
    if (sample.isValid() && sample.typeId() != QMetaType::QString)
        return sample;
    return u"0103918272"_s; // codes: insurance, identity and national numbers, personnel numbers
}

// A dataset of the model's fields with `rows` rows of the widest values.
std::shared_ptr<MemoryDataset> widened(const ReportDataset &model, int rows)
{
    auto out = std::make_shared<MemoryDataset>(model.name(), model.fields());
    for (int r = 0; r < rows; ++r) {
        QVariantList values;
        for (int f = 0; f < model.fields().size(); ++f)
            values << widest(model.fields().at(f), model.rowCount() > 0 ? model.value(0, f) : QVariant());
        out->appendRow(std::move(values));
    }
    return out;
}

std::shared_ptr<MemoryDataset> payListModel()
{
    QList<ReportField> fields;
    QVariantList sample;
    for (const PayField &f : PayList::fields()) {
        fields.append({f.name, f.alias});
        sample << (f.kind == PayField::Text ? QVariant(QString()) : QVariant(0.0));
    }
    auto ds = std::make_shared<MemoryDataset>(u"frxDBDataset1"_s, fields);
    ds->appendRow(sample);
    return ds;
}

std::shared_ptr<MemoryDataset> bankModel()
{
    QList<ReportField> fields;
    for (const QString &name : {u"emp_no"_s, u"f_name"_s, u"l_name"_s, u"father"_s, u"id_no"_s, u"melli_code"_s,
                                u"amt"_s, u"acc_no"_s, u"kart_no"_s, u"site_name"_s, u"farm"_s})
        fields.append({name, name});
    const QList<QString> aliases{u"شماره پرسنلي"_s,   u"نام"_s,        u"نام خانوادگي"_s, u"نام پدر"_s,
                                 u"شماره شناسنامه"_s, u"کد ملي"_s,     u"مبلغ"_s,         u"حساب"_s,
                                 u"شماره کارت"_s,     u"نام کارگاه"_s, u"نام کارفرما"_s};
    for (int i = 0; i < fields.size(); ++i)
        fields[i].alias = aliases.at(i);
    return std::make_shared<MemoryDataset>(u"frxDBDataset1"_s, fields);
}

QString glyphReport(const PdfGlyphCheck &check, const Report &r)
{
    QString out = check.describe();
    for (const ReportOverflow &o : r.overflows().mid(0, 5))
        out += u"\n"_s + o.message();
    return out;
}

} // namespace

class TestReportPaper : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shippedTemplates_data();
    void shippedTemplates();
    void helperSeesACutNumber();

private:
    QTemporaryDir m_dir;
};

void TestReportPaper::initTestCase()
{
    const PythonRun run = runPython(u"bimefile/make_pairs.py"_s, {m_dir.path()});
    QVERIFY2(run.status == 0, run.err.constData());
}

void TestReportPaper::shippedTemplates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("rows");
    for (const QString &name : {u"paylist1"_s, u"fish"_s, u"bank"_s, u"bime_letter"_s, u"bime_from_dbf"_s}) {
        QTest::newRow(qPrintable(name + u" widest"_s)) << name << true << 3;
        // Enough rows for a second page: page sums, and totals on the last page of rows.
        QTest::newRow(qPrintable(name + u" widest, pages"_s)) << name << true << 60;
    }
    QTest::newRow("bime_letter sample") << u"bime_letter"_s << false << 1;
    QTest::newRow("bime_from_dbf sample") << u"bime_from_dbf"_s << false << 0;
}

void TestReportPaper::shippedTemplates()
{
    QFETCH(QString, name);
    QFETCH(bool, wide);
    QFETCH(int, rows);
    const QString reports = TestFolder::builtProgramFolder() + u"/reports"_s;
    std::unique_ptr<Report> r;
    if (name == u"bime_from_dbf"_s) {
        r = insurance_file_report(reports, m_dir.filePath(u"clean/DSKWOR00.DBF"_s),
                                  m_dir.filePath(u"clean/DSKKAR00.DBF"_s));
        if (wide) {
            const auto models = r->datasets();
            r->setDataset(widened(*models.at(0), rows));
            r->setDataset(widened(*models.at(1), 1));
        }
    } else {
        r = std::make_unique<Report>();
        r->loadTemplate(Report::templatePath(reports, name));
        if (name == u"bime_letter"_s)
            r->setDataset(wide ? widened(*cover_letter_sample(), 1) : cover_letter_sample());
        else if (name == u"bank"_s)
            r->setDataset(widened(*bankModel(), rows));
        else
            r->setDataset(widened(*payListModel(), rows));
    }
    const QString pdf = m_dir.filePath(name + QString::number(rows) + (wide ? u"w.pdf"_s : u".pdf"_s));
    r->exportPdf(pdf);
    const PdfGlyphCheck check = pdfGlyphsOutside(pdf);
    QVERIFY2(check.ran, "pdfminer did not read the PDF");
    QVERIFY(check.glyphs > 100);
    QVERIFY2(check.outside.isEmpty() && r->overflows().isEmpty(), qPrintable(glyphReport(check, *r)));
    // The text of a 13-digit amount is there whole.
    if (wide && name != u"bime_letter"_s)
        QVERIFY(pdfText(pdf).contains(u"1,234,567,890,123"_s));
}

// The helper itself: a number clipped to a box too small for it is seen, though
// the PDF's text still holds it whole.
void TestReportPaper::helperSeesACutNumber()
{
    const QString pdf = TestFolder::testData(u"report/clipped_number.pdf"_s);
    QVERIFY(pdfText(pdf).contains(u"2,769,371,984"_s));
    const PdfGlyphCheck check = pdfGlyphsOutside(pdf);
    QVERIFY(check.ran);
    QVERIFY2(!check.outside.isEmpty(), qPrintable(check.describe()));
    QCOMPARE(check.outside.first().kind, u"clip"_s);
}

QTEST_MAIN(TestReportPaper)
#include "tst_reportpaper.moc"
