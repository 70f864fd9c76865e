/*
 * Checks how clsItemSession::SetUp reads one session line of the log: which lines it accepts or
 * refuses, and what PC_No, the times, the pre-paid flag, charge name, member ID and the three
 * amounts read back afterwards. setUp runs a table of current-layout lines, older comma-only lines
 * and lines that must be refused. The other tests cover the report for an older line that is too
 * short, the direct rebuild by msConvertToNewFormat, the pre-paid rule on its own, and a run of
 * random lines that must never break reading.
 */
#include "ovpro/core/clsItemSession.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QTest>

using ovpro::clsItemSession;

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a line, whether SetUp should accept it and, for accepted rows, the seven
    // expected texts and three amounts in the column order below. Refused rows carry empty lists,
    // which setUp never reads.
    void setUp_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("texts"); // PC_No, StartTime, EndTime, TotalTime, IsPrePaid, ChargeName, MemberID
        QTest::addColumn<QList<double>>("amounts"); // TotalGoods, UserCharge, Total

        // The goods part "1.5,,2" gives TotalGoods 3.5, which is 1.5 plus 2 with the empty field
        // adding nothing. The user charge is the £3 after the charge name, and Total is the £6.5
        // that follows.
        QTest::newRow("post-paid") << "PC 3, 10:00,11:30,1:30|1.5,,2|Standard:£3, £6.5," << true
                                   << QStringList { "PC 3", "10:00", "11:30", "1:30", "False", "Standard", "" }
                                   << QList<double> { 3.5, 3, 6.5 };
        // "--:--" as end time is kept as text, and the empty goods part gives a TotalGoods of 0.
        QTest::newRow("post-paid still running")
            << "PC 12, 21:05,--:--,0:10|,,|Standard:£1, £1," << true
            << QStringList { "PC 12", "21:05", "--:--", "0:10", "False", "Standard", "" } << QList<double> { 0, 1, 1 };
        // The end 1:30 is earlier than the start 10:00, and the start is before noon, so the
        // session reads as pre-paid ("True").
        QTest::newRow("pre-paid") << "PC 1, 10:00,1:30,0:45|,,|Fast:£1.5, £1.5," << true
                                  << QStringList { "PC 1", "10:00", "1:30", "0:45", "True", "Fast", "" }
                                  << QList<double> { 0, 1.5, 1.5 };
        // The member ID follows the last comma, and its trailing blank is dropped ("M-1234 " reads
        // back as "M-1234").
        QTest::newRow("with member") << "PC 2, 10:00,11:00,1:00|,0.5,|Standard:£2, £2.5, M-1234 " << true
                                     << QStringList { "PC 2", "10:00", "11:00", "1:00", "False", "Standard", "M-1234" }
                                     << QList<double> { 0.5, 2, 2.5 };
        // A mark after the charge name stays part of ChargeName, and "$" amounts are read as well
        // as "£" ones.
        QTest::newRow("discount mark") << "PC 4, 09:00,10:00,1:00|,,|Standard%10:$2.00, $2.00," << true
                                       << QStringList { "PC 4", "09:00", "10:00", "1:00", "False", "Standard%10", "" }
                                       << QList<double> { 0, 2, 2 };
        // Without a trailing comma after Total there is no member field, so MemberID is empty.
        // Plain amounts with no currency sign are still read.
        QTest::newRow("no member field") << "PC 4, 09:00,10:00,1:00|,,|Standard:2, 2" << true
                                         << QStringList { "PC 4", "09:00", "10:00", "1:00", "False", "Standard", "" }
                                         << QList<double> { 0, 2, 2 };
        // A blank before the time used makes it read as "0:00". With no time used and start 09:00
        // differing from end 10:00, the row expects pre-paid "True", matching the prePaidRule row
        // of that name.
        QTest::newRow("blank before time used")
            << "PC 4, 09:00,10:00, 1:00|,,|Standard:£2, £2," << true
            << QStringList { "PC 4", "09:00", "10:00", "0:00", "True", "Standard", "" } << QList<double> { 0, 2, 2 };
        // Older layout: the goods come as separate comma fields before the charge. £1.50 plus £2
        // gives TotalGoods 3.5, and the member comes after the last comma.
        QTest::newRow("older layout, member last")
            << "PC 5, 10:00,11:00,1:00,£1.50,,£2,,,,,,,Standard:£2.00, £5.50,M9" << true
            << QStringList { "PC 5", "10:00", "11:00", "1:00", "False", "Standard", "M9" }
            << QList<double> { 3.5, 2, 5.5 };
        QTest::newRow("older layout without member")
            << "PC 5, 10:00,11:00,1:00,0.5,,,,,,,,,Standard:£2.00, £2.50" << true
            << QStringList { "PC 5", "10:00", "11:00", "1:00", "False", "Standard", "" }
            << QList<double> { 0.5, 2, 2.5 };
        // The line must begin with "PC" in capitals; "pc" is refused.
        QTest::newRow("lower-case pc") << "pc 3, 10:00,11:30,1:30|,,|Standard:£3, £3," << false << QStringList()
                                       << QList<double>();
        // A leading blank before "PC" is enough to refuse the line.
        QTest::newRow("blank before PC") << " PC 3, 10:00,11:30,1:30|,,|Standard:£3, £3," << false << QStringList()
                                         << QList<double>();
        // The station part holds only two comma fields, not the four (PC, start, end, time used)
        // that accepted rows carry.
        QTest::newRow("short station part")
            << "PC 3, 10:00|,,|Standard:£3, £3," << false << QStringList() << QList<double>();
        QTest::newRow("no user part") << "PC 3, 10:00,11:00,1:00|,," << false << QStringList() << QList<double>();
        // Staff sign-on lines written to the same log are not sessions, even though they contain
        // "PC".
        QTest::newRow("staff line") << ">> 20/02/2006 21:10:05 Sign On: PC Ann >>" << false << QStringList()
                                    << QList<double>();
    }

    void setUp()
    {
        QFETCH(QString, line);
        QFETCH(bool, ok);
        QFETCH(QStringList, texts);
        QFETCH(QList<double>, amounts);
        testsupport::TestEnvironment env;
        clsItemSession session;
        QCOMPARE(session.SetUp(line), ok);
        // No row, accepted or refused, may show a message box; only the too-short older line below
        // does.
        QCOMPARE(env.messageBox.calls.size(), 0);
        if (!ok)
            return;
        QCOMPARE(session.PC_No(), texts.at(0));
        QCOMPARE(session.StartTime(), texts.at(1));
        QCOMPARE(session.EndTime(), texts.at(2));
        QCOMPARE(session.TotalTime(), texts.at(3));
        QCOMPARE(session.IsPrePaid(), texts.at(4));
        QCOMPARE(session.ChargeName(), texts.at(5));
        QCOMPARE(session.MemberID(), texts.at(6));
        QCOMPARE(session.TotalGoods().toDouble(), amounts.at(0));
        QCOMPARE(session.UserCharge().toDouble(), amounts.at(1));
        QCOMPARE(session.Total().toDouble(), amounts.at(2));
    }

    // An older-layout line with too few fields is refused like the others, but unlike them it is
    // reported in a message box that names the conversion routine.
    void olderLineTooShortIsReported()
    {
        testsupport::TestEnvironment env;
        clsItemSession session;
        QVERIFY(!session.SetUp(QStringLiteral("PC 5, 10:00,11:00,1:00,1,2")));
        QCOMPARE(env.messageBox.calls.size(), 1);
        QVERIFY(env.messageBox.last().text.contains(QLatin1String("clsItemSession:msConvertToNewFormat")));
    }

    // msConvertToNewFormat strips "£" and writes plain numbers (1.50 becomes 1.5, with no
    // thousands separator in 1234.5). It writes each empty goods field as 0 and puts the nine
    // goods fields between "|" marks. It ends the line with a comma, which gives an empty member
    // field.
    void olderLayoutIsRebuiltWithPlainNumbers()
    {
        testsupport::TestEnvironment env;
        QCOMPARE(clsItemSession::msConvertToNewFormat(
                     QStringLiteral("PC 5, 10:00,11:00,1:00,£1.50,,£1234.5,,,,,,,Standard:£2.00, £5.50")),
            QStringLiteral("PC 5, 10:00,11:00,1:00|1.5,0,1234.5,0,0,0,0,0,0|Standard:£2.00, £5.50,"));
    }

    // The rows pin down when IsPrePaid reads "True": an end earlier than a start before noon, or
    // no time used with start and end differing. A start at 12:00 or later, or identical times
    // with no time used, reads "False".
    void prePaidRule_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("prePaid");
        QTest::newRow("start before end") << "10:00"
                                          << "11:30"
                                          << "1:30"
                                          << "False";
        QTest::newRow("start after a shorter end, before noon") << "10:00"
                                                                << "1:30"
                                                                << "0:45"
                                                                << "True";
        // With the start at or after noon, an earlier end reads as a session running past
        // midnight, not as a pre-paid one.
        QTest::newRow("start at noon or later") << "14:00"
                                                << "1:30"
                                                << "0:45"
                                                << "False";
        // Noon itself falls on the "False" side of the bound.
        QTest::newRow("start exactly noon") << "12:00"
                                            << "1:30"
                                            << "0:45"
                                            << "False";
        QTest::newRow("no time used, start and end differ") << "10:00"
                                                            << "1:30"
                                                            << "0:00"
                                                            << "True";
        QTest::newRow("no time used, same times") << "10:00"
                                                  << "10:00"
                                                  << "0:00"
                                                  << "False";
    }

    void prePaidRule()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, used);
        QFETCH(QString, prePaid);
        testsupport::TestEnvironment env;
        clsItemSession session;
        // Builds a current-layout line with an empty goods part, so only the three times vary
        // between rows.
        QVERIFY(session.SetUp(QStringLiteral("PC 1, %1,%2,%3|,,|Standard:£1, £1,").arg(start, end, used)));
        QCOMPARE(session.IsPrePaid(), prePaid);
    }

    // Lines of a log someone edited by hand: whatever they hold, reading them ends, and a line
    // taken as a session names its station.
    void arbitraryLinesAreSafe()
    {
        testsupport::TestEnvironment env;
        // Answers every box OK, so that a box raised by an older-looking random line cannot hold
        // the loop.
        env.messageBox.answerAllWith(platform::vb::ResultOK);
        // A fixed seed makes the 3000 lines the same on every run, so a failure can be repeated.
        QRandomGenerator random(20061220);
        const QString alphabet = QStringLiteral("PC 0123456789:,|.$%-#\"");
        for (int i = 0; i < 3000; ++i) {
            // One line in four (bounded(4) == 0) starts without "PC ", which exercises refusal of
            // lines with no station prefix.
            QString line = random.bounded(4) == 0 ? QString() : QStringLiteral("PC ");
            const int length = random.bounded(60);
            for (int c = 0; c < length; ++c)
                line += alphabet.at(random.bounded(alphabet.size()));
            clsItemSession session;
            // Only accepted lines are checked; a refused line must simply return without hanging
            // or crashing.
            if (session.SetUp(line))
                QVERIFY(session.PC_No().startsWith(QLatin1String("PC")));
        }
    }
};

ORVANE_TEST_GUILESS_MAIN(TestSession)
#include "tst_ovpro_session.moc"
