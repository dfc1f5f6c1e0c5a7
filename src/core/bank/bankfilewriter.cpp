#include "bank/bankfilewriter.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"
#include "data/messages.h"
#include "data/stagedoutput.h"
#include "data/tdm.h"
#include "persian/txtfile.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr qsizetype kLineEstimate = 210; // the longest records are 200 characters and a line end
}

BankFileWriter::BankFileWriter(TDM &dm) : m_dm(dm) {}

bool BankFileWriter::write(const BankFormat &format, const BankFileInput &in, const QString &chosenPath,
                           bool *seriesFailed)
{
    const BankCheck check = format.check(in);
    if (seriesFailed)
        *seriesFailed = check.focusSeries;
    if (!check.message.isEmpty()) {
        ShowInformation(check.message);
        return false;
    }
    BankText text;
    if (!format.writesFile())
        text.result.reserve(qsizetype(in.list.cnt + 2) * kLineEstimate);
    format.layout(in, text);
    if (!text.problems.isEmpty()) {
        ShowInformation(BankText::problemsMessage(text.problems));
        return false;
    }
    const QString path = chooseFile(format, in, chosenPath);
    if (path.isEmpty())
        return false;
    // The last word is said once the folder is released.
    QString message;
    if (!putInPlace(format, in, text.result, path, message)) {
        if (!message.isEmpty())
            ShowInformation(message);
        return false;
    }
    writtenPath = path;
    if (format.storesSeries())
        storeSeries(in);
    QString done = u"با موفقيت خاتمه يافت"_s;
    if (const QString note = in.list.leftOutNote(); !note.isEmpty())
        done += u"\r\n"_s + note;
    ShowInformation(done);
    return true;
}

QString BankFileWriter::chooseFile(const BankFormat &format, const BankFileInput &in, const QString &chosenPath) const
{
    const QString path =
        chosenPath.isEmpty() ? dialogProvider()->saveFileName(QString(), format.proposedName(in)) : chosenPath;
    if (path.trimmed().isEmpty()) {
        ShowInformation(u"نام فايل را وارد کنيد"_s);
        return {};
    }
    if (!QFileInfo(path).fileName().contains(u'.')) {
        ShowInformation(u"!!! فايل داراي پسوند نمي باشد\r\nانجام نشد"_s);
        return {};
    }
    return QFileInfo(path).absoluteFilePath();
}

bool BankFileWriter::putInPlace(const BankFormat &format, const BankFileInput &in, const QString &text,
                                const QString &path, QString &message)
{
    const QFileInfo info(path);
    StagedOutput output(info.absolutePath());
    if (!output.existing(info.fileName()).isEmpty() &&
        MessageDialog(u"فايل وجود دارد ، آيا بازنويسي شود"_s, TMsgDlgType::mtConfirmation, mbYesNo, 0) != mrYes)
        return false;
    if (format.writesFile()) {
        format.writeFile(in, output.stagingPath(info.fileName()), workbookPassword);
    } else {
        TTxtFile file;
        file.FileName = output.stagingPath(info.fileName());
        if (format.byteOrderMark()) {
            file.CharSet = TMyCharSet::utf8_with_Bom;
            file.txtfilewrite(QString());
        }
        file.CharSet = TMyCharSet::Ansi;
        file.txtfilewrite(text);
    }
    try {
        output.commit();
    } catch (const ReplaceError &) {
        message = u"فايل قابل بازنويسي نيست ، احتمالا باز مي باشد"_s;
        return false;
    }
    return true;
}

// The series is stored as the box holds it: the office moves it on itself.
void BankFileWriter::storeSeries(const BankFileInput &in) const
{
    BankStore store(m_dm);
    std::optional<BankRow> row = store.find(in.bank.bank_id);
    if (!row)
        return;
    row->bank_file_seri = in.series.trimmed().toLongLong();
    store.update(*row);
}
