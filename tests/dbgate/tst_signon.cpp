/*
 * Exercises the database sign-on. Assigning a path through setDBPath checks that the file exists,
 * makes a connection object and tries the providers k351, k350 and k40. Failures are reported in a
 * message box titled after the owning deliverable. DatabaseFaults scripts the errors each open
 * raises and records which providers were tried, while TestEnvironment supplies the fake message
 * box and pointer. Each check reads the outcome back through IsConnectedOK, IsInUse and
 * DBConnection, and expects the pointer to be back at its default after every attempt.
 */
#include "dbgate/clsSignOn.h"

#include "platform/db/CreateDatabase.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using dbgate::clsSignOn;
using platform::vb::Critical;
using platform::vb::Exclamation;
namespace en = vbrt::errnum;

namespace {

// Shared tail of boxes A and B. Box texts are compared whole, so every line break must be the
// "\r\n" the sign-on writes.
const QString kMdac = QStringLiteral("Please install MDAC_TYP.EXE from a Orvane's website.");
const QString kBoxA = QStringLiteral("Microsoft.Jet.OLEDB is not installed.\r\n") + kMdac;
const QString kBoxB = QStringLiteral("Unrecognized database format\r\n") + kMdac;
const QString kInUse = QStringLiteral("The database is in use by another program.\r\n"
                                      "Please try again when that program has finished with it.");
const QString kBoxC = QStringLiteral("Couldn't find Microsoft Data Access components.\r\nPlease install MDAC_TYP v2.0");

// Provider names in the form DatabaseFaults records them, so an expected ladder compares directly
// with faults.openedProviders.
const QString k351 = QString::fromLatin1(db::ProviderJet351);
const QString k350 = QString::fromLatin1(db::ProviderJet350);
const QString k40 = QString::fromLatin1(db::ProviderJet40);

// Creates a one-row Goods table so that a successful open can be proven by counting rows; the path
// is returned so the call can be used inline.
QString makeDatabase(const QString &path)
{
    db::createNewDatabase(path,
        { QStringLiteral("CREATE TABLE Goods (Goods_ID INTEGER, Goods_Caption TEXT COLLATE NOCASE)"),
            QStringLiteral("INSERT INTO Goods VALUES (1, 'Coffee')") });
    return path;
}

using testsupport::dbpeek::OtherProgram;

} // namespace

class TestSignOn : public QObject
{
    Q_OBJECT

private slots:
    // Each row scripts what the open attempts raise, in order; after the script the file
    // opens as it really is.
    void providerLadder_data()
    {
        // script is the list of error numbers raised by successive opens, tried is the expected
        // sequence of providers, and an empty box means no message at all.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<QStringList>("tried");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("connected");

        QTest::newRow("first provider opens")
            << "database" << QList<int> {} << QStringList { k351 } << QString() << true;
        QTest::newRow("only 4.0 reads it: 3.51 and 3.50 fail with E_FAIL")
            << "database" << QList<int> { en::E_FAIL, en::E_FAIL } << QStringList { k351, k350, k40 } << QString()
            << true;
        QTest::newRow("3.51 not installed, 3.50 opens")
            << "database" << QList<int> { en::ProviderNotFound } << QStringList { k351, k350 } << QString() << true;
        QTest::newRow("three E_FAIL give box B") << "database" << QList<int> { en::E_FAIL, en::E_FAIL, en::E_FAIL }
                                                 << QStringList { k351, k350, k40 } << kBoxB << false;
        QTest::newRow("three 3706 give box A")
            << "database" << QList<int> { en::ProviderNotFound, en::ProviderNotFound, en::ProviderNotFound }
            << QStringList { k351, k350, k40 } << kBoxA << false;
        // Each error kind keeps its own count, and the next provider is the one at that count.
        // E_FAIL on k351 (count 1) moves to k350. ProviderNotFound there (its count 1) tries k350
        // again. E_FAIL (count 2) moves to k40. ProviderNotFound (count 2) stays on k40, and the
        // third ProviderNotFound gives box A.
        QTest::newRow("alternating errors count apart and retry a provider")
            << "database"
            << QList<int> { en::E_FAIL, en::ProviderNotFound, en::E_FAIL, en::ProviderNotFound, en::ProviderNotFound }
            << QStringList { k351, k350, k350, k40, k40 } << kBoxA << false;
        // Nothing is scripted here: the open of 200 bytes of text fails with all three providers
        // and ends in box B, as in the row with three E_FAIL.
        QTest::newRow("a real file that is not a database gives box B")
            << "text" << QList<int> {} << QStringList { k351, k350, k40 } << kBoxB << false;
    }

