/*
 * Tests clsWardenMsg, a station message of nine fields that it writes as a "|"-separated line and
 * reads back from one. Table-driven slots fix which status codes CreateDataForClient and
 * CreateDataForServer build, and which columns each status replaces with "-". The parse rows fix
 * how TranslateData fills each field and which lines it refuses. Most slots start from filled() so
 * that a field keeping its old value, or being reset, shows in the comparison. The slots that
 * parse create a testsupport::TestEnvironment first, and they check its count of recorded message
 * boxes to see whether a failed parse raised a box.
 */
#include "guardlink/clsWardenMsg.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QTest>

using namespace guardlink;

namespace {

// A message with a distinct value in every field, so a field in the wrong place shows.
clsWardenMsg filled(EWardenMsg status)
{
    // Minutes (60) and TimeLimit (90) hold different numbers, so a line that swaps those two
    // columns fails to match.
    clsWardenMsg m;
    m.setPCNo(QStringLiteral("3"));
    m.setStatus(status);
    m.setMinutes(60);
    m.setTimeCode(QStringLiteral("T"));
    m.setPrePaidName(QStringLiteral("P"));
    m.setTimeLimit(90);
    m.setMessage(QStringLiteral("M"));
    m.setHostName(QStringLiteral("H"));
    m.setIPAddress(QStringLiteral("A"));
    return m;
}

// Holds the nine accessor values as plain data. Status is kept as an int so rows can give raw
// codes, including ones with no named constant.
struct Fields
{
    QString PCNo;
    int Status;
    int Minutes;
    QString TimeCode;
    QString PrePaidName;
    int TimeLimit;
    QString Message;
    QString HostName;
    QString IPAddress;
};

// Takes a snapshot before a call so compareFields can show that nothing changed, or that two
// messages match.
Fields fieldsOf(const clsWardenMsg &m)
{
    return { m.PCNo(), m.Status(), m.Minutes(), m.TimeCode(), m.PrePaidName(), m.TimeLimit(), m.Message(), m.HostName(),
        m.IPAddress() };
}

// A failed QCOMPARE here leaves only this helper and records the failure; the calling slot carries
// on running.
void compareFields(const clsWardenMsg &m, const Fields &f)
{
    QCOMPARE(m.PCNo(), f.PCNo);
    QCOMPARE(int(m.Status()), f.Status);
    QCOMPARE(m.Minutes(), f.Minutes);
    QCOMPARE(m.TimeCode(), f.TimeCode);
    QCOMPARE(m.PrePaidName(), f.PrePaidName);
    QCOMPARE(m.TimeLimit(), f.TimeLimit);
    QCOMPARE(m.Message(), f.Message);
    QCOMPARE(m.HostName(), f.HostName);
    QCOMPARE(m.IPAddress(), f.IPAddress);
}

} // namespace

class TestWardenMsg : public QObject
{
    Q_OBJECT

private slots:
    void newMessageHoldsPlaceholders()
    {
        clsWardenMsg m;
        // Text fields start as "-" and numbers as 0, but the host and the address start empty.
        // Status 0 builds an empty line.
        compareFields(m, { "-", 0, 0, "-", "-", 0, "-", "", "" });
        QCOMPARE(m.CreateDataForClient(), QString());
    }

