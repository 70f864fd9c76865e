/*
 * Tests a settings store that keeps text values in one INI file, addressed by application, section
 * and key. Backslashes and forward slashes inside these names nest levels, so an application and
 * section split at different points reach the same node. Names match without regard to case, and
 * the spelling stored first is the one kept. Each test gets a fresh TestEnvironment from init and
 * drops it in cleanup, and readFromDiskCopy reads values back through a copy of the file so they
 * come from disk. The batch and reader types are held to the same rules as SaveSetting and
 * GetSetting, and errors come back as numbers through errorOf: 5 for unusable names, 75 when the
 * file cannot be created.
 */
#include "platform/settings/SettingsStore.h"

#include "platform/AppPaths.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/FileRewrites.h"
#include "tests/support/ProgramPath.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Raised.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <functional>
#include <memory>

using platform::GetSetting;
using platform::SaveSetting;
using testsupport::errorOf;

namespace {

// Gives an empty array when the file cannot be opened, so a contains check on it is simply false.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    // Held through a pointer so that init can build a new environment and cleanup can destroy it
    // around every test function.
    std::unique_ptr<testsupport::TestEnvironment> env;

    // Reads through a path the process has never opened, so the value must come from the bytes
    // on disk and not from anything QSettings keeps in memory.
    QString readFromDiskCopy(const QString &app, const QString &section, const QString &key)
    {
        // A new name on every call (copy-1.ini, copy-2.ini, and so on) because QFile::copy does
        // not overwrite an existing file, and because the store must never have opened the path
        // before.
        const QString copy = env->path(QStringLiteral("copy-%1.ini").arg(++copies));
        QFile::copy(platform::settingsFile(), copy);
        const QString original = platform::settingsFile();
        // The store points at the copy only for this one read and is pointed back straight after,
        // so later saves in the same test still go to the real file.
        platform::setSettingsFile(copy);
        const QString value = GetSetting(app, section, key, QStringLiteral("<absent>"));
        platform::setSettingsFile(original);
        return value;
    }
    // Not reset by init, so the numbering carries on through every test run by this fixture
    // object.
    int copies = 0;

private slots:
    void init() { env = std::make_unique<testsupport::TestEnvironment>(); }
    void cleanup() { env.reset(); }

