/*
 * Turns a payment list into a finished bank file, and touches the disk only after the whole
 * content has passed its checks. write runs the format's own check, then the digit checks, then
 * the layout, and each stage stops with a message before the next begins. chooseFile settles the
 * target path, and putInPlace writes a staged file, reads it back, compares it with the list and
 * commits it. Only after that commit are the path recorded, the series stored and success
 * reported.
 */
#include "bank/bankfilewriter.h"

#include "bank/accounttext.h"
#include "bank/banktext.h"
#include "bank/paymentlist.h"
#include "data/messages.h"
#include "data/stagedoutput.h"
#include "data/tdm.h"
#include "data/writeall.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr qsizetype kLineEstimate = 210; // the longest records are 200 characters and a line end
}

BankFileWriter::BankFileWriter(TDM &dm) : m_dm(dm) {}

// Each refusal returns false, and seriesFailed is set from the format's check before the first
// return, so the caller gets a definite value whatever happens later.
bool BankFileWriter::write(const BankFormat &format, const BankFileInput &given, const QString &chosenPath,
                           bool *seriesFailed)
{
    const BankCheck check = format.check(given);
    if (seriesFailed)
        *seriesFailed = check.focusSeries;
    if (!check.message.isEmpty()) {
        ShowInformation(check.message);
        return false;
    }
    // Accounts, cards and the office's codes as the file takes them: digits only.
    PaymentList list = given.list;
    // The checks work on local copies, so whatever they change reaches the file but not the
    // caller's input.
    BankRow bank = given.bank;
    QStringList refused = BankStore::checkCodes(bank, format.bankFields());
    refused += accounttext::checkPayments(list, format.writesCards());
    if (!refused.isEmpty()) {
        ShowInformation(rowProblemsMessage(
            u"فايل بانک نوشته نشد ، شماره حساب ، کارت و کدهاي بانک فقط بايد رقم باشند :"_s, refused));
        return false;
    }
    // BankFileInput holds the list by reference, so `in` must not outlive the local `list`.
    const BankFileInput in{list, bank, given.series, given.yyyymmdd};
    BankText text;
    // Two more lines than payments leave room for a header and a trailer: 10 payments reserve 12 *
    // 210 = 2520 bytes. Formats that write their own file skip this, as their layout only checks
    // values.
    if (!format.writesFile())
        text.encodeAs1256(qsizetype(in.list.cnt + 2) * kLineEstimate);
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
    // An empty message with a false result means the user declined to overwrite, so nothing more
    // is shown.
    if (!putInPlace(format, in, std::move(text.bytes), path, message)) {
        if (!message.isEmpty())
            ShowInformation(message);
        return false;
    }
    writtenPath = path;
    if (format.storesSeries())
        storeSeries(in);
    ShowInformation(successMessage(in.list, readBackLine));
    return true;
}

QString BankFileWriter::successMessage(const PaymentList &list, const QString &readBack)
{
    QString done = u"با موفقيت خاتمه يافت"_s;
    if (const QString note = list.leftOutNote(); !note.isEmpty())
        done += u"\r\n"_s + note;
    return done + u"\r\n"_s + readBack;
}

QString BankFileWriter::readBackText(qsizetype payments, qint64 total)
{
    return u"read back: %1 payments, total %2"_s.arg(payments).arg(total);
}

// Returns an absolute path, or an empty string once the reason has been shown. A proposed name
// passes the same test for a dot as a typed one.
QString BankFileWriter::chooseFile(const BankFormat &format, const BankFileInput &in, const QString &chosenPath) const
{
    QString path =
        chosenPath.isEmpty() ? dialogProvider()->saveFileName(QString(), format.proposedName(in)) : chosenPath;
    if (path.trimmed().isEmpty()) {
        ShowInformation(u"نام فايل را وارد کنيد"_s);
        return {};
    }
    // A folder given beforehand takes the bank's proposed name; a bank that
    // proposes none needs the file's own name.
    if (!chosenPath.isEmpty() && QFileInfo(path).isDir()) {
        const QString proposed = format.proposedName(in);
        if (proposed.isEmpty()) {
            ShowInformation(u"اين بانک نام پيشنهادي براي فايل ندارد ؛ نام فايل را همراه پوشه وارد کنيد"_s);
            return {};
        }
        path = QDir(path).filePath(proposed);
    }
    if (!QFileInfo(path).fileName().contains(u'.')) {
        ShowInformation(u"!!! فايل داراي پسوند نمي باشد\r\nانجام نشد"_s);
        return {};
    }
    return QFileInfo(path).absoluteFilePath();
}

bool BankFileWriter::putInPlace(const BankFormat &format, const BankFileInput &in, QByteArray bytes,
                                const QString &path, QString &message)
{
    const QFileInfo info(path);
    StagedOutput output(info.absolutePath());
    // Asked before anything is staged, so a refusal costs no writing.
    if (!output.existing(info.fileName()).isEmpty() &&
        MessageDialog(u"فايل وجود دارد ، آيا بازنويسي شود"_s, TMsgDlgType::mtConfirmation, mbYesNo, 0) != mrYes)
        return false;
    const QString staged = output.stagingPath(info.fileName());
    try {
        if (format.writesFile()) {
            format.writeFile(in, staged, workbookPassword);
        } else {
            // The mark is added here and not by the layout, so field positions are counted without
            // it.
            if (format.byteOrderMark())
                bytes.prepend("\xEF\xBB\xBF");
            if (const QString reason = writeWholeFile(staged, bytes); !reason.isEmpty())
                throw AppError(reason);
            bytes = QByteArray(); // not held while the file is read back
        }
    } catch (const AppError &e) {
        message = u"فايل "_s + pathForMessage(path) + u" نوشته نشد : "_s + output.officeNames(e.message());
        return false;
    }
    // Nothing replaces the previous file until the new one reads back as the list.
    const BankFileContents back = format.readBack(staged, in.bank, workbookPassword);
    // Comparing with in.list, the checked copy, matters because the layout was built from that
    // copy and not from the caller's list.
    if (const QStringList diff = compareWithList(back, in.list); !diff.isEmpty()) {
        message = rowProblemsMessage(
            u"فايل بانک پس از نوشتن خوانده شد و با ليست پرداخت يکي نيست ، فايل جايگزين نشد :"_s, diff);
        return false;
    }
    // Count and total come from the parsed file, so the success message reports what was written,
    // not what was intended.
    readBackLine = readBackText(back.payments.size(), back.total);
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
    // The row is fetched anew and only its series changed, so the checked copy in in.bank never
    // reaches the store. A box holding " 0012 " stores 12.
    std::optional<BankRow> row = store.find(in.bank.bank_id);
    if (!row)
        return;
    row->bank_file_seri = in.series.trimmed().toLongLong();
    store.update(*row);
}