    void providerLadder()
    {
        QFETCH(QString, file);
        QFETCH(QList<int>, script);
        QFETCH(QStringList, tried);
        QFETCH(QString, box);
        QFETCH(bool, connected);

        testsupport::TestEnvironment env;
        const QString path = env.path(QStringLiteral("ovdb21.mdb"));
        if (file == QLatin1String("database")) {
            makeDatabase(path);
        } else {
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write(QByteArray(200, 'x'));
        }
        testsupport::DatabaseFaults faults;
        faults.scriptOpens(script);

        clsSignOn signOn;
        // setDBPath makes the whole attempt before it returns: the providers are already tried and
        // any box already shown when the checks below run.
        signOn.setDBPath(path);

        QCOMPARE(faults.openedProviders, tried);
        QCOMPARE(signOn.IsConnectedOK(), connected);
        if (box.isEmpty()) {
            QCOMPARE(env.messageBox.calls.size(), 0);
        } else {
            QCOMPARE(env.messageBox.calls.size(), 1);
            QCOMPARE(env.messageBox.last().text, box);
            QCOMPARE(env.messageBox.last().title, QStringLiteral("DbGate"));
            QCOMPARE(env.messageBox.last().icon(), Exclamation);
            QCOMPARE(env.messageBox.last().buttons(), platform::vb::OKOnly);
        }
        // Connected or not, the holder gets the connection object, open only on success.
        QVERIFY(signOn.DBConnection());
        QCOMPARE(signOn.DBConnection()->State(), connected ? db::adStateOpen : db::adStateClosed);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    // The counters start again at each assignment, so a failed attempt does not shorten the
    // next one.
    // Another program in the middle of writing the file holds it locked: the file is in use,
    // not of a wrong format, and the other providers would only meet the same lock. Once the
    // lock is let go, the file opens.
    void aLockedDatabaseIsInUse_data()
    {
        // owner picks the deliverable handed to the sign-on, and the box title must follow it.
        QTest::addColumn<int>("owner");
        QTest::addColumn<QString>("title");
        QTest::newRow("the data service's sign-on") << int(common::Deliverable::DbGate) << "DbGate";
        QTest::newRow("the members service's own sign-on")
            << int(common::Deliverable::PatronStore) << "Membership DB Service";
    }
    void aLockedDatabaseIsInUse()
    {
        QFETCH(int, owner);
        QFETCH(QString, title);
        testsupport::TestEnvironment env;
        const testsupport::dbpeek::ShortLockWaits shortWaits;
        const QString path = makeDatabase(env.path(QStringLiteral("memdb.mdb")));
        OtherProgram other(path);
        // The lock must be held before the sign-on tries, or the first provider would simply open
        // the file.
        QVERIFY(other.lockForWriting());
        testsupport::DatabaseFaults faults;
        clsSignOn signOn(static_cast<common::Deliverable>(owner));

        signOn.setDBPath(path);

        QVERIFY(!signOn.IsConnectedOK());
        QVERIFY(signOn.IsInUse());
        // Only k351 is tried, because an in-use failure stops the ladder instead of moving on to
        // k350 and k40.
        QCOMPARE(faults.openedProviders, QStringList { k351 });
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(env.messageBox.last().text, kInUse);
        QCOMPARE(env.messageBox.last().title, title);
        QCOMPARE(env.messageBox.last().icon(), Exclamation);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);

        // Once the lock is gone, a second assignment connects without a new box and IsInUse
        // clears, so the flag reflects only the latest attempt.
        other.letGo();
        signOn.setDBPath(path);
        QVERIFY(signOn.IsConnectedOK());
        QVERIFY(!signOn.IsInUse());
        QCOMPARE(env.messageBox.calls.size(), 1);
    }