    void lineForClient_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        // With status 1 the minutes column is written as "-" even though Minutes holds 60, while
        // Message is written.
        QTest::newRow("1 lock: no minutes, message") << 1 << "3|1|-|T|P|90|M|H|A";
        QTest::newRow("3 restart") << 3 << "3|3|-|T|P|90|M|H|A";
        QTest::newRow("4 shut down") << 4 << "3|4|-|T|P|90|M|H|A";
        // Status 2 does the reverse of 1: the minutes are written and Message becomes "-".
        QTest::newRow("2 release: minutes, no message") << 2 << "3|2|60|T|P|90|-|H|A";
        QTest::newRow("12 release without lock") << 12 << "3|12|60|T|P|90|-|H|A";
        QTest::newRow("5 ping: minutes and message") << 5 << "3|5|60|T|P|90|M|H|A";
        QTest::newRow("9 message") << 9 << "3|9|60|T|P|90|M|H|A";
        QTest::newRow("10 login ok") << 10 << "3|10|60|T|P|90|M|H|A";
        // Status 11 writes "-" for minutes and then an extra empty field, so the line has ten
        // fields. loginFailedLineShiftsFieldsWhenReadBack traces what that does when the line is
        // parsed.
        QTest::newRow("11 login failed: ten fields") << 11 << "3|11|-||T|P|90|M|H|A";
        // Each code that is not built, whether defined or out of range, yields an empty string
        // rather than a partial line.
        QTest::newRow("0 undefined builds nothing") << 0 << "";
        QTest::newRow("6 never sent") << 6 << "";
        QTest::newRow("7 never sent") << 7 << "";
        QTest::newRow("8 never sent") << 8 << "";
        QTest::newRow("13 unknown") << 13 << "";
        QTest::newRow("-1 unknown") << -1 << "";
    }

    void lineForClient()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        QCOMPARE(filled(static_cast<EWardenMsg>(status)).CreateDataForClient(), line);
    }

    // The server-side rules differ from the client-side ones: 6 and 7 are built, 8 carries
    // minutes, 10 and 11 build nothing, and Message is written for every built status.
    void lineForServer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        for (int s : { 1, 3, 4, 6, 7, 9 })
            QTest::addRow("%d: no minutes", s) << s << QStringLiteral("3|%1|-|T|P|90|M|H|A").arg(s);
        for (int s : { 2, 5, 8, 12 })
            QTest::addRow("%d: minutes", s) << s << QStringLiteral("3|%1|60|T|P|90|M|H|A").arg(s);
        for (int s : { 0, 10, 11, 13 })
            QTest::addRow("%d: nothing", s) << s << QString();
    }

    void lineForServer()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        QCOMPARE(filled(static_cast<EWardenMsg>(status)).CreateDataForServer(), line);
    }

    void pingAfterReset()
    {
        clsWardenMsg m = filled(wmActive);
        m.Reset();
        // Reset puts Minutes back to 0. A ping writes its minutes, so the line shows "0" and not
        // "-".
        m.setStatus(wmPing);
        m.setPCNo(QStringLiteral("0"));
        m.setHostName(QStringLiteral("H"));
        m.setIPAddress(QStringLiteral("A"));
        QCOMPARE(m.CreateDataForClient(), QStringLiteral("0|5|0|-|-|0|-|H|A"));
    }

    void numbersArePlainDecimal()
    {
        clsWardenMsg m = filled(wmDeactive);
        m.setMinutes(-15);
        m.setTimeLimit(1234567);
        // Numbers are written with no padding or grouping, and the minus sign is kept, e.g. -15
        // and 1234567.
        QCOMPARE(m.CreateDataForClient(), QStringLiteral("3|2|-15|T|P|1234567|-|H|A"));
    }

    void emptyHostAndAddressReadEmptyAndSendPlaceholders()
    {
        clsWardenMsg m = filled(wmActive);
        m.setHostName(QString());
        m.setIPAddress(QString());
        QCOMPARE(m.HostName(), QString());
        QCOMPARE(m.IPAddress(), QString());
        // Empty host and address fields are written as "-", yet the accessors still return the
        // empty text.
        QCOMPARE(m.CreateDataForClient(), QStringLiteral("3|1|-|T|P|90|M|-|-"));
        // Only the empty text is special: a blank is a value.
        m.setHostName(QStringLiteral(" "));
        QCOMPARE(m.HostName(), QStringLiteral(" "));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("pcNo");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("timeCode");
        QTest::addColumn<QString>("prePaidName");
        QTest::addColumn<int>("timeLimit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("ipAddress");

        // Seven fields are the minimum that parses. The missing host and address come out empty,
        // not "-".
        QTest::newRow("seven fields leave host and address empty") << "3|2|60|-|S|60|-" << true << "3" << 2 << 60 << "-"
                                                                   << "S" << 60 << "-"
                                                                   << ""
                                                                   << "";
        // A "-" in a numeric column reads as 0.
        QTest::newRow("placeholders give zero minutes and limit") << "3|1|-|-|-|0|-|H|A" << true << "3" << 1 << 0 << "-"
                                                                  << "-" << 0 << "-"
                                                                  << "H"
                                                                  << "A";
        QTest::newRow("eight fields give the host only") << "3|1|-|-|-|0|-|H" << true << "3" << 1 << 0 << "-"
                                                         << "-" << 0 << "-"
                                                         << "H"
                                                         << "";
        // Fields after the ninth are dropped without failing the parse.
        QTest::newRow("extra fields are ignored") << "3|2|5|C|P|7|M|H|A|x|y" << true << "3" << 2 << 5 << "C"
                                                  << "P" << 7 << "M"
                                                  << "H"
                                                  << "A";
        // Fractions are rounded half to even: 2.5 gives 2 and 0.5 gives 0, while 3.5 and 1.5 in
        // the next row give 4 and 2.
        QTest::newRow("halves go to the even minute: 2.5") << "3|2|2.5|-|-|0.5|-" << true << "3" << 2 << 2 << "-"
                                                           << "-" << 0 << "-"
                                                           << ""
                                                           << "";
        QTest::newRow("halves go to the even minute: 3.5") << "3|2|3.5|-|-|1.5|-" << true << "3" << 2 << 4 << "-"
                                                           << "-" << 2 << "-"
                                                           << ""
                                                           << "";
        // Only the leading number of a field is used, so "45min" reads 45 and "30 left" reads 30.
        QTest::newRow("the number at the start of a field")
            << "3|2|45min|-|-|30 left|-" << true << "3" << 2 << 45 << "-"
            << "-" << 30 << "-"
            << ""
            << "";
        QTest::newRow("negative minutes") << "3|2|-15|-|-|0|-" << true << "3" << 2 << -15 << "-"
                                          << "-" << 0 << "-"
                                          << ""
                                          << "";
        // Text fields keep their spaces. A padded station number such as " 3 " is accepted because
        // it is not blank.
        QTest::newRow("texts are kept as they stand")
            << " 3 | 2 | 1 | c | p | 2 | m |h|a" << true << " 3 " << 2 << 1 << " c "
            << " p " << 2 << " m "
            << "h"
            << "a";
        QTest::newRow("empty host in the line reads empty") << "3|1|-|-|-|0|-||A" << true << "3" << 1 << 0 << "-"
                                                            << "-" << 0 << "-"
                                                            << ""
                                                            << "A";
        // A refused first field leaves every field at its reset value, so the station number reads
        // "-".
        QTest::newRow("empty first field is refused") << "|2|60|-|-|0|-" << false << "-" << 0 << 0 << "-"
                                                      << "-" << 0 << "-"
                                                      << ""
                                                      << "";
        QTest::newRow("blank first field is refused") << "   |2|60|-|-|0|-" << false << "-" << 0 << 0 << "-"
                                                      << "-" << 0 << "-"
                                                      << ""
                                                      << "";
        // An empty status field fails after the station number has been stored, and the rest are
        // reset. As with every row here, no box is shown.
        QTest::newRow("empty second field keeps the station number") << "3||60|-|-|0|-" << false << "3" << 0 << 0 << "-"
                                                                     << "-" << 0 << "-"
                                                                     << ""
                                                                     << "";
    }

    void parse()
    {
        QFETCH(QString, line);
        QFETCH(bool, taken);
        // The environment records message boxes; the check at the end of the slot asserts that no
        // row raised one.
        testsupport::TestEnvironment env;
        // Starting from a filled ping shows that every field not taken from the line was reset,
        // not left over.
        clsWardenMsg m = filled(wmPing);
        QCOMPARE(m.TranslateData(line), taken);
        QFETCH(QString, pcNo);
        QFETCH(int, status);
        QFETCH(int, minutes);
        QFETCH(QString, timeCode);
        QFETCH(QString, prePaidName);
        QFETCH(int, timeLimit);
        QFETCH(QString, message);
        QFETCH(QString, hostName);
        QFETCH(QString, ipAddress);
        compareFields(m, { pcNo, status, minutes, timeCode, prePaidName, timeLimit, message, hostName, ipAddress });
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void lineWithoutBarChangesNothing()
    {
        clsWardenMsg m = filled(wmDeactive);
        const Fields before = fieldsOf(m);
        // A line with no "|" is turned down before any field is touched, unlike the broken lines
        // below, which reset what they did not reach.
        QVERIFY(!m.TranslateData(QStringLiteral("3 2 60")));
        compareFields(m, before);
    }

    void brokenLinesAreReported_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("pcNo");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("minutes");
        // The status field "x" fails the parse, so both status and minutes stay at 0 and the 60
        // that follows is never read.
        QTest::newRow("status is a letter") << "3|x|60|-|-|0|-"
                                            << "3" << 0 << 0;
        // With five fields, the first three are read before the count check fails, so status 2 and
        // minutes 60 survive.
        QTest::newRow("fewer than seven fields") << "3|2|60|T|P"
                                                 << "3" << 2 << 60;
        QTest::newRow("two fields only") << "3|2"
                                         << "3" << 2 << 0;
    }

    void brokenLinesAreReported()
    {
        QFETCH(QString, line);
        QFETCH(QString, pcNo);
        QFETCH(int, status);
        QFETCH(int, minutes);
        testsupport::TestEnvironment env;
        clsWardenMsg m = filled(wmPing);
        // The default error mode raises one Critical box titled "GuardLink", and its text names
        // the failing method.
        QVERIFY(!m.TranslateData(line));
        // Fields reached before the failure keep their new values, the rest are reset.
        compareFields(m, { pcNo, status, minutes, "-", "-", 0, "-", "", "" });
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(env.messageBox.last().title, QStringLiteral("GuardLink"));
        QVERIFY(env.messageBox.last().text.contains(QStringLiteral("clsWardenMsg:TranslateData")));
        QCOMPARE(env.messageBox.last().icon(), platform::vb::Critical);

        // The same line parsed as outside input fails the same way, without a box.
        clsWardenMsg quiet = filled(wmPing);
        // Quiet mode gives the same field values and the same false result, but the box count
        // stays at 1.
        QVERIFY(!quiet.TranslateData(line, clsWardenMsg::ParseErrors::Quiet));
        compareFields(quiet, fieldsOf(m));
        QCOMPARE(env.messageBox.calls.size(), 1);
    }

    void loginFailedLineShiftsFieldsWhenReadBack()
    {
        testsupport::TestEnvironment env;
        // The line is "3|11|-||T|P|90|M|H|A". Read back, each field lands one column to the right
        // of where it was written.
        const QString line = filled(wmLoginFailed).CreateDataForClient();
        QCOMPARE(line.count(QLatin1Char('|')), 9);
        clsWardenMsg m;
        QVERIFY(m.TranslateData(line));
        // Traced: "-" gives minutes 0, "" gives TimeCode, "T" gives PrePaidName, "P" gives limit
        // 0, "90" gives Message, "M" gives host, "H" gives address, and "A" is dropped as an extra
        // field.
        compareFields(m, { "3", 11, 0, "", "T", 0, "90", "M", "H" });
    }

    void builtLinesReadBack()
    {
        // Random field texts (no "|") through every status the console builds and back.
        testsupport::TestEnvironment env;
        // A fixed seed gives the same 500 rounds on every run, so a failure can be reproduced.
        QRandomGenerator random(4711);
        const QString alphabet = QStringLiteral("abcXYZ 0129.-_£é");
        auto text = [&] {
            QString s;
            // Every text has at least one character, so the empty host and address that are
            // written as "-" do not come up here.
            const int n = random.bounded(1, 8);
            for (int i = 0; i < n; ++i)
                s += alphabet.at(random.bounded(alphabet.size()));
            return s;
        };
        for (int round = 0; round < 500; ++round) {
            for (EWardenMsg status :
                { wmActive, wmDeactive, wmRestart, wmShutdown, wmPing, wmMessage, wmLoginOK, wmDeactiveNoLock }) {
                clsWardenMsg sent;
                sent.setPCNo(QString::number(random.bounded(1, 200)));
                sent.setStatus(status);
                sent.setMinutes(random.bounded(-1000, 100000));
                sent.setTimeCode(text());
                sent.setPrePaidName(text());
                sent.setTimeLimit(random.bounded(0, 100000));
                sent.setMessage(text());
                sent.setHostName(text());
                sent.setIPAddress(text());
                clsWardenMsg got;
                QVERIFY(got.TranslateData(sent.CreateDataForClient()));
                QCOMPARE(got.PCNo(), sent.PCNo());
                QCOMPARE(got.Status(), status);
                QCOMPARE(got.TimeCode(), sent.TimeCode());
                QCOMPARE(got.PrePaidName(), sent.PrePaidName());
                QCOMPARE(got.TimeLimit(), sent.TimeLimit());
                QCOMPARE(got.HostName(), sent.HostName());
                QCOMPARE(got.IPAddress(), sent.IPAddress());
            }
        }
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void randomLinesNeverEscapeTheParser()
    {
        // Outside input: whatever arrives, a quiet parse answers true or false and nothing else.
        testsupport::TestEnvironment env;
        QRandomGenerator random(1234);
        // The alphabet is weighted towards bars and characters that start or break numbers, so
        // many lines come close to the seven-field limit.
        const QString alphabet = QStringLiteral("0123456789||||--.. eE+&Hx");
        for (int round = 0; round < 5000; ++round) {
            QString line;
            const int n = random.bounded(0, 60);
            for (int i = 0; i < n; ++i)
                line += alphabet.at(random.bounded(alphabet.size()));
            clsWardenMsg m;
            if (m.TranslateData(line, clsWardenMsg::ParseErrors::Quiet)) {
                QVERIFY(!m.PCNo().trimmed().isEmpty());
                // An accepted line needs a non-blank first field and at least seven fields, which
                // means six or more bars.
                QVERIFY(line.count(QLatin1Char('|')) >= 6);
            }
        }
        QCOMPARE(env.messageBox.calls.size(), 0);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestWardenMsg)
#include "tst_wardenmsg.moc"
