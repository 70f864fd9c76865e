/*
 * Tests how a single member record reads and writes its Members row: Nulls, rounding of minutes,
 * required columns, account handling and UpdateMemberDetails. It also tests the free helpers
 * ConvertDate, ConvertDateTime, NullToStr and NullToDbl, whose date patterns follow the registry's
 * date-format setting. Rows are added through MembersFixture, fetched by memberRow and loaded into
 * a clsMemberItem with SetAttributes. Failures are checked through the message boxes the test
 * environment records.
 */
#include "MembersFixture.h"

#include "patronstore/clsRegistry.h"
#include "patronstore/modFunctions.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace patronstore;

namespace {

// Selects the whole Members row, with the ID bound as a parameter, so IDs containing quotes need
// no escaping.
db::Recordset memberRow(MembersFixture &f, const QString &id)
{
    return f.host->connection()->query(QStringLiteral("SELECT * FROM Members WHERE ID=?"), { id });
}

} // namespace

class TestMemberItem : public QObject
{
    Q_OBJECT

private slots:
    // A new record already holds an account numbered 0 with zero balance. Account returns that
    // same object until setAccount replaces it.
    void anewRecordHasOneEmptyAccountUntilReplaced()
    {
        MembersFixture f;
        const MemberPtr member = f.newMember();
        const AccountPtr account = member->Account();
        QVERIFY(account);
        QCOMPARE(account->AccountNo(), 0);
        QCOMPARE(account->Ballance(), 0.0);
        QCOMPARE(member->Account(), account);
        auto other = std::make_shared<clsAccountItem>(f.host);
        member->setAccount(other);
        QCOMPARE(member->Account(), other);
    }

    void nullColumnsReadAsEmptyTextsAndNoMinutes()
    {
        MembersFixture f;
        QVERIFY(f.connected);
        // Row values follow the table's columns: ID, FirstName, LastName, Address, CreatedDate,
        // DueDate, LastUpdateDate, E_mail, PhoneNo, Comments, MinutesUsed.
        f.addMemberRow({ "7", QVariant(), QVariant(), QVariant(), "01/02/2026", "01/03/2026", "05/02/2026", QVariant(),
            "0123", QVariant(), QVariant() });
        clsMemberItem member(f.host);
        // Nulls in optional columns read as empty texts and 0 minutes, with no box shown.
        QVERIFY(member.SetAttributes(memberRow(f, QStringLiteral("7"))));
        QCOMPARE(member.ID(), QStringLiteral("7"));
        QCOMPARE(member.FirstName(), QString());
        QCOMPARE(member.LastName(), QString());
        QCOMPARE(member.Address(), QString());
        QCOMPARE(member.E_mail(), QString());
        QCOMPARE(member.Comments(), QString());
        QCOMPARE(member.MinutesUsed(), 0);
        QCOMPARE(member.CreateDate(), QStringLiteral("01/02/2026"));
        QCOMPARE(member.DueDate(), QStringLiteral("01/03/2026"));
        QCOMPARE(member.LastUpdateDate(), QStringLiteral("05/02/2026"));
        QCOMPARE(member.PhoneNo(), QStringLiteral("0123"));
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    void minutesRoundToTheEvenNeighbour_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("minutes");
        // Halves round to the even neighbour: 12.5 gives 12 and 13.5 gives 14, while 12.6 gives 13
        // as usual.
        QTest::newRow("12.5 reads 12") << 12.5 << 12;
        QTest::newRow("13.5 reads 14") << 13.5 << 14;
        QTest::newRow("12.6 reads 13") << 12.6 << 13;
        QTest::newRow("whole minutes stay") << 125.0 << 125;
    }

    void minutesRoundToTheEvenNeighbour()
    {
        QFETCH(double, stored);
        QFETCH(int, minutes);
        MembersFixture f;
        f.addMemberRow({ "1", "Ann", "Lee", "", "01/02/2026", "01/03/2026", "01/02/2026", "", "0123", "", stored });
        clsMemberItem member(f.host);
        QVERIFY(member.SetAttributes(memberRow(f, QStringLiteral("1"))));
        QCOMPARE(member.MinutesUsed(), minutes);
    }