    void countersRestartWithEveryAssignment()
    {
        testsupport::TestEnvironment env;
        const QString path = makeDatabase(env.path(QStringLiteral("ovdb21.mdb")));
        testsupport::DatabaseFaults faults;
        // Five scripted E_FAIL. The first assignment uses three and shows box B. The second starts
        // again at k351, uses the other two, and then k40 opens the real file. Had the counts
        // carried over, the second assignment would give up after its first failure.
        faults.scriptOpens({ en::E_FAIL, en::E_FAIL, en::E_FAIL, en::E_FAIL, en::E_FAIL });
        // Any number of boxes is answered, so the one-box count below comes from the sign-on and
        // not from a missing scripted answer.
        env.messageBox.answerAllWith(platform::vb::ResultOK);
        clsSignOn signOn;
        signOn.setDBPath(path);
        QVERIFY(!signOn.IsConnectedOK());
        signOn.setDBPath(path);
        QVERIFY(signOn.IsConnectedOK());
        QCOMPARE(faults.openedProviders, (QStringList { k351, k350, k40, k351, k350, k40 }));
        QCOMPARE(env.messageBox.calls.size(), 1);
    }

    void otherErrorIsReportedWithPlaceAndStep()
    {
        testsupport::TestEnvironment env;
        const QString path = makeDatabase(env.path(QStringLiteral("ovdb21.mdb")));
        testsupport::DatabaseFaults faults;
        // FileNotFound is not one of the errors the ladder handles, so the first failure goes to
        // the general report and no further provider is tried.
        faults.scriptOpens({ en::FileNotFound });
        clsSignOn signOn;
        signOn.setDBPath(path);
        QVERIFY(!signOn.IsConnectedOK());
        QCOMPARE(faults.openedProviders, QStringList { k351 });
        QCOMPARE(env.messageBox.calls.size(), 1);
        // The report has three lines: the error number, then step 02 with the place, then the
        // description. It is shown with the Critical icon instead of Exclamation.
        QCOMPARE(env.messageBox.last().text, QStringLiteral("53\r\n02/clsSignOn:mbSet_DBConnection\r\nFile not found"));
        QCOMPARE(env.messageBox.last().title, QStringLiteral("DbGate"));
        QCOMPARE(env.messageBox.last().icon(), Critical);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    // 429 strikes when the connection object is made: box C, and the connection held before
    // the attempt stays (none on a first attempt).
    void missingDataAccessComponentsGiveBoxC()
    {
        testsupport::TestEnvironment env;
        const QString path = makeDatabase(env.path(QStringLiteral("ovdb21.mdb")));
        clsSignOn signOn;
        {
            testsupport::DatabaseFaults faults;
            // Creating the connection object raises CannotCreateObject, so no provider is reached
            // and no connection is held.
            faults.failCreate(en::CannotCreateObject);
            signOn.setDBPath(path);
            QVERIFY(!signOn.IsConnectedOK());
            QVERIFY(!signOn.DBConnection());
            QVERIFY(faults.openedProviders.isEmpty());
        }
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(env.messageBox.last().text, kBoxC);
        QCOMPARE(env.messageBox.last().title, QStringLiteral("DbGate"));
        QCOMPARE(env.messageBox.last().icon(), Exclamation);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);

        signOn.setDBPath(path);
        QVERIFY(signOn.IsConnectedOK());
        // earlier is the open connection from the successful assignment; the failing create that
        // follows must leave this same pointer in place.
        const auto earlier = signOn.DBConnection();
        testsupport::DatabaseFaults faults;
        faults.failCreate(en::CannotCreateObject);
        signOn.setDBPath(path);
        QVERIFY(!signOn.IsConnectedOK());
        QCOMPARE(signOn.DBConnection(), earlier);
        QCOMPARE(env.messageBox.calls.size(), 2);
    }

    void missingFileTriesNoProvider()
    {
        testsupport::TestEnvironment env;
        const QString folder = env.path(QStringLiteral("Hall/Dll"));
        QVERIFY(QDir().mkpath(folder));
        testsupport::DatabaseFaults faults;
        clsSignOn signOn;
        // The folder exists but data.mdb does not. The sign-on looks for the file before making
        // any connection object, so faults.created stays 0, and the attempt must not create the
        // file either.
        signOn.setDBPath(folder + QStringLiteral("/data.mdb"));

        QVERIFY(!signOn.IsConnectedOK());
        QVERIFY(!signOn.DBConnection());
        QCOMPARE(faults.created, 0);
        QCOMPARE(env.messageBox.calls.size(), 1);
        // The box names the file, then on a new line the folder it was looked for in.
        QCOMPARE(env.messageBox.last().text,
            QStringLiteral("Could not find data.mdb file in: \r\n") + folder + QStringLiteral(" location."));
        QCOMPARE(env.messageBox.last().title, QStringLiteral("DbGate"));
        QCOMPARE(env.messageBox.last().icon(), Critical);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
        QVERIFY(!QFile::exists(folder + QStringLiteral("/data.mdb")));
    }

