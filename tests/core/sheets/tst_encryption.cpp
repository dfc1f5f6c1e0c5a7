// Open passwords: a wrong or missing password is told apart from a damaged
// file and from an encryption we cannot read; the XOR obfuscation's key, verifier and
// array against published values; Excel's default password.
#include "sheets/compoundfile.h"
#include "sheets/crypto_ooxml.h"
#include "sheets/crypto_xls.h"
#include "sheets/sheeterrors.h"
#include "sheets/workbookreader.h"

#include <QTest>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace {

// PAYROLL_TEST_DATA has to be a string literal set by the build, because it is joined to the rest
// of the path at compile time.
QString fixture(const QString &name) { return QStringLiteral(PAYROLL_TEST_DATA "/sheets/encrypted/") + name; }

// An empty result means that the workbook opened. Only AppError and what derives from it is turned
// into text; any other exception reaches the test.
QString openError(const QString &path, const QString &password)
{
    try {
        (void)openWorkbook(path, password);
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}

// Takes any callable, so that an exception from a constructor can be caught in the same way as one
// from a call.
template <typename F>
QString errorOf(F f)
{
    try {
        f();
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}

// Version and type numbers are stored little-endian, so the headers below can be put together from
// these pieces on any host.
QByteArray le16(uint16_t v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<uint16_t>(v, b.data());
    return b;
}

} // namespace

class TestEncryption : public QObject {
    Q_OBJECT

private slots:
    void wrongPasswordIsItsOwnError_data();
    void wrongPasswordIsItsOwnError();
    void typedPasswordFallsBackToTheDefault();
    void xorDerivation();
    void unsupportedAndDamagedHeaders_data();
    void unsupportedAndDamagedHeaders();
    void packageSizeIsChecked();
};

void TestEncryption::wrongPasswordIsItsOwnError_data()
{
    QTest::addColumn<QString>("file");
    // Both file formats are covered, with several ciphers; a row for each file makes a failure
    // name the file.
    for (const char *name : {"cryptoapi128.xls", "cryptoapi40.xls", "xor.xls", "lo_rc4.xls", "agile.xlsx", "standard.xlsx"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestEncryption::wrongPasswordIsItsOwnError()
{
    QFETCH(QString, file);
    const QString wrong = sheeterrors::wrongPassword().message();
    QCOMPARE(openError(fixture(file), u"not-the-password"_s), wrong);
    QCOMPARE(openError(fixture(file), QString()), wrong);  // missing: the default password fails too
    // If both errors had the same text, the comparisons above could not show that a wrong password
    // is told apart from damage.
    QVERIFY(wrong != sheeterrors::damaged(QString()).message());
    // Callers tell it apart by its type, never by its text.
    QVERIFY_THROWS_EXCEPTION(sheeterrors::WrongPassword, (void)openWorkbook(fixture(file), QString()));
}

void TestEncryption::typedPasswordFallsBackToTheDefault()
{
    // A file with only a modify password opens in Excel without a question;
    // whatever the user typed, the built-in password still opens it.
    for (const char *name : {"velvet.xls", "agile_velvet.xlsx"}) {
        QVERIFY2(openError(fixture(QString::fromLatin1(name)), u"anything"_s).isEmpty(), name);
        QVERIFY2(openError(fixture(QString::fromLatin1(name)), QString()).isEmpty(), name);
    }
    // An empty password is not tried as such; the built-in one takes its place. A typed password
    // comes first and the built-in one after it, so a file that needs the typed one is not held up
    // by the default.
    QCOMPARE(passwordsToTry(QString()), QStringList{u"VelvetSweatshop"_s});
    QCOMPARE(passwordsToTry(u"رمز"_s), (QStringList{u"رمز"_s, u"VelvetSweatshop"_s}));
}

// Fixed values catch a change that encoding and decoding with the same code would hide. In the
// conversion to bytes below, U+0600 has a zero low byte and gives 06, while U+0641 gives 41.
void TestEncryption::xorDerivation()
{
    // The published values for the password "abc", and for no password.
    QCOMPARE(XlsDecryptor::xorKey("abc"), uint16_t(0x514A));
    QCOMPARE(XlsDecryptor::xorVerifier("abc"), uint16_t(0xCC1A));
    const auto abc = XlsDecryptor::xorArray("abc");
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(abc.data()), 16).toHex(),
             QByteArray("accca4abd6bac3bad6a32b45d37929bb").replace(' ', ""));
    // An empty password still fills all 16 bytes of the array, from fixed padding and the key.
    const auto none = XlsDecryptor::xorArray("");
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(none.data()), 16).toHex(), QByteArray("eeffffeaffffe60200fa3c00fe3c0000"));
    // Characters beyond one byte keep their low byte, or the high one when the low is zero.
    QCOMPARE(XlsDecryptor::xorPassword(u"a\u0600\u0641"_s), QByteArray("a\x06\x41"));
    // Of the 18 characters 15 are kept, the longest password this method uses.
    QCOMPARE(XlsDecryptor::xorPassword(u"0123456789abcdefgh"_s).size(), 15);
}

