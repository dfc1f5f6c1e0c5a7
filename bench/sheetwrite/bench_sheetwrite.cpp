// Writing the insurance export's shape, 10,000 rows x 32 columns with the
// title row, through the dataset export into .xlsx or .xls; the values are
// computed as the export asks for them (as a dBase table hands them over), so
// the figure is the writer's. Prints
// "name<TAB>seconds<TAB>peakMB<TAB>bytes<TAB>cpuSeconds", the CPU time (user and
// system) of the write alone, which a busy machine disturbs less than the clock.
//
//   bench_sheetwrite xlsx|xls FOLDER [ROWS]
// write_python.py computes the same values.

#include "base/apperror.h"
#include "data/dataset.h"
#include "data/messages.h"
#include "insurance/insuranceexport.h"
#include "sheets/datasetexport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const char *const kFields[32] = {
    "DSW_ID",    "DSW_YY",    "DSW_MM",     "DSW_LISTNO", "DSW_ID1",    "DSW_FNAME", "DSW_LNAME",  "DSW_DNAME",
    "DSW_IDNO",  "DSW_IDPLC", "DSW_IDATE",  "DSW_BDATE",  "DSW_SEX",    "DSW_NAT",   "DSW_OCP",    "DSW_SDATE",
    "DSW_EDATE", "DSW_DD",    "DSW_ROOZ",   "DSW_MAH",    "DSW_MAZ",    "DSW_MASH",  "DSW_TOTL",   "DSW_BIME",
    "DSW_PRATE", "DSW_KOSO",  "PER_NATCOD", "DSW_JOB",    "DSW_BIME20", "DSW_INC",   "DSW_SPOUSE", "DSW_BIME3"};
// Column kinds: t text, d digits, i whole number, f amount.
const char kKinds[] = "tiitdtttdtddtttddiffffffiftdfifi";
const char16_t *const kWords[16] = {u"محمد",  u"علي",   u"حسين", u"رضا",   u"فاطمه",  u"زهرا", u"مريم", u"احمدي",
                                    u"کريمي", u"تهران", u"مشهد", u"کارگر", u"ايراني", u"مرد",  u"زن",   u"اصفهان"};

// The same arithmetic as write_python.py.
QVariant valueAt(qint64 r, int c)
{
    switch (kKinds[c]) {
    case 't':
        return QString::fromUtf16(kWords[(r * 7 + c * 3) % 16]) + u' ' + QString::number(r % 97);
    case 'd':
        return QString::number(1000000 + r * 13 + c);
    case 'i':
        return qint64((r * 31 + c) % 1000);
    default:
        return double((r * 7919 + c * 104729) % 100000000) / (c % 2 ? 1.0 : 100.0);
    }
}

class GeneratedDataSet : public DataSet {
public:
    explicit GeneratedDataSet(qint64 rows) : m_rows(rows) {}
    QList<DataField> fields() const override
    {
        QList<DataField> out;
        for (int c = 0; c < 32; ++c) {
            const char k = kKinds[c];
            out.append({QString::fromLatin1(kFields[c]), k == 'i'   ? DataField::Type::Integer
                                                         : k == 'f' ? DataField::Type::Float
                                                                    : DataField::Type::Text});
        }
        return out;
    }
    bool first() override { return (m_at = 0) < m_rows; }
    bool next() override { return ++m_at < m_rows; }
    QVariant value(int field) const override { return valueAt(m_at, field); }

private:
    qint64 m_rows, m_at = 0;
};

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || (args[1] != u"xlsx" && args[1] != u"xls")) {
        std::fprintf(stderr, "usage: bench_sheetwrite xlsx|xls FOLDER [ROWS]\n");
        return 2;
    }
    const qint64 rows = args.size() > 3 ? args[3].toLongLong() : 10000;
    QDir().mkpath(args[2]);
    const QString name = u"export."_s + args[1];
    QFile::remove(QDir(args[2]).filePath(name));
    GeneratedDataSet data(rows);
    const double cpuStart = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    QString path;
    try {
        path = ExportDataSet2XLSX(data, name, insuranceexport::sheetName(), insuranceexport::titles(), {}, args[2]);
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuStart;
    std::printf("ours-%s\t%.3f\t%.1f\t%lld\t%.3f\n", qPrintable(args[1]), seconds, peakMb(),
                static_cast<long long>(QFileInfo(path).size()), cpu);
    return 0;
}