    // A Null where a value must be fails the read at that column; what came before is kept and
    // nothing after it is read.
    void aNullInARequiredColumnFails_data()
    {
        QTest::addColumn<int>("nullColumn");
        // Each value is an index into the row: CreatedDate, DueDate, LastUpdateDate and PhoneNo
        // must not be Null.
        QTest::newRow("CreatedDate") << 4;
        QTest::newRow("DueDate") << 5;
        QTest::newRow("LastUpdateDate") << 6;
        QTest::newRow("PhoneNo") << 8;
    }

    void aNullInARequiredColumnFails()
    {
        QFETCH(int, nullColumn);
        MembersFixture f;
        QVariantList row { "1", "Ann", "Lee", "", "01/02/2026", "01/03/2026", "01/02/2026", "", "0123", "note", 5 };
        row[nullColumn] = QVariant();
        f.addMemberRow(row);
        f.env.messageBox.expect(platform::vb::ResultOK);
        clsMemberItem member(f.host);
        // The read stops at the Null column. LastName, which comes earlier, is kept, while
        // Comments and MinutesUsed, which come after every required column, stay at their
        // defaults.
        QVERIFY(!member.SetAttributes(memberRow(f, QStringLiteral("1"))));
        QCOMPARE(member.ID(), QStringLiteral("1"));
        QCOMPARE(member.LastName(), QStringLiteral("Lee"));
        QCOMPARE(member.Comments(), QString());
        QCOMPARE(member.MinutesUsed(), 0);
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("Membership DB Service"));
        QCOMPARE(
            f.env.messageBox.last().text, QStringLiteral("94\r\n/clsMemberItem:SetAttributes \r\nInvalid use of Null"));
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
    }

    void dateTextsFollowTheDateFormatSetting_data()
    {
        QTest::addColumn<int>("dateFormat");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("dateTimePattern");
        // Only setting 2 gives month first. Settings 0 and 3 fall back to day first, like 1.
        QTest::newRow("0 counts as day first") << 0 << "14/12/2026"
                                               << "dd/mm/yyyy"
                                               << "dd/mm/yyyy hh:mm:ss";
        QTest::newRow("1 day first") << 1 << "14/12/2026"
                                     << "dd/mm/yyyy"
                                     << "dd/mm/yyyy hh:mm:ss";
        QTest::newRow("2 month first") << 2 << "12/14/2026"
                                       << "mm/dd/yyyy"
                                       << "mm/dd/yyyy hh:mm:ss";
        QTest::newRow("3 counts as day first") << 3 << "14/12/2026"
                                               << "dd/mm/yyyy"
                                               << "dd/mm/yyyy hh:mm:ss";
    }

    void dateTextsFollowTheDateFormatSetting()
    {
        QFETCH(int, dateFormat);
        QFETCH(QString, date);
        QFETCH(QString, pattern);
        QFETCH(QString, dateTimePattern);
        clsRegistry registry;
        registry.setDateFormat(dateFormat);
        QString format;
        // ConvertDate drops the time part, returns the date in the setting's pattern and sets that
        // pattern through its out parameter.
        QCOMPARE(ConvertDate(registry, QStringLiteral("14/12/2026 10:00:00"), format), date);
        QCOMPARE(format, pattern);
        QString dateTimeFormat;
        // ConvertDateTime returns the date-and-time pattern and also sets it through its out
        // parameter.
        QCOMPARE(ConvertDateTime(registry, dateTimeFormat), dateTimePattern);
        QCOMPARE(dateTimeFormat, dateTimePattern);
    }

    void convertDateReportsATextThatIsNoDate()
    {
        testsupport::TestEnvironment env;
        env.messageBox.expect(platform::vb::ResultOK);
        clsRegistry registry;
        registry.setDateFormat(eUSA);
        QString format;
        // Text that is no date returns an empty string and shows a box placed at
        // modFunctions:ConvertDate.
        QCOMPARE(ConvertDate(registry, QStringLiteral("abc"), format), QString());
        QCOMPARE(
            env.messageBox.last().text, QStringLiteral("13\r\n00/modFunctions:ConvertDate Method\r\nType mismatch"));
    }

    void nullSafeReaders_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("Null") << QVariant() << "" << 0.0;
        QTest::newRow("number") << QVariant(12.5) << "12.5" << 12.5;
        // NullToDbl takes the leading number of a text (3.5 from "3.5 min") and gives 0 when none
        // leads. NullToStr returns the text unchanged.
        QTest::newRow("text with a leading number") << QVariant(QStringLiteral("3.5 min")) << "3.5 min" << 3.5;
        QTest::newRow("text without a number") << QVariant(QStringLiteral("abc")) << "abc" << 0.0;
    }

    void nullSafeReaders()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(double, number);
        const vbrt::Variant v(value);
        QCOMPARE(NullToStr(v), text);
        QCOMPARE(NullToDbl(v), number);
    }

    // Every column goes to the row as the record holds it, quotes and empty texts included.
    void updateWritesEveryColumnAsHeld()
    {
        MembersFixture f;
        f.addMember(QStringLiteral("5"), QStringLiteral("Sean"), QStringLiteral("Brien"));
        const MemberPtr member = f.newMember();
        // The row is loaded first, so the dates and phone number not changed here keep the values
        // addMember stored.
        QVERIFY(member->SetAttributes(memberRow(f, QStringLiteral("5"))));
        member->setLastName(QStringLiteral("O'Brien"));
        member->setAddress(QStringLiteral("2 Quay St\r\nCork"));
        // An empty LastUpdateDate is written as empty text, not Null: the row shows "" rather than
        // "<null>".
        member->setLastUpdateDate(QString());
        member->setE_mail(QStringLiteral("sean@example.org"));
        // The SQL-looking comment is stored literally, and the Members row is still there
        // afterwards.
        member->setComments(QStringLiteral("x'); DELETE FROM Members; --"));
        member->setMinutesUsed(90);
        QVERIFY(member->UpdateMemberDetails());
        QCOMPARE(f.rows(QStringLiteral("SELECT * FROM Members")),
            QList<QStringList>({ { "5", "Sean", "O'Brien", "2 Quay St\r\nCork", "01/01/2026", "01/01/2030", "",
                "sean@example.org", "0123", "x'); DELETE FROM Members; --", "90" } }));
    }

    void updateOfAnUnknownIdChangesNothingAndSucceeds()
    {
        MembersFixture f;
        f.addMember(QStringLiteral("5"), QStringLiteral("Sean"), QStringLiteral("Brien"));
        const MemberPtr member = f.newMember();
        member->setID(QStringLiteral("99"));
        member->setFirstName(QStringLiteral("Nobody"));
        // No row has ID 99, so the update changes nothing yet still returns true.
        QVERIFY(member->UpdateMemberDetails());
        QCOMPARE(f.rows(QStringLiteral("SELECT FirstName FROM Members")), QList<QStringList>({ { "Sean" } }));
    }

    void fetchAccountReplacesTheAccountHeld()
    {
        MembersFixture f;
        f.addMember(QStringLiteral("5"), QStringLiteral("Sean"), QStringLiteral("Brien"));
        const MemberPtr member = f.newMember();
        member->setID(QStringLiteral("5"));
        const AccountPtr before = member->Account();
        // FetchAccount swaps in a new account object, loaded for member 5 and numbered 1.
        QVERIFY(member->FetchAccount());
        QVERIFY(member->Account() != before);
        QCOMPARE(member->Account()->AccountNo(), 1);
        QCOMPARE(member->Account()->MemberID(), QStringLiteral("5"));
    }

    void withoutAConnectedFactoryAStatementFails()
    {
        testsupport::TestEnvironment env;
        env.messageBox.expect(platform::vb::ResultOK);
        auto host = PatronStoreHost::create();
        clsMemberItem member(host);
        member.setID(QStringLiteral("1"));
        // A host that was never connected makes UpdateMemberDetails fail. The box's first two
        // lines give an error number and the place "01/clsMemberItem.UpdateMemberDetails".
        QVERIFY(!member.UpdateMemberDetails());
        QCOMPARE(env.messageBox.last().text.section(QStringLiteral("\r\n"), 0, 1),
            QStringLiteral("91\r\n01/clsMemberItem.UpdateMemberDetails"));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestMemberItem)
#include "tst_memberitem.moc"