// Unsupported means that the header is understood but names a scheme the reader does not handle;
// the other rows claim a known scheme and then break its rules. Headers of workbook packages start
// with two version numbers, those of xls files with an encryption type.
void TestEncryption::unsupportedAndDamagedHeaders_data()
{
    QTest::addColumn<bool>("xls");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("unsupported");
    QTest::newRow("extensible encryption 3.3") << false << (le16(3) + le16(3) + QByteArray(8, '\0')) << true;
    QTest::newRow("unknown version 9.9") << false << (le16(9) + le16(9) + QByteArray(8, '\0')) << true;
    // There is key data but no password entry, so no password could ever open the file; this
    // counts as unsupported and not as damaged.
    QTest::newRow("agile, certificate only")
        << false
        << (le16(4) + le16(4) + QByteArray(4, '\0')
            + "<encryption><keyData saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" "
              "cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"SHA512\" "
              "saltValue=\"AAAAAAAAAAAAAAAAAAAAAA==\"/></encryption>")
        << true;
    // 4000000000 still fits an unsigned 32-bit number. Without a limit, trying one password would
    // mean that many rounds of hashing.
    QTest::newRow("agile, spin count beyond the limit")
        << false
        << (le16(4) + le16(4) + QByteArray(4, '\0')
            + "<encryption><keyData saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" "
              "cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"SHA512\" "
              "saltValue=\"AAAAAAAAAAAAAAAAAAAAAA==\"/><keyEncryptors><keyEncryptor><encryptedKey "
              "spinCount=\"4000000000\" saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" "
              "cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"SHA512\" "
              "saltValue=\"AAAAAAAAAAAAAAAAAAAAAA==\"/></keyEncryptor></keyEncryptors></encryption>")
        << false;
    QTest::newRow("agile, not XML") << false << (le16(4) + le16(4) + QByteArray(4, '\0') + "<encryption") << false;
    QTest::newRow("standard, cut short") << false << (le16(3) + le16(2) + QByteArray::fromHex("24000000") + QByteArray(20, '\0')) << false;
    QTest::newRow("xls, RC4 version 5.5") << true << (le16(1) + le16(5) + le16(5)) << true;
    QTest::newRow("xls, unknown type 7") << true << le16(7) << true;
    // RC4 version 1.1 needs 48 bytes of salt and verifier after the version; here there are 10.
    QTest::newRow("xls, RC4 cut short") << true << (le16(1) + le16(1) + le16(1) + QByteArray(10, '\0')) << false;
    // The declared header size is 65535 bytes, with 40 bytes left in the record.
    QTest::newRow("xls, CryptoAPI header beyond the record") << true
        << (le16(1) + le16(4) + le16(2) + QByteArray(4, '\0') + QByteArray::fromHex("ffff0000") + QByteArray(40, '\0')) << false;
}

void TestEncryption::unsupportedAndDamagedHeaders()
{
    QFETCH(bool, xls);
    QFETCH(QByteArray, header);
    QFETCH(bool, unsupported);
    // The constructors read the header, so making the object is the whole test and no password is
    // involved.
    const QString message = xls ? errorOf([&] { XlsDecryptor d(header); })
                                : errorOf([&] { OoxmlDecryptor d(header); });
    if (unsupported)
        QCOMPARE(message, sheeterrors::unsupportedEncryption().message());
    else
        QVERIFY2(message.startsWith(sheeterrors::damaged(QString()).message()), qPrintable(message));
}

void TestEncryption::packageSizeIsChecked()
{
    // A declared package size beyond the cipher text is damage, not a reason to allocate.
    const QByteArray info = QByteArray(le16(3) + le16(2) + QByteArray::fromHex("24000000") + QByteArray::fromHex("20000000")
                                       + QByteArray::fromHex("24000000 00000000 0e660000 04800000 80000000 18000000 00000000 00000000")
                                       + QByteArray::fromHex("10000000") + QByteArray(16 + 16, 'x') + QByteArray::fromHex("14000000")
                                       + QByteArray(32, 'y'));
    const OoxmlDecryptor decryptor(info);
    QVERIFY(!decryptor.isAgile());
    // A password that does not fit gives no key here; it is not reported by an exception.
    QVERIFY(!decryptor.keyFor(u"x"_s));
    // The first 8 bytes are the little-endian size of the plain package. This is the largest
    // signed 64-bit number, so adding even one to it would overflow, and just 32 bytes of cipher
    // text follow.
    QByteArray package = QByteArray::fromHex("ffffffffffffff7f") + QByteArray(32, 'z');
    QVERIFY(errorOf([&] { (void)decryptor.decrypt(QByteArray(16, 'k'), package); })
                .startsWith(sheeterrors::damaged(QString()).message()));
    package = QByteArray::fromHex("1000000000000000") + QByteArray(32, 'z');
    // A size of 16 with 32 bytes of cipher text is allowed, as the cipher works in whole blocks,
    // and the result is cut to the declared size. The key is made up, so only the length can be
    // checked.
    QCOMPARE(decryptor.decrypt(QByteArray(16, 'k'), package).size(), 16);
}

QTEST_GUILESS_MAIN(TestEncryption)
#include "tst_encryption.moc"
