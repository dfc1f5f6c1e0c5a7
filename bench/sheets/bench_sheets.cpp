// Reads every cell of a payroll sheet into text, the way the tasks read it
// (column letters parsed once, cells by row and column), or makes a bare pass
// over the same .xlsx (unzip and XML tokens with no handling). Prints: mode, seconds, peak memory in MB.
//
//   bench_sheets read FILE     (password from PAYROLL_EXCEL_PASSWORD;
//                               BENCH_PARSE_ONLY=1 stops after the sheet is parsed)
//   bench_sheets bare FILE

#include "base/apperror.h"
#include "sheets/workbookreader.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <expat.h>
#include <sys/resource.h>
#include <vector>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QString columnLetters(int i)
{
    return i < 26 ? QString(QChar(u'A' + i)) : QString(QChar(u'A' + (i - 26) / 26)) + QChar(u'A' + i % 26);
}

long long readAll(const QString &path)
{
    const auto book = openWorkbook(path, qEnvironmentVariable("PAYROLL_EXCEL_PASSWORD"));
    book->selectSheet(1);
    if (qEnvironmentVariableIsSet("BENCH_PARSE_ONLY"))
        return book->lastRow();
    long long characters = 0;
    const int rows = book->lastRow();
    const int columns = std::min(book->lastColumn(), 701);
    // A task parses the letters of its mapped columns once and reads each
    // cell by row and column.
    std::vector<int> parsed;
    for (int c = 0; c <= columns; ++c) {
        int row = 0, column = 0;
        parseA1(columnLetters(c) + u'1', row, column);
        parsed.push_back(column);
    }
    for (int r = 1; r <= rows; ++r) {
        for (const int c : parsed)
            characters += cellText(book->cell(r, c)).size();
    }
    return characters;
}

long long bareEntry(zip_t *archive, const char *name)
{
    zip_file_t *file = zip_fopen(archive, name, 0);
    if (!file)
        return 0;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    long long total = 0;
    for (;;) {
        void *buffer = XML_GetBuffer(parser, 1 << 16);
        const zip_int64_t n = zip_fread(file, buffer, 1 << 16);
        if (n < 0 || XML_ParseBuffer(parser, int(n), n == 0) != XML_STATUS_OK)
            break;
        total += n;
        if (n == 0)
            break;
    }
    XML_ParserFree(parser);
    zip_fclose(file);
    return total;
}

long long bare(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = f.readAll();
    zip_error_t error;
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive)
        return 0;
    const long long total = bareEntry(archive, "xl/workbook.xml") + bareEntry(archive, "xl/styles.xml") +
                            bareEntry(archive, "xl/sharedStrings.xml") + bareEntry(archive, "xl/worksheets/sheet1.xml");
    zip_discard(archive);
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_sheets read|bare FILE\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    QElapsedTimer timer;
    timer.start();
    long long amount = 0;
    try {
        amount = mode == u"bare"_s ? bare(path) : readAll(path);
    } catch (const AppError &e) {
        // A refused workbook still reports what the refusal cost.
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        std::printf("%s-refused\t%.3f\t%.1f\t0\n", argv[1], double(timer.nsecsElapsed()) / 1e9, peakMegabytes());
        return 1;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%s\t%.3f\t%.1f\t%lld\n", argv[1], seconds, peakMegabytes(), amount);
    return 0;
}
