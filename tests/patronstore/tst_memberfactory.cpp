/*
 * Tests the member factory against real database files, built by MembersFixture or a bare
 * TestEnvironment. The areas covered are connecting (default path, explicit path, missing,
 * damaged, replaced and earlier-layout files), inserting, updating, collecting all and due
 * members, ID lookup and generation, deletion, date rewriting and account listing. Each test acts
 * through a factory made by createMemberFactory for a PatronStoreHost, then checks the stored rows
 * with direct SQL and the message boxes the environment recorded. Tests that expect a box queue
 * its answer with expect first. The others check that the recorded call count is zero.
 */
#include "ovdblib/InstallRecord.h"
#include "MembersFixture.h"

#include "dbgate/clsSignOn.h"
#include "patronstore/clsRegistry.h"
#include "platform/AppPaths.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/Raised.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdio>

using namespace patronstore;

namespace {

// Caption that the service's message boxes are compared against in several tests.
const QString kTitle = QStringLiteral("Membership DB Service");

// Reads the DBPath value saved under the PatronStore\2.0 Settings key. It falls back to
// "<missing>" when nothing is saved, so a comparison with a real path fails instead of matching an
// empty value.
QString storedDBPath()
{
    return platform::GetSetting(QStringLiteral("PatronStore\\2.0"), QStringLiteral("Settings"),
        QStringLiteral("DBPath"), QStringLiteral("<missing>"));
}

// Flattens a collection to its member IDs in iteration order. A null collection gives an empty
// list, so a comparison still works before anything has been collected.
QStringList ids(const MemberCollection &members)
{
    QStringList result;
    if (members) {
        for (const MemberPtr &member : *members)
            result.append(member->ID());
    }
    return result;
}

} // namespace

class TestMemberFactory : public QObject
{
    Q_OBJECT

private slots:
    // A ConnectTo with no argument uses memdb.mdb in the library folder and saves that path. Later
    // ConnectTo calls without a path reuse the last saved path, even from a second factory on the
    // same host.
    void connectToWithoutPathOpensTheLibrarysFileAndSavesIt()
    {
        testsupport::TestEnvironment env;
        QVERIFY(ovdblib::ensureProgramFolders().isEmpty());
        const QString defaultPath = platform::joinPath(platform::dllFolder(), QStringLiteral("memdb.mdb"));
        CreateNewMembersDatabase(defaultPath);
        auto host = PatronStoreHost::create();
        auto factory = createMemberFactory(host);
        QVERIFY(factory->ConnectTo());
        QCOMPARE(storedDBPath(), defaultPath);
        // Nine values end up under the key, so the connect writes more than DBPath. This count
        // pins the whole set.
        QCOMPARE(platform::GetAllSettings(QStringLiteral("PatronStore\\2.0"), QStringLiteral("Settings")).size(), 9);

        // The saved path is used next time, also by a new factory.
        const QString elsewhere = env.path(QStringLiteral("other.mdb"));
        CreateNewMembersDatabase(elsewhere);
        // An explicit path replaces the saved one. The later factory's pathless ConnectTo then
        // opens that file, as the host's connection string shows.
        QVERIFY(factory->ConnectTo(elsewhere));
        auto later = createMemberFactory(host);
        QVERIFY(later->ConnectTo());
        QCOMPARE(host->SignOn()->DBConnection()->ConnectionString(), elsewhere);
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    // ConnectTo fails on a missing file, shows a Critical box and leaves the saved path at the
    // fixture's file.
    void aMissingFileIsExplainedAndTheSavedPathKept()
    {
        MembersFixture f;
        f.env.messageBox.expect(platform::vb::ResultOK);
        const QString missing = f.env.path(QStringLiteral("gone/memdb.mdb"));
        QVERIFY(!f.factory->ConnectTo(missing));
        QCOMPARE(storedDBPath(), f.path);
        QCOMPARE(f.env.messageBox.last().title, kTitle);
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Critical);
        // The text names the file and then its folder on the next CRLF line. For gone/memdb.mdb
        // the folder shown is the path of "gone", not the full file path.
        QCOMPARE(f.env.messageBox.last().text,
            QStringLiteral("Could not find memdb.mdb file in: \r\n") + f.env.path(QStringLiteral("gone"))
                + QStringLiteral(" location."));
    }

