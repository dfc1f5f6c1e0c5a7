/*
 * Recognises a compound file and opens its workbook according to the streams it holds. An
 * encrypted package is decrypted into .xlsx bytes, a Workbook stream is handed to the .xls reader,
 * and other contents end in an error.
 */
#include "sheets/compoundfile.h"

#include "sheets/cfb_file.h"
#include "sheets/crypto_ooxml.h"
#include "sheets/sheeterrors.h"
#include "sheets/xls_reader.h"

using namespace Qt::Literals::StringLiterals;

bool isCompoundFile(const QByteArray &bytes)
{
    return CfbFile::hasSignature(bytes);
}

CompoundWorkbook openCompoundWorkbook(const QByteArray &bytes, const QString &password)
{
    const CfbFile file(bytes);
    CompoundWorkbook result;
    if (file.hasStream(u"EncryptionInfo"_s) && file.hasStream(u"EncryptedPackage"_s)) {
        const OoxmlDecryptor decryptor(file.stream(u"EncryptionInfo"_s));
        std::optional<QByteArray> key;
        // Stops at the first password that yields a key; the key stays unset when none does, which
        // is reported as a wrong password.
        for (const QString &tried : passwordsToTry(password)) {
            if ((key = decryptor.keyFor(tried)))
                break;
        }
        if (!key)
            throw sheeterrors::wrongPassword();
        result.xlsxPackage = decryptor.decrypt(*key, file.stream(u"EncryptedPackage"_s));
        return result;
    }
    if (file.hasStream(u"Workbook"_s)) {
        result.xls = openXlsStream(file.streamInPlace(u"Workbook"_s), password, bytes);
        return result;
    }
    // Only "Book" is an Excel 95 workbook; anything else (a Word document, a
    // bare compound file) is not a workbook either.
    throw sheeterrors::notAWorkbook(QString());
}