    // Every row must come back as exactly the same text. These include values with commas,
    // backslashes, = and ;, quotes, a leading @, # and %, a line break, non-ASCII text, and text
    // that looks like a truth value or a number.
    void valuesRoundTripExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "ovdb21.mdb";
        QTest::newRow("empty text") << "";
        QTest::newRow("one blank (empty bookmark)") << " ";
        QTest::newRow("leading and trailing blanks") << "  padded  ";
        QTest::newRow("commas") << "Ann,Bob, Carol";
        QTest::newRow("backslash path") << "C:\\Orvane Pro\\Dll\\ovdb21.mdb";
        // In the source "C:\\" is C, a colon and one backslash.
        QTest::newRow("unset net path sentinel") << "C:\\";
        QTest::newRow("equals and semicolon") << "a=b;c=d";
        QTest::newRow("double quotes") << "\"quoted\" and \"";
        QTest::newRow("at sign first") << "@Variant(x)";
        QTest::newRow("hash and percent") << "#1# 100%20";
        QTest::newRow("non-ASCII") << QStringLiteral("£3.50 – Zoë 日本");
        QTest::newRow("line break") << "line one\r\nline two";
        QTest::newRow("truth word") << "True";
        QTest::newRow("number text") << "40000";
    }

    // Each value is checked twice. The first read is through the process that saved it, and the
    // second is through a fresh copy of the file, so a value kept correctly only in memory fails
    // the second check.
    void valuesRoundTripExactly()
    {
        QFETCH(QString, value);
        SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"), QStringLiteral("Value"), value);
        QCOMPARE(GetSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"), QStringLiteral("Value"),
                     QStringLiteral("<absent>")),
            value);
        QCOMPARE(readFromDiskCopy(
                     QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"), QStringLiteral("Value")),
            value);
    }

    // Only UseHooks under Quenlaris\Orvane\P, section Settings, is stored. Each row asks for
    // something beside it: another application, section or key, or an empty name.
    void absentValueGivesTheDefault_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty store") << "Quenlaris\\OVReports"
                                     << "Settings"
                                     << "DBFilePath";
        QTest::newRow("missing key in existing section") << "Quenlaris\\Orvane\\P"
                                                         << "Settings"
                                                         << "PingPeriod";
        QTest::newRow("missing section") << "Quenlaris\\Orvane\\P"
                                         << "OVPrint"
                                         << "UseHooks";
        QTest::newRow("missing application") << "PatronStore\\2.0"
                                             << "Settings"
                                             << "UseHooks";
        // Joined, these three names form the path Quenlaris\Orvane\P\Settings, which is a section
        // holding UseHooks rather than a value. Asking for it as a value still gives the default.
        QTest::newRow("key name is a section") << "Quenlaris\\Orvane"
                                               << "P"
                                               << "Settings";
        QTest::newRow("empty key") << "Quenlaris\\Orvane\\P"
                                   << "Settings"
                                   << "";
        // Reading with an empty application gives the default quietly, while SaveSetting refuses
        // the same name with error 5 (see saveErrors).
        QTest::newRow("empty application") << ""
                                           << "Settings"
                                           << "UseHooks";
    }

    void absentValueGivesTheDefault()
    {
        QFETCH(QString, app);
        QFETCH(QString, section);
        QFETCH(QString, key);
        SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"), QStringLiteral("UseHooks"),
            QStringLiteral("True"));
        QCOMPARE(GetSetting(app, section, key, QStringLiteral("fallback")), QStringLiteral("fallback"));
    }

    // A stored empty text counts as a value, so the default "R-" is not returned. A missing key
    // and an empty value read differently.
    void storedEmptyTextWinsOverTheDefault()
    {
        SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("OVPrint"), QStringLiteral("ReceiptPrefix"),
            QString());
        QCOMPARE(GetSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("OVPrint"),
                     QStringLiteral("ReceiptPrefix"), QStringLiteral("R-")),
            QString());
    }

    // Each row saves under one split of application and section and reads under another. Both
    // splits join to the same node, Quenlaris\Install\OV.
    void backslashesNestApplicationAndSection_data()
    {
        QTest::addColumn<QString>("saveApp");
        QTest::addColumn<QString>("saveSection");
        QTest::addColumn<QString>("readApp");
        QTest::addColumn<QString>("readSection");
        QTest::newRow("installer form, read by the live update") << "Quenlaris\\Install"
                                                                 << "OV"
                                                                 << "Quenlaris"
                                                                 << "Install\\OV";
        QTest::newRow("live update form, read by the installer") << "Quenlaris"
                                                                 << "Install\\OV"
                                                                 << "Quenlaris\\Install"
                                                                 << "OV";
        // A forward slash separates levels just as a backslash does.
        QTest::newRow("forward slashes") << "Quenlaris/Install"
                                         << "OV"
                                         << "Quenlaris"
                                         << "Install\\OV";
        // A separator at the start of the section adds no empty level, so the joined node is still
        // Quenlaris\Install\OV.
        QTest::newRow("leading separator joined in") << "Quenlaris"
                                                     << "\\Install\\OV"
                                                     << "Quenlaris\\Install"
                                                     << "OV";
    }

    void backslashesNestApplicationAndSection()
    {
        QFETCH(QString, saveApp);
        QFETCH(QString, saveSection);
        QFETCH(QString, readApp);
        QFETCH(QString, readSection);
        SaveSetting(saveApp, saveSection, QStringLiteral("P"), QStringLiteral("/opt/orvane"));
        QCOMPARE(GetSetting(readApp, readSection, QStringLiteral("P")), QStringLiteral("/opt/orvane"));
        // Exactly one value is found under the other split, so the save created no second node.
        const auto all = platform::GetAllSettings(readApp, readSection);
        QCOMPARE(all.size(), 1);
    }

    void namesMatchWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("all lower") << "quenlaris\\orvane\\p"
                                   << "settings"
                                   << "usehooks";
        QTest::newRow("all upper") << "QUENLARIS\\ORVANE\\P"
                                   << "SETTINGS"
                                   << "USEHOOKS";
        // Mixed case, and a split at another point, still reach the stored node: QUENLARIS plus
        // orvane\p\Settings.
        QTest::newRow("split elsewhere") << "QUENLARIS"
                                         << "orvane\\p\\Settings"
                                         << "UseHooks";
    }

    void namesMatchWithoutRegardToCase()
    {
        QFETCH(QString, app);
        QFETCH(QString, section);
        QFETCH(QString, key);
        SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"), QStringLiteral("UseHooks"),
            QStringLiteral("True"));

        QCOMPARE(GetSetting(app, section, key, QStringLiteral("False")), QStringLiteral("True"));

        // A save under another spelling changes the stored value; it adds no second node.
        SaveSetting(app, section, key, QStringLiteral("False"));
        QCOMPARE(
            GetSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"), QStringLiteral("UseHooks")),
            QStringLiteral("False"));
        const auto all = platform::GetAllSettings(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"));
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().first, QStringLiteral("UseHooks"));
        // The file still holds only the first spelling of the names, so the later save wrote
        // through the stored spelling.
        const QByteArray bytes = fileBytes(platform::settingsFile());
        QVERIFY(!bytes.contains("QUENLARIS") && !bytes.contains("quenlaris"));
        QVERIFY(!bytes.contains("USEHOOKS") && !bytes.contains("usehooks"));
    }

    void exactSpellingIsPreferredOverAnotherCase()
    {
        // When two keys differ only in case, a read spelled exactly like one of them gets that
        // one's value. Matching without regard to case applies only when there is no exact
        // spelling.
        SaveSetting(QStringLiteral("App"), QStringLiteral("Section"), QStringLiteral("Key"), QStringLiteral("first"));
        {
            // Two spellings side by side can only come from outside (a hand-edited file).
            QSettings raw(platform::settingsFile(), QSettings::IniFormat);
            // The QSettings object is destroyed at the closing brace, which writes its change to
            // the file before GetSetting reads it.
            raw.setValue(QStringLiteral("App/Section/KEY"), QStringLiteral("second"));
        }
        QCOMPARE(GetSetting(QStringLiteral("App"), QStringLiteral("Section"), QStringLiteral("KEY")),
            QStringLiteral("second"));
        QCOMPARE(GetSetting(QStringLiteral("App"), QStringLiteral("Section"), QStringLiteral("Key")),
            QStringLiteral("first"));
    }

    void eachSaveIsOnDiskAndKeepsOtherProgramsValues()
    {
        SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"), QStringLiteral("UseHooks"),
            QStringLiteral("True"));
        // The save is in the file as soon as SaveSetting returns.
        QVERIFY(fileBytes(platform::settingsFile()).contains("UseHooks=True"));

        // The reports program writes its own value meanwhile (another process, so straight into
        // the file); the console's next save must not write over it.
        QFile file(platform::settingsFile());
        QVERIFY(file.open(QIODevice::Append));
        file.write("\n[Quenlaris]\nOVReports\\Settings\\DBFilePath=/data/ovrpt.mdb\n");
        file.close();
        QTest::qWait(20);

        // For the outside value to survive, this save must take in what is now on disk. Both that
        // value and the earlier UseHooks are then read back through fresh copies.
        SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"), QStringLiteral("PingPeriod"),
            QStringLiteral("5"));
        QCOMPARE(readFromDiskCopy(
                     QStringLiteral("Quenlaris\\OVReports"), QStringLiteral("Settings"), QStringLiteral("DBFilePath")),
            QStringLiteral("/data/ovrpt.mdb"));
        QCOMPARE(readFromDiskCopy(
                     QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"), QStringLiteral("UseHooks")),
            QStringLiteral("True"));
    }

    // Error 5 is for a name that is empty, or made only of separators as in the "only separators"
    // row. Error 75 is for when the store's file cannot be created.
    void saveErrors_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("unwritableFile");
        QTest::addColumn<int>("error");
        QTest::newRow("empty application") << ""
                                           << "Settings"
                                           << "UseHooks" << false << 5;
        QTest::newRow("empty section") << "Quenlaris"
                                       << ""
                                       << "UseHooks" << false << 5;
        QTest::newRow("empty key") << "Quenlaris"
                                   << "Settings"
                                   << "" << false << 5;
        QTest::newRow("only separators") << "\\"
                                         << "/"
                                         << "UseHooks" << false << 5;
        QTest::newRow("settings folder cannot exist") << "Quenlaris"
                                                      << "Settings"
                                                      << "UseHooks" << true << 75;
    }

    void saveErrors()
    {
        QFETCH(QString, app);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(bool, unwritableFile);
        QFETCH(int, error);
        if (unwritableFile) {
            // A plain file where the settings folder should be: no one can create the store.
            QFile blocker(env->path(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            platform::setSettingsFile(env->path(QStringLiteral("blocker/program-settings.ini")));
        }
        QCOMPARE(errorOf([&] { SaveSetting(app, section, key, QStringLiteral("x")); }), error);
    }

    // Deleting matches names without regard to case, just as reading does. Deleting a section also
    // removes the sections nested under it and leaves its siblings alone.
    void deleteRemovesAValueOrAWholeSection()
    {
        const QString app = QStringLiteral("Quenlaris\\Install");
        SaveSetting(app, QStringLiteral("OVMemDB"), QStringLiteral("Name"), QStringLiteral("Members"));
        SaveSetting(app, QStringLiteral("OVMemDB"), QStringLiteral("Path"), QStringLiteral("ovmemdb"));
        SaveSetting(app, QStringLiteral("OVMemDB\\Sub"), QStringLiteral("Key"), QStringLiteral("k"));
        SaveSetting(app, QStringLiteral("OVLogViewer"), QStringLiteral("Name"), QStringLiteral("Logs"));

        // Every name is spelled differently from the save. Only Name is removed and Path remains.
        platform::DeleteSetting(
            QStringLiteral("QUENLARIS\\install"), QStringLiteral("ovmemdb"), QStringLiteral("NAME"));
        QCOMPARE(GetSetting(app, QStringLiteral("OVMemDB"), QStringLiteral("Name"), QStringLiteral("-")),
            QStringLiteral("-"));
        QCOMPARE(GetSetting(app, QStringLiteral("OVMemDB"), QStringLiteral("Path")), QStringLiteral("ovmemdb"));

        // With no key, the whole section goes, including OVMemDB\Sub beneath it.
        platform::DeleteSetting(app, QStringLiteral("OVMemDB"));
        QCOMPARE(GetSetting(app, QStringLiteral("OVMemDB"), QStringLiteral("Path"), QStringLiteral("-")),
            QStringLiteral("-"));
        QCOMPARE(GetSetting(app, QStringLiteral("OVMemDB\\Sub"), QStringLiteral("Key"), QStringLiteral("-")),
            QStringLiteral("-"));
        QCOMPARE(GetSetting(app, QStringLiteral("OVLogViewer"), QStringLiteral("Name")), QStringLiteral("Logs"));

        // Nothing left to delete is quiet; a blank name would mean the whole store and is refused.
        platform::DeleteSetting(app, QStringLiteral("OVMemDB"), QStringLiteral("Name"));
        platform::DeleteSetting(QStringLiteral("Nobody"), QStringLiteral("Nothing"));
        // An empty application, or one made only of separators, is refused with 5. OVLogViewer is
        // checked afterwards to show that nothing was deleted.
        QCOMPARE(errorOf([] { platform::DeleteSetting(QString(), QStringLiteral("OVMemDB")); }), 5);
        QCOMPARE(errorOf([] { platform::DeleteSetting(QStringLiteral("\\"), QStringLiteral("/")); }), 5);
        QCOMPARE(GetSetting(app, QStringLiteral("OVLogViewer"), QStringLiteral("Name")), QStringLiteral("Logs"));
    }

    void getAllSettingsListsOneSectionsValues()
    {
        const QString app = QStringLiteral("PatronStore\\2.0");
        SaveSetting(app, QStringLiteral("Settings"), QStringLiteral("MainTop"), QStringLiteral("105"));
        SaveSetting(app, QStringLiteral("Settings"), QStringLiteral("DBPath"), QStringLiteral("a, b"));
        SaveSetting(app, QStringLiteral("Settings\\Inner"), QStringLiteral("Deep"), QStringLiteral("x"));

        // Names match without regard to case. Only the section's own values are listed, so Deep
        // under Settings\Inner is not. DBPath comes first although MainTop was saved first.
        const auto all = platform::GetAllSettings(QStringLiteral("patronstore\\2.0"), QStringLiteral("SETTINGS"));
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0), std::make_pair(QStringLiteral("DBPath"), QStringLiteral("a, b")));
        QCOMPARE(all.at(1), std::make_pair(QStringLiteral("MainTop"), QStringLiteral("105")));
        // A missing section gives an empty list, not an error.
        QVERIFY(platform::GetAllSettings(app, QStringLiteral("Missing")).isEmpty());
    }

    // A batch takes many values and puts them on disk with one rewrite of the file, by the same
    // rules as SaveSetting (stored spellings, nesting); nothing reaches the file before.
    void aBatchWritesEveryValueWithOneRewrite()
    {
        const QString console = QStringLiteral("Quenlaris\\Orvane\\P");
        SaveSetting(console, QStringLiteral("Settings"), QStringLiteral("UseHooks"), QStringLiteral("False"));
        SaveSetting(QStringLiteral("Quenlaris\\OVReports"), QStringLiteral("Settings"), QStringLiteral("DBFilePath"),
            QStringLiteral("/data/ovrpt.mdb"));

        // Counts rewrites of the settings file from this point on.
        testsupport::FileRewrites rewrites(platform::settingsFile());
        QVERIFY(rewrites.isWatching());
        platform::SettingsBatch batch;
        // Spelled in other cases; the commit below must write through the existing UseHooks rather
        // than add a new key beside it.
        batch.save(QStringLiteral("QUENLARIS\\orvane\\p"), QStringLiteral("settings"), QStringLiteral("usehooks"),
            QStringLiteral("True"));
        batch.save(console, QStringLiteral("Position"), QStringLiteral("OV_FormTop"), QStringLiteral("1000"));
        batch.save(QStringLiteral("Quenlaris"), QStringLiteral("Orvane\\LiveUpdate"), QStringLiteral("Reg"),
            QStringLiteral("a=b, c"));
        // A later save of the same key replaces the earlier one in the batch, so the file ends
        // with 1200, not 1000.
        batch.save(console, QStringLiteral("Position"), QStringLiteral("OV_FormTop"), QStringLiteral("1200"));
        // Until commit, the disk still holds False and the file has not been rewritten.
        QCOMPARE(
            readFromDiskCopy(console, QStringLiteral("Settings"), QStringLiteral("UseHooks")), QStringLiteral("False"));
        QCOMPARE(rewrites.count(), 0);

        // All the values go out in one rewrite, after which the batch is empty.
        batch.commit();
        QCOMPARE(rewrites.count(), 1);
        QVERIFY(batch.isEmpty());
        QCOMPARE(
            readFromDiskCopy(console, QStringLiteral("Settings"), QStringLiteral("UseHooks")), QStringLiteral("True"));
        QCOMPARE(readFromDiskCopy(console, QStringLiteral("Position"), QStringLiteral("OV_FormTop")),
            QStringLiteral("1200"));
        QCOMPARE(
            readFromDiskCopy(QStringLiteral("Quenlaris\\Orvane"), QStringLiteral("LiveUpdate"), QStringLiteral("Reg")),
            QStringLiteral("a=b, c"));
        // A value the batch never touched survives the rewrite.
        QCOMPARE(readFromDiskCopy(
                     QStringLiteral("Quenlaris\\OVReports"), QStringLiteral("Settings"), QStringLiteral("DBFilePath")),
            QStringLiteral("/data/ovrpt.mdb"));
        // Written under the stored spelling, not beside it.
        const auto all = platform::GetAllSettings(console, QStringLiteral("Settings"));
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.at(0).first, QStringLiteral("UseHooks"));

        // Nothing to write leaves the file alone; so does a batch dropped uncommitted.
        batch.commit();
        {
            // Destroyed without a commit, so its value is thrown away. The rewrite count stays at
            // 1 and UseHooks stays True.
            platform::SettingsBatch dropped;
            dropped.save(console, QStringLiteral("Settings"), QStringLiteral("UseHooks"), QStringLiteral("False"));
        }
        QCOMPARE(rewrites.count(), 1);
        QCOMPARE(GetSetting(console, QStringLiteral("Settings"), QStringLiteral("UseHooks")), QStringLiteral("True"));
    }

    void aBatchRaisesAsSaveSettingDoes()
    {
        platform::SettingsBatch batch;
        batch.save(
            QStringLiteral("Quenlaris"), QStringLiteral("Settings"), QStringLiteral("Kept"), QStringLiteral("1"));
        // An empty name is refused when the value is taken; what was taken before still goes.
        QCOMPARE(errorOf([&] { batch.save(QString(), QStringLiteral("Settings"), QStringLiteral("Key"), {}); }), 5);
        // A name made only of separators is refused at save time, just like an empty name or an
        // empty key.
        QCOMPARE(errorOf([&] { batch.save(QStringLiteral("\\"), QStringLiteral("/"), QStringLiteral("Key"), {}); }), 5);
        QCOMPARE(errorOf([&] { batch.save(QStringLiteral("Quenlaris"), QStringLiteral("Settings"), {}, {}); }), 5);
        // Kept was taken before the refused saves, so the commit still writes it.
        batch.commit();
        QCOMPARE(GetSetting(QStringLiteral("Quenlaris"), QStringLiteral("Settings"), QStringLiteral("Kept")),
            QStringLiteral("1"));

        // A file that cannot be written fails at the commit.
        QFile blocker(env->path(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The same blocking file as in saveErrors. The save into the batch is accepted, and error
        // 75 comes only at the commit.
        platform::setSettingsFile(env->path(QStringLiteral("blocker/program-settings.ini")));
        batch.save(QStringLiteral("Quenlaris"), QStringLiteral("Settings"), QStringLiteral("Key"), QStringLiteral("x"));
        QCOMPARE(errorOf([&] { batch.commit(); }), 75);
    }

    // A reader reads the file once and then answers as GetSetting would.
    void aReaderReadsAsGetSettingDoes()
    {
        const QString app = QStringLiteral("Quenlaris\\Orvane\\P");
        SaveSetting(app, QStringLiteral("OVPrint"), QStringLiteral("ReceiptPrefix"), QString());
        SaveSetting(app, QStringLiteral("OVPrint"), QStringLiteral("Template"), QStringLiteral("bill.xls"));

        // Built after both saves, so it sees both values. Reading through it changes nothing, so
        // it can be const.
        const platform::SettingsReader reader;
        // Mixed case and another split of application and section still find Template.
        QCOMPARE(reader.value(QStringLiteral("quenlaris\\ORVANE"), QStringLiteral("p\\ovprint"),
                     QStringLiteral("TEMPLATE"), QStringLiteral("-")),
            QStringLiteral("bill.xls"));
        // A stored empty text is returned rather than the default, as GetSetting does.
        QCOMPARE(reader.value(app, QStringLiteral("OVPrint"), QStringLiteral("ReceiptPrefix"), QStringLiteral("-")),
            QString());
        QCOMPARE(reader.value(app, QStringLiteral("OVPrint"), QStringLiteral("Missing"), QStringLiteral("-")),
            QStringLiteral("-"));
        QCOMPARE(reader.value(app, QStringLiteral("Nowhere"), QStringLiteral("Template"), QStringLiteral("-")),
            QStringLiteral("-"));
        // An empty application gives the default instead of an error.
        QCOMPARE(reader.value(QString(), QStringLiteral("OVPrint"), QStringLiteral("Template"), QStringLiteral("-")),
            QStringLiteral("-"));
        // A miss leaves the reader where it was: the next value is found as before.
        QCOMPARE(reader.value(app, QStringLiteral("OVPrint"), QStringLiteral("Template")), QStringLiteral("bill.xls"));
    }

    // The one machine value with a meaning here: where the system information tool is.
    void machineValueOfTheSystemInformationTool_data()
    {
        // installed lists the program names set up for the row. found names the program whose path
        // must come back, or is empty when nothing should be found.
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found"); // program, or "" when nothing is found

        const QString msinfo = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
        // Only value PATH under key SOFTWARE\Microsoft\Shared Tools\MSINFO has an answer. When
        // both programs exist, hardinfo wins, whatever order they are listed in.
        QTest::newRow("hardinfo") << QStringList { "hardinfo" } << msinfo << "PATH"
                                  << "hardinfo";
        QTest::newRow("the system monitor") << QStringList { "gnome-system-monitor" } << msinfo << "PATH"
                                            << "gnome-system-monitor";
        QTest::newRow("hardinfo before the system monitor")
            << QStringList { "gnome-system-monitor", "hardinfo" } << msinfo << "PATH"
            << "hardinfo";
        QTest::newRow("names in another case")
            << QStringList { "hardinfo" } << "software\\microsoft\\shared tools\\msinfo"
            << "path"
            << "hardinfo";
        QTest::newRow("neither installed") << QStringList { "top" } << msinfo << "PATH"
                                           << "";
        // The right key but another value name, so nothing is found even though hardinfo is
        // installed.
        QTest::newRow("another value") << QStringList { "hardinfo" } << msinfo << "MSINFO"
                                       << "";
        QTest::newRow("another key") << QStringList { "hardinfo" } << "SOFTWARE\\Microsoft\\Shared Tools Location"
                                     << "MSINFO"
                                     << "";
    }

    void machineValueOfTheSystemInformationTool()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, found);
        testsupport::ProgramPath programs(installed);
        QString value = QStringLiteral("unchanged");
        // Returns true only when a tool was found. On false, value keeps its old text,
        // "unchanged", so the caller's own default stands.
        QCOMPARE(platform::readMachineValue(key, name, value), !found.isEmpty());
        QCOMPARE(value, found.isEmpty() ? QStringLiteral("unchanged") : programs.path(found));
    }

    // A file of the name that is no program is not the tool.
    void machineValueSkipsAFileThatIsNoProgram()
    {
        testsupport::ProgramPath programs({ QStringLiteral("gnome-system-monitor") });
        // hardinfo exists only as a plain file, so it is passed over for gnome-system-monitor even
        // though hardinfo would otherwise come first.
        programs.addPlainFile(QStringLiteral("hardinfo"));
        QString value;
        QVERIFY(platform::readMachineValue(
            QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"), value));
        QCOMPARE(value, programs.path(QStringLiteral("gnome-system-monitor")));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
