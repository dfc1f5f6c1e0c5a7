// payroll-cli export-dbf: any dBase table as a workbook, through the dataset export.

#include "base/apperror.h"
#include "cliinput.h"
#include "command.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "dbase/dbfdataset.h"
#include "dbase/dbftable.h"
#include "insurance/insuranceexport.h"
#include "sheets/datasetexport.h"
#include "sheets/sheetwriter.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

int exportDbf(CliContext &context)
{
    QStringList &args = context.args;
    const QString out = takeOption(args, u"--out"_s);
    const QString titles = takeOption(args, u"--titles"_s);
    const QString decode = takeOption(args, u"--decode"_s);
    const QString passwordFile = takeOption(args, u"--password-file"_s);
    if (args.size() != 1 || out.isEmpty())
        throw AppError(u"فايل dBase و فايل اکسل بايد داده شوند (export-dbf FILE.dbf --out FILE.xlsx)"_s);
    if (!titles.isEmpty() && titles != u"insurance")
        throw AppError(u"مقدار --titles فقط insurance مي تواند باشد : "_s + quotedValue(titles));
    const QFileInfo source(args.first());
    const QString password = passwordFile.isEmpty() ? QString() : workbookPassword(passwordFile);

    DbfTable table;
    table.open(source.absolutePath(), source.fileName(), true);
    DbfDataSet data(table);
    std::optional<QStringList> hdrs;
    QStringList convert;
    QString sheet = source.completeBaseName();
    if (titles == u"insurance") {
        hdrs = insuranceexport::titles();
        convert = insuranceexport::convertList();
        sheet = insuranceexport::sheetName();
    }
    if (!SheetWriter::isValidSheetName(sheet))
        sheet = u"Sheet1"_s;
    for (const QString &field : decode.split(u',', Qt::SkipEmptyParts))
        convert << field.trimmed();

    const QFileInfo target(out);
    if (!QDir().mkpath(target.absolutePath()))
        throw AppError(u"پوشه مقصد ساخته نشد : "_s + pathForMessage(target.absolutePath()));
    // On record as soon as it is in place; a failure to record is a warning.
    const auto placed = [&](const QString &path) {
        showRecordWarning(insuranceexport::recordExport(DM(), source.absoluteFilePath(), path));
    };
    const QString written =
        ExportDataSet2XLSX(data, target.fileName(), sheet, hdrs, convert, target.absolutePath(), password, placed);
    if (written.isEmpty())
        return 1;
    printOut(written);
    return 0;
}

const CliCommandRegistration exportDbfCommand(
    {u"export-dbf"_s,
     u"export-dbf FILE.dbf --out FILE.xlsx|FILE.xls [--titles insurance] [--decode FIELD,...] [--password-file F] [--yes]"_s,
     true, exportDbf}); // the database: the export is put on record

} // namespace