    // A file that is no members database (emptied, or lacking a table) is told in words naming
    // the table, with no number or procedure, and not taken: the saved path stays. Once the real
    // file is at the path, the service's next use opens it.
    void aFileThatIsNoMembersDatabaseIsToldInWords_data()
    {
        // An empty damage value means a zero-byte file. Any other value is SQL run on a freshly
        // created database.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("told");
        QTest::newRow("an emptied file") << ""
                                         << "The members database is damaged: it has no table Members.";
        QTest::newRow("a file without its transactions")
            << "DROP TABLE Transactions"
            << "The members database is damaged: it has no table Transactions.";
    }
    void aFileThatIsNoMembersDatabaseIsToldInWords()
    {
        QFETCH(QString, damage);
        QFETCH(QString, told);
        MembersFixture f;
        f.addMember(QStringLiteral("1"), QStringLiteral("John"), QStringLiteral("Smith"));
        const QString damaged = f.env.path(QStringLiteral("damaged.mdb"));
        if (damage.isEmpty()) {
            // Opening for writing creates the empty file, and the QFile closes it on leaving
            // scope, so the factory sees zero bytes.
            QFile emptied(damaged);
            QVERIFY(emptied.open(QIODevice::WriteOnly));
        } else {
            CreateNewMembersDatabase(damaged);
            testsupport::dbpeek::exec(damaged, damage, {});
        }
        f.env.messageBox.expect(platform::vb::ResultOK);
        QVERIFY(!f.factory->ConnectTo(damaged));
        // Exactly one box is expected: the refused connect shows only the worded message.
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().title, kTitle);
        QCOMPARE(f.env.messageBox.last().text, told);
        QCOMPARE(storedDBPath(), f.path);