    void secondAssignmentOfMissingPathKeepsEarlierOpenConnection()
    {
        testsupport::TestEnvironment env;
        const QString path = makeDatabase(env.path(QStringLiteral("ovdb21.mdb")));
        clsSignOn signOn;
        signOn.setDBPath(path);
        QVERIFY(signOn.IsConnectedOK());
        const auto earlier = signOn.DBConnection();

        // The missing-file check must neither close nor replace the earlier connection; the row
        // count below proves it still reads the database.
        signOn.setDBPath(env.path(QStringLiteral("gone.mdb")));
        QVERIFY(!signOn.IsConnectedOK());
        QCOMPARE(env.messageBox.calls.size(), 1);
        QVERIFY(env.messageBox.last().text.startsWith(QStringLiteral("Could not find gone.mdb file in: ")));
        QCOMPARE(signOn.DBConnection(), earlier);
        QCOMPARE(earlier->State(), db::adStateOpen);
        QCOMPARE(earlier->query(QStringLiteral("SELECT COUNT(*) FROM Goods")).Fields(0).Value().toLong(), 1);
    }

    void fileNameComparesWithoutCase_data()
    {
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<QString>("assigned");
        QTest::newRow("listed in capitals") << "DATA.MDB"
                                            << "data.mdb";
        QTest::newRow("listed in small letters") << "ovdb21.mdb"
                                                 << "OVDB21.MDB";
        QTest::newRow("same case") << "ovdb21.mdb"
                                   << "ovdb21.mdb";
        // The assigned path uses backslashes, which must be taken as separators, while the file
        // name still matches Data.mdb without regard to case.
        QTest::newRow("backslash separators") << "Hall/Dll/Data.mdb"
                                              << "Hall\\Dll\\data.MDB";
    }

    void fileNameComparesWithoutCase()
    {
        QFETCH(QString, onDisk);
        QFETCH(QString, assigned);
        testsupport::TestEnvironment env;
        const QFileInfo disk(env.path(onDisk));
        QVERIFY(QDir().mkpath(disk.path()));
        makeDatabase(disk.filePath());
        clsSignOn signOn;
        // The assigned name differs from the one on disk only in case, or in separators, and must
        // still connect without a box.
        signOn.setDBPath(env.path(assigned));
        QVERIFY(signOn.IsConnectedOK());
        QCOMPARE(env.messageBox.calls.size(), 0);
        // The file on disk is the one opened; no second file appears under the typed name.
        QCOMPARE(
            signOn.DBConnection()->query(QStringLiteral("SELECT COUNT(*) FROM Goods")).Fields(0).Value().toLong(), 1);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList { disk.fileName() });
    }

    // A new open replaces the held connection; a holder that took the old one keeps it open
    // until it lets go, also after the sign-on is gone.
    void connectionIsSharedWithItsHolders()
    {
        testsupport::TestEnvironment env;
        const QString path = makeDatabase(env.path(QStringLiteral("ovdb21.mdb")));
        // kept outlives the sign-on's scope, and shared ownership keeps its connection open after
        // the sign-on is destroyed.
        std::shared_ptr<db::Connection> kept;
        {
            clsSignOn signOn;
            signOn.setDBPath(path);
            kept = signOn.DBConnection();
            signOn.setDBPath(path);
            // The second assignment makes a new connection object rather than reopening the one
            // already held.
            QVERIFY(signOn.DBConnection() != kept);
            QCOMPARE(signOn.DBConnection()->State(), db::adStateOpen);
        }
        QCOMPARE(kept->State(), db::adStateOpen);
        // Bound parameters carry the apostrophes, so the caption comes back from the select
        // unchanged.
        kept->Execute(QStringLiteral("INSERT INTO Goods VALUES (?, ?)"), { 2, QStringLiteral("O'Brien's tea") });
        QCOMPARE(kept->query(QStringLiteral("SELECT Goods_Caption FROM Goods WHERE Goods_ID=?"), { 2 })
                     .Fields(0)
                     .Value()
                     .toString(),
            QStringLiteral("O'Brien's tea"));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestSignOn)
#include "tst_signon.moc"
