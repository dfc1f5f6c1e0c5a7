// The installation's settings: the checks of each one, and payroll-cli
// settings over the same core through the real binary.

#include "base/apperror.h"
#include "clirun.h"
#include "data/programsettings.h"
#include "data/sitestore.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The built-in release key's 32 bytes, and the same key as the update stores it.
const QString keyHex = u"e626fd0bdbf4ff1a28df2512651e433b5dfee8aed347d04b22a958444f7a3c7e"_s;
// The one form in which a key is kept; every accepted spelling below has to end up as exactly this
// text.
const QString keyStored = u"MCowBQYDK2VwAyEA5ib9C9v0/xoo3yUSZR5DO13+6K7TR9BLIqlYRE96PH4="_s;
} // namespace

// Each test works in its own TestFolder, so a setting stored by one is never the starting point of
// another.
class TestProgramSettings : public QObject {
    Q_OBJECT

private slots:
    void normalise_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored"); // empty with accepted false: refused
        QTest::addColumn<bool>("accepted");
        // Blanks around the address are dropped, but one inside it, as in the "url space" row, is
        // refused.
        QTest::newRow("url https") << u"update_url"_s << u" https://up.example.ir/ "_s << u"https://up.example.ir/"_s
                                   << true;
        // A host without a scheme is given https. An address that names http is refused and not
        // quietly raised to https.
        QTest::newRow("url bare host") << u"update_url"_s << u"up.example.ir"_s << u"https://up.example.ir"_s << true;
        QTest::newRow("url empty") << u"update_url"_s << u""_s << u""_s << true;
        QTest::newRow("url http") << u"update_url"_s << u"http://up.example.ir"_s << QString() << false;
        QTest::newRow("url ftp") << u"update_url"_s << u"ftp://up.example.ir"_s << QString() << false;
        QTest::newRow("url space") << u"update_url"_s << u"https://up example.ir"_s << QString() << false;
        QTest::newRow("key hex") << u"update_public_key"_s << keyHex << keyStored << true;
        // The same 32 bytes in base64, without the lead-in that the stored form has.
        QTest::newRow("key raw base64") << u"update_public_key"_s
                                        << QString::fromLatin1(QByteArray::fromHex(keyHex.toLatin1()).toBase64())
                                        << keyStored << true;
        QTest::newRow("key as the update reads it") << u"update_public_key"_s << keyStored << keyStored << true;
        QTest::newRow("key pem") << u"update_public_key"_s
                                 << u"-----BEGIN PUBLIC KEY-----\n"_s + keyStored + u"\n-----END PUBLIC KEY-----\n"_s
                                 << keyStored << true;
        QTest::newRow("key empty") << u"update_public_key"_s << u""_s << u""_s << true;
        // Two hex digits make a byte, so 62 digits are 31 bytes, one short of a key.
        QTest::newRow("key 31 bytes") << u"update_public_key"_s << keyHex.left(62) << QString() << false;
        QTest::newRow("key not base64") << u"update_public_key"_s << u"not a key!"_s << QString() << false;
        QTest::newRow("flag on") << u"show_tip"_s << u"1"_s << u"1"_s << true;
        // Words are stored as digits, so no becomes 0; the digit 2 is neither on nor off and is
        // refused.
        QTest::newRow("flag no") << u"show_tip"_s << u"no"_s << u"0"_s << true;
        QTest::newRow("flag other") << u"show_tip"_s << u"2"_s << QString() << false;
        // Workshop 1 exists in a new folder and 9 does not, which is all that separates this row
        // from the next.
        QTest::newRow("site") << u"last_site"_s << u" 1 "_s << u"1"_s << true;
        QTest::newRow("site missing") << u"last_site"_s << u"9"_s << QString() << false;
        // The parameter exists, but it is a counter the program keeps and not a setting to be
        // edited.
        QTest::newRow("counter") << u"run_num"_s << u"5"_s << QString() << false;
        QTest::newRow("unknown") << u"no_such"_s << u"x"_s << QString() << false;
    }
    void normalise()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        QFETCH(bool, accepted);
        TestFolder folder;
        folder.connect();
        QString problem;
        // The value is passed in and out: on success it is overwritten with the form to store,
        // which is why it is compared with stored afterwards. A refusal returns false and puts the
        // reason in problem.
        QCOMPARE(ProgramSettings::normalise(folder.dm(), name, value, &problem), accepted);
        if (accepted) {
            QCOMPARE(value, stored);
            QVERIFY(problem.isEmpty());
        } else {
            QVERIFY(!problem.isEmpty());
            // set makes the same check but throws, so a caller that skips normalise cannot store a
            // refused value.
            QVERIFY_THROWS_EXCEPTION(AppError, ProgramSettings::set(folder.dm(), name, value));
        }
    }

    // The settings dialog's save: one refused value stores none of the others.
    void setAllOrNone()
    {
        TestFolder folder;
        folder.connect();
        TDM &dm = folder.dm();
        const QString before = ProgramSettings::value(dm, u"update_url"_s);
        // The first pair is good and would be stored if taken alone. The second is refused, and
        // the old address must still be there afterwards.
        QVERIFY_THROWS_EXCEPTION(AppError, ProgramSettings::setAll(dm, {{u"update_url"_s, u"up.example.ir"_s},
                                                                        {u"update_url"_s, u"ftp://up.example.ir"_s}}));
        QCOMPARE(ProgramSettings::value(dm, u"update_url"_s), before);
        // A list without a refused value is stored whole, each value in its corrected form.
        ProgramSettings::setAll(dm, {{u"update_url"_s, u"up.example.ir"_s}, {u"show_tip"_s, u"0"_s}});
        QCOMPARE(ProgramSettings::value(dm, u"update_url"_s), u"https://up.example.ir"_s);
        QVERIFY(!ProgramSettings::flag(dm, u"show_tip"_s));
    }

    // A database from before these settings: reading gives the defaults, setting adds the row.
    void missingRows()
    {
        TestFolder folder;
        folder.connect();
        TDM &dm = folder.dm();
        TDM::run(dm.common1(), u"delete from parameter where var_name in ('show_tip', 'last_site')"_s);
        // With its row gone the tip flag reads as on, while the remembered workshop reads as
        // empty.
        QVERIFY(ProgramSettings::flag(dm, u"show_tip"_s));
        QCOMPARE(last_used_sites(dm), QString());
        // Typed with a Persian digit and read back as a plain 1, from a row that had just been
        // deleted.
        remember_used_sites(dm, u"۱"_s);
        QCOMPARE(last_used_sites(dm), u"1"_s);
        // A remembered workshop deleted since is forgotten.
        SiteRow two;
        two.site_name = u"دو"_s;
        // The new workshop's code comes from add, so the test does not depend on which codes are
        // taken.
        const qint64 code = SiteStore(dm).add(two);
        remember_used_sites(dm, QString::number(code));
        SiteStore(dm).remove(code);
        // The code was remembered while the workshop existed, so the check against existing
        // workshops has to be made on reading too.
        QCOMPARE(last_used_sites(dm), QString());
    }

    void commandLine()
    {
        TestFolder folder;
        // The folder is not connected here; the arguments shared by every call point the program
        // to it.
        const QStringList at{u"--program-folder"_s, folder.path(), u"settings"_s};
        CliRun r = runCli(at + QStringList{u"set"_s, u"update_url"_s, u"up.example.ir"_s});
        QCOMPARE(r.status, 0);
        // A successful set prints the name and the value as stored, so the user sees that https
        // was added.
        QCOMPARE(r.out.trimmed(), u"update_url\thttps://up.example.ir"_s);
        r = runCli(at + QStringList{u"set"_s, u"update_public_key"_s, keyHex});
        QCOMPARE(r.status, 0);
        r = runCli(at + QStringList{u"set"_s, u"update_url"_s, u"http://up.example.ir"_s});
        // Refusal shows in the exit status and on the error stream, where the message says which
        // scheme is wanted.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(u"https://"_s), qPrintable(r.err));
        r = runCli(at + QStringList{u"list"_s});
        QCOMPARE(r.status, 0);
        const QStringList lines = r.out.trimmed().split(u'\n');
        QCOMPARE(lines.first(), u"name\tvalue\teditable\tdescription"_s);
        // Still the address from the first call: the refused http one has not replaced it.
        QVERIFY(lines.contains(u"update_url\thttps://up.example.ir\tyes\tنشاني سايت بروز رساني اينترنتي"_s));
        // Given as hex above, listed in the stored form.
        QVERIFY(r.out.contains(u"update_public_key\t"_s + keyStored + u'\t'));
        // The counter is listed although set would refuse it.
        QVERIFY(r.out.contains(u"run_num\t"_s));
    }
};

QTEST_MAIN(TestProgramSettings)
#include "tst_programsettings.moc"