        // The damaged file is swapped for a copy of the good one. CollectAll then still works on
        // the kept path, finds the one member and shows no further box.
        QVERIFY(QFile::remove(damaged));
        QVERIFY(QFile::copy(f.path, damaged));
        QVERIFY(f.factory->CollectAll());
        QCOMPARE(ids(f.factory->AllMemebersCollection()), QStringList { QStringLiteral("1") });
        QCOMPARE(f.env.messageBox.calls.size(), 1);
    }

    // The file the service holds moved away or replaced at its path (a restore: a copy made
    // beside it, then moved over it) is opened again at the next use: a read finds the copy, and
    // a write lands in the file at the path.
    void theServiceOpensTheFileAtItsPathAgain_data()
    {
        // False renames the copy over the open file in one step. True first moves the old file
        // aside and then moves the copy in.
        QTest::addColumn<bool>("movedAway");
        QTest::newRow("a copy moved over it") << false;
        QTest::newRow("moved away, and a copy put back") << true;
    }
    void theServiceOpensTheFileAtItsPathAgain()
    {
        QFETCH(bool, movedAway);
        MembersFixture f;
        f.addMember(QStringLiteral("1"), QStringLiteral("John"), QStringLiteral("Smith"));
        MemberPtr read;
        // This first read opens the file and sees the original first name.
        QVERIFY(f.factory->ValidateMemberID(QStringLiteral("1"), read));
        QCOMPARE(read->FirstName(), QStringLiteral("John"));

        const QString copy = f.env.path(QStringLiteral("memdb.new"));
        QVERIFY(QFile::copy(f.path, copy));
        // Only the copy gets the changed name, so reading it later proves the service reopened the
        // file at the path.
        testsupport::dbpeek::exec(copy, QStringLiteral("UPDATE Members SET FirstName='Jon'"), {});
        if (movedAway) {
            QVERIFY(QFile::rename(f.path, f.env.path(QStringLiteral("memdb.old"))));
            QVERIFY(QFile::rename(copy, f.path));
        } else {
            // std::rename is used because QFile::rename refuses to overwrite an existing
            // destination.
            QVERIFY(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(f.path).constData()) == 0);
        }

        QVERIFY(f.factory->ValidateMemberID(QStringLiteral("1"), read));
        QCOMPARE(read->FirstName(), QStringLiteral("Jon"));
        // The delete must land in the file now at the path, which the Members count of zero there
        // confirms.
        QVERIFY(f.factory->Delete(read));
        QCOMPARE(f.count(QStringLiteral("Members")), 0);
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    // One connection for every object of the host: a ConnectTo moves all of them.
    void aSecondConnectToMovesEveryObjectOfTheHost()
    {
        MembersFixture f;
        const QString other = f.env.path(QStringLiteral("other.mdb"));
        CreateNewMembersDatabase(other);
        const MemberPtr member = f.newMember();
        member->setID(QStringLiteral("1"));
        auto second = createMemberFactory(f.host);
        // The second factory shares the fixture's host, so its connect switches the connection
        // used by the member made earlier.
        QVERIFY(second->ConnectTo(other));
        // FetchAccount on the earlier member writes its new account into other.mdb. The fixture
        // file keeps zero accounts, and a separate connection finds one row in the other file.
        QVERIFY(member->FetchAccount());
        QCOMPARE(f.count(QStringLiteral("Accounts")), 0);
        db::Connection connection;
        connection.Open(other);
        QCOMPARE(connection.query(QStringLiteral("SELECT COUNT(*) FROM Accounts")).Fields(0).Value().toLong(), 1);
    }

    // With no ConnectTo yet, CollectAll fails and reports a box whose first lines are an error
    // number and the place "01/clsMemberFactory.CollectAll Method".
    void beforeAnyConnectToAStatementFailsReported()
    {
        testsupport::TestEnvironment env;
        env.messageBox.expect(platform::vb::ResultOK);
        auto host = PatronStoreHost::create();
        auto factory = createMemberFactory(host);
        QVERIFY(!factory->CollectAll());
        // section(…, 0, 1) keeps the first two CRLF-separated lines, so the description line is
        // not pinned.
        QCOMPARE(env.messageBox.last().text.section(QStringLiteral("\r\n"), 0, 1),
            QStringLiteral("91\r\n01/clsMemberFactory.CollectAll Method"));
    }

    // The factory's methods must be reachable by name through Qt's meta-object system. Its ProgID
    // constant must match the given text.
    void theFactoryIsCreatableByName()
    {
        MembersFixture f;
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        QObject *object = f.factory.get();
        bool connected = false;
        // invokeMethod returns false when no invokable method matches the name and argument types,
        // and Q_RETURN_ARG receives the bool result.
        QVERIFY(QMetaObject::invokeMethod(object, "ConnectTo", Q_RETURN_ARG(bool, connected), Q_ARG(QString, f.path)));
        QVERIFY(connected);
        bool collected = false;
        QVERIFY(QMetaObject::invokeMethod(object, "CollectAll", Q_RETURN_ARG(bool, collected)));
        QVERIFY(collected);
        MemberCollection all;
        QVERIFY(QMetaObject::invokeMethod(
            object, "AllMemebersCollection", Q_RETURN_ARG(patronstore::MemberCollection, all)));
        QCOMPARE(ids(all), QStringList({ "1" }));
        QCOMPARE(QLatin1String(MemberFactoryProgID), QLatin1String("PatronStore.clsMemberFactory"));
    }

    // InsertNew writes the member row, an account numbered 1 holding the balance, and a
    // transaction crediting that balance with the details as its comment.
    void insertNewWritesTheRowAndTheAccount()
    {
        MembersFixture f;
        const MemberPtr member = f.newMember();
        member->setID(QStringLiteral("12"));
        member->setFirstName(QStringLiteral("Sean"));
        // The apostrophe must come back unchanged in the stored row.
        member->setLastName(QStringLiteral("O'Brien"));
        member->setCreateDate(QStringLiteral("14/12/2026"));
        member->setDueDate(QStringLiteral("14/12/2027"));
        member->setLastUpdateDate(QStringLiteral("14/12/2026"));
        member->setPhoneNo(QStringLiteral("0123"));
        member->setMinutesUsed(30);
        member->Account()->setBallance(20);
        member->Account()->setTransactDetails(QStringLiteral("Joining"));
        QVERIFY(f.factory->InsertNew(member));
        QCOMPARE(f.rows(QStringLiteral("SELECT ID,LastName,MinutesUsed FROM Members")),
            QList<QStringList>({ { "12", "O'Brien", "30" } }));
        QCOMPARE(f.rows(QStringLiteral("SELECT AccountNo,Member_ID,Ballance FROM Accounts")),
            QList<QStringList>({ { "1", "12", "20" } }));
        QCOMPARE(f.rows(QStringLiteral("SELECT Credit,Comments FROM Transactions")),
            QList<QStringList>({ { "20", "Joining" } }));
    }

    // A file of an earlier release, whose money columns held numbers, is brought to this
    // release's layout when connected: every row stays, in its order, with the amount it held
    // (a word or Null too), the keys still hold, a second connection changes nothing, and from
    // then on an amount that no number holds is stored to the ten-thousandth.
    void connectingToAnEarlierFileKeepsEveryRow()
    {
        MembersFixture f;
        f.exec(QStringLiteral("DROP TABLE Accounts"));
        f.exec(QStringLiteral("DROP TABLE Transactions"));
        // The tables are rebuilt in the earlier layout: money columns are REAL, account numbers
        // are unique, and AccountNo plus Transact_ID form a unique key.
        f.exec(QStringLiteral("CREATE TABLE Accounts (AccountNo INTEGER CONSTRAINT AccountsNo UNIQUE, "
                              "Member_ID TEXT COLLATE NOCASE, Ballance REAL, Comments TEXT COLLATE NOCASE)"));
        f.exec(QStringLiteral("CREATE INDEX AccountsMember ON Accounts (Member_ID)"));
        f.exec(QStringLiteral("CREATE TABLE Transactions (AccountNo INTEGER, Transact_ID INTEGER, Credit REAL, "
                              "Debit REAL, TransDate TEXT, BallanceLine REAL, Comments TEXT COLLATE NOCASE)"));
        f.exec(QStringLiteral("CREATE UNIQUE INDEX TransactionsKey ON Transactions (AccountNo, Transact_ID)"));
        f.addMember(QStringLiteral("a"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        // Rows are inserted out of AccountNo order and include a very large amount, a word and a
        // Null, to check that order and values survive.
        f.exec(QStringLiteral("INSERT INTO Accounts VALUES (2,'b',10.15,'x'),(1,'a',900000000000000,'y'),"
                              "(3,'c','ten','z'),(4,'d',NULL,'w')"));
        f.exec(QStringLiteral("INSERT INTO Transactions VALUES (2,1,10.15,0,'2026-01-01 10:00:00',10.15,'Opening'),"
                              "(1,1,900000000000000,0,'2026-01-01 10:00:00',900000000000000,'Opening'),"
                              "(2,2,0,-7.05,'2026-01-02 10:00:00',3.1,'PC 3')"));
        // The expected text of each row, where f.rows shows a Null as "<null>".
        const QList<QStringList> accounts { { "2", "b", "10.15", "x" }, { "1", "a", "900000000000000", "y" },
            { "3", "c", "ten", "z" }, { "4", "d", "<null>", "w" } };
        const QList<QStringList> transactions {
            { "2", "1", "10.15", "0", "2026-01-01 10:00:00", "10.15", "Opening" },
            { "1", "1", "900000000000000", "0", "2026-01-01 10:00:00", "900000000000000", "Opening" },
            { "2", "2", "0", "-7.05", "2026-01-02 10:00:00", "3.1", "PC 3" },
        };

        // The first connect converts the tables, and the second must find nothing to change. Both
        // times every row must compare equal.
        for (int connection = 1; connection <= 2; ++connection) {
            QVERIFY(f.factory->ConnectTo(f.path));
            QCOMPARE(f.rows(QStringLiteral("SELECT * FROM Accounts")), accounts);
            QCOMPARE(f.rows(QStringLiteral("SELECT * FROM Transactions")), transactions);
        }
        // Repeating the key (2,2) fails with E_FAIL, so the unique key survives the conversion.
        QCOMPARE(testsupport::errorOf([&f] {
            f.exec(QStringLiteral("INSERT INTO Transactions VALUES (2,2,0,0,'2026-01-03 10:00:00',3.1,'again')"));
        }),
            vbrt::errnum::E_FAIL);

        QVERIFY(f.factory->CollectAll());
        const AccountPtr account = f.factory->AllMemebersCollection()->item(QStringLiteral("a"))->Account();
        // Currency keeps four decimal places: the stored 900000000000000 × 10^4 gives
        // 9000000000000000000 units.
        QCOMPARE(account->BallanceAmount(), vbrt::Currency::fromUnits(9000000000000000000));
        // 9223372036854770100 units is 922337203685477.0100, close to the 64-bit maximum. It is
        // too large for a REAL to hold exactly, so it is stored as text to the ten-thousandth:
        // "922337203685477.01".
        account->setBallanceAmount(vbrt::Currency::fromUnits(9223372036854770100));
        QVERIFY(account->Update());
        QCOMPARE(f.rows(QStringLiteral("SELECT Ballance FROM Accounts WHERE AccountNo=1")).value(0).value(0),
            QStringLiteral("922337203685477.01"));
        // The update logs the difference as transaction 2: 922337203685477.01 − 900000000000000 =
        // 22337203685477.01 credit, with the new balance as its BallanceLine.
        QCOMPARE(f.rows(QStringLiteral("SELECT Credit,BallanceLine FROM Transactions WHERE AccountNo=1 AND "
                                       "Transact_ID=2")),
            QList<QStringList>({ { "22337203685477.01", "922337203685477.01" } }));
    }

    // "AB1" clashes with "ab1", so IDs compare without regard to case. The box shows the
    // database's constraint message plus a line asking for changed data, and no account is
    // created.
    void aDuplicateIdentifierIsExplainedAndNothingCreated()
    {
        MembersFixture f;
        f.addMember(QStringLiteral("ab1"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        const MemberPtr member = f.newMember();
        member->setID(QStringLiteral("AB1"));
        f.env.messageBox.expect(platform::vb::ResultOK);
        QVERIFY(!f.factory->InsertNew(member));
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().title, kTitle);
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Critical);
        QCOMPARE(f.env.messageBox.last().text,
            QStringLiteral("UNIQUE constraint failed: Members.ID\r\n"
                           "Change the data in the field or fields and try again."));
        QCOMPARE(f.count(QStringLiteral("Members")), 1);
        QCOMPARE(f.count(QStringLiteral("Accounts")), 0);
        // The screen pointer must be back at its default after the failed insert.
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
    }

    // UpdateExisting writes the changed member fields and the new account balance.
    void updateExistingWritesTheRowAndTheBalance()
    {
        MembersFixture f;
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        QVERIFY(f.factory->CollectAll());
        const MemberPtr member = f.factory->AllMemebersCollection()->item(QStringLiteral("1"));
        member->setAddress(QStringLiteral("3 Mill Lane"));
        member->Account()->setBallance(7.5);
        QVERIFY(f.factory->UpdateExisting(member));
        QCOMPARE(
            f.rows(QStringLiteral("SELECT Address FROM Members")).value(0).value(0), QStringLiteral("3 Mill Lane"));
        QCOMPARE(f.rows(QStringLiteral("SELECT Ballance FROM Accounts")).value(0).value(0), QStringLiteral("7.5"));
        // CollectAll gave the member an account, and after the balance update the table holds two
        // transaction rows.
        QCOMPARE(f.count(QStringLiteral("Transactions")), 2);
    }

    // An empty table still yields a non-null, empty collection. Before any collect the collection
    // is null, as a later test shows.
    void collectAllOnAnEmptyTableGivesAnEmptyCollection()
    {
        MembersFixture f;
        QVERIFY(f.factory->CollectAll());
        QVERIFY(f.factory->AllMemebersCollection());
        QCOMPARE(f.factory->AllMemebersCollection()->count(), 0);
    }

    // IsDue is true only for a due date before the fixture's day: the day before is due, the same
    // day is not, and a past year is due.
    void collectAllSetsDueFlagsAndCreatesMissingAccounts()
    {
        MembersFixture f;
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("13/12/2026"));
        f.addMember(QStringLiteral("2"), QStringLiteral("Bob"), QStringLiteral("Ray"), QStringLiteral("14/12/2026"));
        f.addMember(QStringLiteral("3"), QStringLiteral("Cy"), QStringLiteral("Day"), QStringLiteral("01/01/2020"));
        QVERIFY(f.factory->CollectAll());
        const MemberCollection all = f.factory->AllMemebersCollection();
        QCOMPARE(ids(all), QStringList({ "1", "2", "3" }));
        QVERIFY(all->item(QStringLiteral("1"))->IsDue());
        QVERIFY(!all->item(QStringLiteral("2"))->IsDue());
        // Accounts created for the three account-less members get the numbers 1 to 3 in collection
        // order.
        QCOMPARE(all->item(QStringLiteral("3"))->Account()->AccountNo(), 3);
        QCOMPARE(f.count(QStringLiteral("Accounts")), 3);

        QVERIFY(f.factory->CollectDue());
        QCOMPARE(ids(f.factory->DueMembersCollection()), QStringList({ "1", "3" }));
        // item(1) of both collections is member "1". Positions therefore count from 1, and the due
        // collection holds the same object as the full one.
        QCOMPARE(f.factory->DueMembersCollection()->item(1), all->item(1));
    }

    // CollectDue with nothing collected yet collects all members first and then filters them.
    void collectDueBeforeCollectAllCollectsFirst()
    {
        MembersFixture f;
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("13/12/2026"));
        QVERIFY(!f.factory->AllMemebersCollection());
        QVERIFY(f.factory->CollectDue());
        QCOMPARE(ids(f.factory->AllMemebersCollection()), QStringList({ "1" }));
        QCOMPARE(ids(f.factory->DueMembersCollection()), QStringList({ "1" }));
    }

    void checkDue_data()
    {
        QTest::addColumn<int>("dateFormat");
        QTest::addColumn<QString>("dueDate");
        QTest::addColumn<bool>("ran");
        QTest::addColumn<bool>("due");
        QTest::newRow("today is not due") << 1 << "14/12/2026" << true << false;
        QTest::newRow("yesterday is due") << 1 << "13/12/2026" << true << true;
        QTest::newRow("tomorrow is not due") << 1 << "15/12/2026" << true << false;
        // ISO year-month-day text is accepted besides day-first text.
        QTest::newRow("ISO text") << 1 << "2026-12-13" << true << true;
        QTest::newRow("not a date") << 1 << "abc" << false << false;
        // Day first as every date text is read; a month-first pattern must not swap today.
        QTest::newRow("month-first setting, next February") << 2 << "02/02/2027" << true << false;
    }

    void checkDue()
    {
        QFETCH(int, dateFormat);
        QFETCH(QString, dueDate);
        QFETCH(bool, ran);
        QFETCH(bool, due);
        MembersFixture f;
        f.host->Registry().setDateFormat(dateFormat);
        // The clock is set to day 5 of month 1. If day and month were swapped, today would become
        // the first of May, after the due date, and be wrongly due.
        if (dueDate == QLatin1String("02/02/2027"))
            f.env.clock.set(QDateTime(QDate(2027, 1, 5), QTime(9, 0)));
        // Only the row that is no date makes CheckDue fail, so only that row queues a box answer.
        if (!ran)
            f.env.messageBox.expect(platform::vb::ResultOK);
        bool isDue = false;
        QCOMPARE(f.factory->CheckDue(dueDate, isDue), ran);
        QCOMPARE(isDue, due);
        if (!ran) {
            // The failure box has three CRLF lines: an error number, the place, and the
            // description.
            QCOMPARE(f.env.messageBox.last().text,
                QStringLiteral("13\r\n01/clsMemberFactory:CheckDue Method\r\nType mismatch"));
        }
    }

    // A member whose due date is no date is collected as far as its row reads, not due, and
    // the members after it are collected too; the damage is reported once.
    void anUnreadableDueDateIsReportedOnce()
    {
        MembersFixture f;
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.addMember(QStringLiteral("2"), QStringLiteral("Bob"), QStringLiteral("Ray"), QStringLiteral("abc"));
        f.addMember(QStringLiteral("3"), QStringLiteral("Cy"), QStringLiteral("Day"), QStringLiteral("soon"));
        f.env.messageBox.expect(platform::vb::ResultOK);
        // CollectAll still succeeds with all three members. It gathers the unreadable rows into
        // one box that gives their count, their IDs and the first error.
        QVERIFY(f.factory->CollectAll());
        QCOMPARE(ids(f.factory->AllMemebersCollection()), QStringList({ "1", "2", "3" }));
        QVERIFY(!f.factory->AllMemebersCollection()->item(QStringLiteral("2"))->IsDue());
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().text,
            QStringLiteral("13\r\n03/clsMemberFactory.CollectAll Method\r\n2 member row(s) could not be read whole; "
                           "they are listed as far as they could be read. Member ID: 2, 3\r\nThe first error: "
                           "01/clsMemberFactory:CheckDue Method: Type mismatch"));
    }

    void getNextAutoID()
    {
        MembersFixture f;
        QString id;
        // The result equals the row count plus one: an empty table gives "1", and the five rows
        // below give "6", whatever their IDs hold.
        f.factory->GetNextAutoID(id);
        QCOMPARE(id, QStringLiteral("1"));
        for (const char *existing : { "1", "2", "6", "9", "x" })
            f.addMember(QLatin1String(existing), QStringLiteral("A"), QStringLiteral("B"));
        f.factory->GetNextAutoID(id);
        QCOMPARE(id, QStringLiteral("6"));
    }

    void validateMemberID()
    {
        MembersFixture f;
        f.addMember(
            QStringLiteral("O'B1"), QStringLiteral("Sean"), QStringLiteral("O'Brien"), QStringLiteral("13/12/2026"));
        MemberPtr found;
        // The lookup ignores case and loads the due flag and an account numbered 1 with the
        // member.
        QVERIFY(f.factory->ValidateMemberID(QStringLiteral("o'b1"), found));
        QVERIFY(found);
        QCOMPARE(found->LastName(), QStringLiteral("O'Brien"));
        QVERIFY(found->IsDue());
        QCOMPARE(found->Account()->AccountNo(), 1);

        f.env.messageBox.expect(platform::vb::ResultOK);
        // The quotes and OR in the text are matched as a plain ID value, find nothing, and leave
        // found null.
        QVERIFY(!f.factory->ValidateMemberID(QStringLiteral("x' OR '1'='1"), found));
        QVERIFY(!found);
        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Member not found."));
        QCOMPARE(f.env.messageBox.last().title, kTitle);
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Exclamation);
    }

    void deleteWithoutARecordFails()
    {
        MembersFixture f;
        // A null record returns false without showing a box.
        QVERIFY(!f.factory->Delete(nullptr));
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    // The member's accounts and their transactions go with the member, loaded or not, so a
    // later member given the same identifier starts clean.
    void deleteTakesTheAccountsNeverFetched()
    {
        MembersFixture f;
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.addMember(QStringLiteral("2"), QStringLiteral("Bob"), QStringLiteral("Ray"));
        QVERIFY(f.factory->CollectAll());
        const MemberPtr ann = f.factory->AllMemebersCollection()->item(QStringLiteral("1"));
        ann->Account()->setBallance(30);
        // The balance update gives Ann's account transaction rows before the delete.
        QVERIFY(ann->Account()->Update());

        const MemberPtr record = f.newMember();
        record->setID(QStringLiteral("1"));
        // The record holds only the ID and never fetched an account. Delete still removes the
        // member row, its account and that account's transactions.
        QVERIFY(f.factory->Delete(record));
        QCOMPARE(f.rows(QStringLiteral("SELECT ID FROM Members")), QList<QStringList>({ { "2" } }));
        QCOMPARE(f.rows(QStringLiteral("SELECT Member_ID FROM Accounts")), QList<QStringList>({ { "2" } }));
        QCOMPARE(
            f.rows(QStringLiteral("SELECT DISTINCT AccountNo FROM Transactions")), QList<QStringList>({ { "2" } }));

        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("New"));
        const MemberPtr again = f.newMember();
        again->setID(QStringLiteral("1"));
        // A member re-added under the same ID gets a fresh account: zero balance and just the one
        // transaction a new account starts with.
        QVERIFY(again->FetchAccount());
        QCOMPARE(again->Account()->Ballance(), 0.0);
        QCOMPARE(again->Account()->Transactions()->count(), 1);
    }

    void changeDateOnAnEmptyTableFailsQuietly()
    {
        MembersFixture f;
        // ChangeDate returns false on an empty table and shows no box.
        QVERIFY(!f.factory->ChangeDate(QStringLiteral("mm/dd/yyyy")));
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    void changeDateRewritesEveryDate()
    {
        MembersFixture f;
        f.addMemberRow({ "1", "Ann", "Lee", "", "02/03/2026", "13/12/2026", "2026-03-05", "", "0", "", 0 });
        f.addMemberRow({ "2", "Bob", "Ray", "", "01/02/2025", "01/02/2027", "01/02/2025", "", "0", "", 0 });
        // CreatedDate, DueDate and LastUpdateDate are read day first and rewritten as mm/dd/yyyy.
        // For example, "02/03/2026" becomes "03/02/2026", and the ISO "2026-03-05" becomes
        // "03/05/2026".
        QVERIFY(f.factory->ChangeDate(QStringLiteral("mm/dd/yyyy")));
        QCOMPARE(f.rows(QStringLiteral("SELECT ID,CreatedDate,DueDate,LastUpdateDate FROM Members ORDER BY ID")),
            QList<QStringList>({ { "1", "03/02/2026", "12/13/2026", "03/05/2026" },
                { "2", "02/01/2025", "02/01/2027", "02/01/2025" } }));
    }

    // All rows or none: an unreadable date leaves every row as it was.
    void changeDateStopsAtAnUnreadableDateAndChangesNothing()
    {
        MembersFixture f;
        f.addMemberRow({ "1", "Ann", "Lee", "", "02/03/2026", "13/12/2026", "02/03/2026", "", "0", "", 0 });
        f.addMemberRow({ "2", "Bob", "Ray", "", "01/02/2025", "soon", "01/02/2025", "", "0", "", 0 });
        f.env.messageBox.expect(platform::vb::ResultOK);
        // The "soon" due date makes the whole call fail, and row 1 keeps its day-first texts.
        QVERIFY(!f.factory->ChangeDate(QStringLiteral("mm/dd/yyyy")));
        QCOMPARE(f.rows(QStringLiteral("SELECT CreatedDate,DueDate FROM Members ORDER BY ID")),
            QList<QStringList>({ { "02/03/2026", "13/12/2026" }, { "01/02/2025", "soon" } }));
        QCOMPARE(f.env.messageBox.last().text.section(QStringLiteral("\r\n"), 0, 1),
            QStringLiteral("13\r\n04/clsMemberFactory:ChangeDate Method"));
        // No transaction may be left open on the host's connection after the failure.
        QVERIFY(!f.host->connection()->inTransaction());
    }

    void getAllAccounts()
    {
        MembersFixture f;
        // With no accounts, GetAllAccounts returns false and leaves Accounts null.
        QVERIFY(!f.factory->GetAllAccounts());
        QVERIFY(!f.factory->Accounts());
        f.exec(QStringLiteral("INSERT INTO Accounts VALUES (3, '1', 2.5, 'a'), (7, '2', -1, 'b')"));
        QVERIFY(f.factory->GetAllAccounts());
        QCOMPARE(f.factory->Accounts()->count(), 2);
        // Accounts are keyed by the account number as text, and a negative balance reads back as
        // stored.
        QCOMPARE(f.factory->Accounts()->item(QStringLiteral("7"))->Ballance(), -1.0);
        // Listing accounts does not load their transactions, so Transactions stays null.
        QVERIFY(!f.factory->Accounts()->item(QStringLiteral("3"))->Transactions());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestMemberFactory)
#include "tst_memberfactory.moc"
