// The members program's texts that need no window: money typed into the amount box, the balance
// shown after a change, the member list columns and the date pattern of the preferences.

#include "ovmemdb/MemberTexts.h"
#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsMemberItem.h"
#include "patronstore/clsRegistry.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QTest>

class TestMemDBTexts : public QObject
{
    Q_OBJECT

private slots:
    void moneyValidate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("whole number") << "12"
                                      << "12.00"
                                      << "12";
        QTest::newRow("comma decimal") << "12,5"
                                       << "12.50"
                                       << "12.5";
        QTest::newRow("third decimal cut, not rounded") << "7.125"
                                                        << "7.12"
                                                        << "7.125";
        QTest::newRow("point without decimals gets one zero") << "5."
                                                              << "5.0"
                                                              << "5.";
        QTest::newRow("letters only") << "abc"
                                      << ".00"
                                      << "";
        QTest::newRow("minus sign removed") << "-4.5"
                                            << "4.50"
                                            << "4.5";
        QTest::newRow("currency sign removed") << "\u00A3 3"
                                               << "3.00"
                                               << "3";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void moneyValidate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, money);
        QFETCH(QString, stripped);
        testsupport::TestEnvironment env;
        QCOMPARE(ovmemdb::MoneyValidate(typed), money);
        QCOMPARE(typed, stripped);
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void numericEntryValidation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("cut");
        QTest::newRow("digits and one point pass") << "12.5"
                                                   << "12.5" << false;
        QTest::newRow("comma and what follows are cut") << "12,5"
                                                        << "12" << true;
        QTest::newRow("a second point and what follows are cut") << "12.5.3"
                                                                 << "12.5" << true;
        QTest::newRow("a sign is cut") << "-3"
                                       << "" << true;
    }
    void numericEntryValidation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, cut);
        QCOMPARE(ovmemdb::NumericEntryValidation(typed, QLatin1Char('.'), 1), cut);
        QCOMPARE(typed, kept);
    }

    // The balance label after an increase or decrease: two decimals cut, not rounded, and the
    // sign of a negative balance kept.
    void ballanceText_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 15.0 << "15.00";
        QTest::newRow("negative") << -5.0 << "-5.00";
        QTest::newRow("sum with a binary remainder") << 10.1 + 0.2 << "10.30";
        QTest::newRow("third decimal cut") << 7.129 << "7.12";
        QTest::newRow("large, no grouping") << 12345.6 << "12345.60";
        QTest::newRow("zero") << 0.0 << "0.00";
    }
    void ballanceText()
    {
        QFETCH(double, balance);
        QFETCH(QString, text);
        testsupport::TestEnvironment env;
        QCOMPARE(ovmemdb::BallanceText(balance), text);
    }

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
        QCOMPARE(ovmemdb::MemberListTexts(member).at(ovmemdb::ColTimeUsed), QStringLiteral("10:0"));
    }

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
        QString used;
        QCOMPARE(ovmemdb::ConvertDate(registry, QStringLiteral("2026-03-05 10:00:00"), used), text);
        QCOMPARE(used, pattern);
    }

    void convertDateOfNoDateIsReported()
    {
        testsupport::TestEnvironment env;
        env.messageBox.expect(platform::vb::ResultOK);
        patronstore::clsRegistry registry;
        registry.setDateFormat(2);
        QString used;
        QCOMPARE(ovmemdb::ConvertDate(registry, QStringLiteral("soon"), used), QString());
        QCOMPARE(used, QStringLiteral("mm/dd/yyyy"));
        QCOMPARE(env.messageBox.last().title, QStringLiteral("OV Membership database"));
        QCOMPARE(env.messageBox.last().text.section(QStringLiteral("\r\n"), 0, 1),
            QStringLiteral("13\r\n01/modMain:ConvertDate Method"));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestMemDBTexts)
#include "tst_ovmemdb_texts.moc"
