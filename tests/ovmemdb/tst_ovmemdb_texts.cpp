// The members program's texts that need no window: the balance shown after a change, the member
// list columns and the date pattern of the preferences.

#include "ovmemdb/MemberTexts.h"
#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsMemberItem.h"
#include "patronstore/clsRegistry.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <limits>

class TestMemDBTexts : public QObject
{
    Q_OBJECT

private slots:
    // The balance label after an increase or decrease: two decimals cut, not rounded, and the
    // sign of a negative balance kept.
    void ballanceText_data()
    {
        // The units carry four decimals: 150000 is 15.0000. 71290 is 7.1290 and is cut to 7.12;
        // -71299 is cut toward zero to -7.12; -50 is -0.0050, which cuts to zero and shows no
        // minus sign.
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << qint64(150000) << "15.00";
        QTest::newRow("negative") << qint64(-50000) << "-5.00";
        QTest::newRow("third decimal cut") << qint64(71290) << "7.12";
        QTest::newRow("fourth decimal cut") << qint64(250050) << "25.00";
        QTest::newRow("a negative cut toward zero") << qint64(-71299) << "-7.12";
        QTest::newRow("less than a cent below zero") << qint64(-50) << "0.00";
        QTest::newRow("large, no grouping") << qint64(123456000) << "12345.60";
        // These rows check that the text stays exact where a double would not. The maximum,
        // 9223372036854775807 units, is 922337203685477.5807 and is cut to .58; the minimum, whose
        // magnitude no positive qint64 holds, must still print.
        QTest::newRow("beyond what a double holds exactly") << qint64(9000000000000050000) << "900000000000005.00";
        QTest::newRow("the largest amount") << std::numeric_limits<qint64>::max() << "922337203685477.58";
        QTest::newRow("the smallest amount") << std::numeric_limits<qint64>::min() << "-922337203685477.58";
        QTest::newRow("zero") << qint64(0) << "0.00";
    }
    void ballanceText()
    {
        QFETCH(qint64, units);
        QFETCH(QString, text);
        QCOMPARE(ovmemdb::BallanceText(vbrt::Currency::fromUnits(units)), text);
    }

    // Each CRLF in the address becomes one space. Minutes used show as hours:minutes without
    // padding, so 65 gives 1:5 and 600 gives 10:0. The other fields pass through in column order.
    void memberListTexts()
    {
        testsupport::TestEnvironment env;
        patronstore::clsMemberItem member(patronstore::PatronStoreHost::create());
        member.setID(QStringLiteral("7"));
        member.setFirstName(QStringLiteral("Ann"));
        member.setLastName(QStringLiteral("O'Brien"));
        member.setAddress(QStringLiteral("1 High St\r\nTown\r\nShire"));
        member.setCreateDate(QStringLiteral("01/02/2026"));
        member.setDueDate(QStringLiteral("01/02/2027"));
        member.setE_mail(QStringLiteral("ann@example.org"));
        member.setPhoneNo(QStringLiteral("0123"));
        member.setMinutesUsed(65);
        member.setComments(QStringLiteral("regular"));
        member.setLastUpdateDate(QStringLiteral("03/02/2026"));
        QCOMPARE(ovmemdb::MemberListTexts(member),
            QStringList({ "7", "Ann", "O'Brien", "1 High St Town Shire", "01/02/2026", "01/02/2027", "ann@example.org",
                "0123", "1:5", "regular", "03/02/2026" }));
        member.setMinutesUsed(600);
        // For this check to pass, ColTimeUsed must be the index of "1:5" in the full list above.
        QCOMPARE(ovmemdb::MemberListTexts(member).at(ovmemdb::ColTimeUsed), QStringLiteral("10:0"));
    }

    // Only a stored 2 gives month first; 1, 0 (nothing stored) and any other value such as 7 give
    // day first. 2026-03-05 is the 5th of March, so dd/mm gives 05/03/2026 and mm/dd gives
    // 03/05/2026.
    void convertDate_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("day first") << 1 << "dd/mm/yyyy"
                                   << "05/03/2026";
        QTest::newRow("month first") << 2 << "mm/dd/yyyy"
                                     << "03/05/2026";
        QTest::newRow("any other value is day first") << 7 << "dd/mm/yyyy"
                                                      << "05/03/2026";
        QTest::newRow("never stored") << 0 << "dd/mm/yyyy"
                                      << "05/03/2026";
    }
    void convertDate()
    {
        QFETCH(int, stored);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        testsupport::TestEnvironment env;
        patronstore::clsRegistry registry;
        registry.setDateFormat(stored);
        // used is an out-parameter that reports the pattern chosen; it is checked beside the
        // converted text.
        QString used;
        QCOMPARE(ovmemdb::ConvertDate(registry, QStringLiteral("2026-03-05 10:00:00"), used), text);
        QCOMPARE(used, pattern);
    }

    void convertDateOfNoDateIsReported()
    {
        testsupport::TestEnvironment env;
        // The OK reply is queued before the call, because ConvertDate reports an unreadable date
        // through a message box.
        env.messageBox.expect(platform::vb::ResultOK);
        patronstore::clsRegistry registry;
        registry.setDateFormat(2);
        QString used;
        // An unreadable date returns an empty string but still reports the pattern; only the first
        // two CRLF-separated lines of the box text are compared.
        QCOMPARE(ovmemdb::ConvertDate(registry, QStringLiteral("soon"), used), QString());
        QCOMPARE(used, QStringLiteral("mm/dd/yyyy"));
        QCOMPARE(env.messageBox.last().title, QStringLiteral("OV Membership database"));
        QCOMPARE(env.messageBox.last().text.section(QStringLiteral("\r\n"), 0, 1),
            QStringLiteral("13\r\n01/modMain:ConvertDate Method"));
    }
};

// Nothing here builds a widget, unlike the program tests, so the GUI-less test main is used.
ORVANE_TEST_GUILESS_MAIN(TestMemDBTexts)
#include "tst_ovmemdb_texts.moc"
