// Bounded randomized lines through the classifier and the records: whatever a log holds, a line
// is taken, refused or reported, the reading goes on, and the day still writes.

#include "tests/ovlogimp/LogFixture.h"

#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsItemLogFile.h"
#include "ovlogimp/clsLogAnalysis.h"
#include "platform/db/Connection.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QTest>

using namespace ovlogimp;

namespace {

// Fragments of every line kind mixed with bad input: two currency signs, a negative, a huge
// exponent, a ten-digit number, an impossible date, a quote, SQL text and a non-ASCII letter.
const QStringList kPieces {
    QStringLiteral("PC 1"),
    QStringLiteral("PC"),
    QStringLiteral(","),
    QStringLiteral(", "),
    QStringLiteral("|"),
    QStringLiteral(":"),
    QStringLiteral("$"),
    QStringLiteral("£"),
    QStringLiteral("1.5"),
    QStringLiteral("-2"),
    QStringLiteral("1e308"),
    QStringLiteral("9999999999"),
    QStringLiteral("10:00"),
    QStringLiteral("1:30"),
    QStringLiteral("Normal"),
    QStringLiteral("O'Brien%5"),
    QStringLiteral("'); DROP TABLE User;--"),
    QStringLiteral(">>"),
    QStringLiteral("<<"),
    QStringLiteral(" Sign On: "),
    QStringLiteral(" Sign Off: "),
    QStringLiteral("26/10/2005 18:38:40"),
    QStringLiteral("31.02.2005"),
    QStringLiteral("#"),
    QStringLiteral("End Total "),
    QStringLiteral(" "),
    QStringLiteral("abc"),
    QString(QChar(0x00e9)),
};

// One valid line of each kind a log holds besides the date line: both session layouts, a sign-on,
// a sign-off and an end total.
const QStringList kValid {
    QStringLiteral("PC 4, 14:05,15:35,1:30|1.5,0|Normal:$2.25, $3.75,M17"),
    QStringLiteral("PC 2, 10:00,10:45,0:45,1,0,0,0,0,0,0,0,2,Student:$1.00,$4.00"),
    QStringLiteral(">> 26/10/2005 18:38:40 Sign On: Ann, Bob >>"),
    QStringLiteral("<< 26.10.2005 22:01:05 Sign Off: Ann <<"),
    QStringLiteral("End Total 12.5"),
};

// A valid line with a piece replaced, or pieces strung together at random.
QString randomLine(QRandomGenerator &random)
{
    // how is 0, 1 or 2: 0 keeps a valid line, 1 replaces 0 to 3 characters of one at a random
    // place with a piece, and 2 strings together 1 to 23 pieces.
    const int how = random.bounded(3);
    if (how < 2) {
        QString line = kValid.at(random.bounded(static_cast<int>(kValid.size())));
        if (how == 1) {
            const int at = random.bounded(static_cast<int>(line.size()));
            // A length of 0 inserts the piece without removing anything.
            const int length = random.bounded(0, 4);
            line.replace(at, length, kPieces.at(random.bounded(static_cast<int>(kPieces.size()))));
        }
        return line;
    }
    QString line;
    const int pieces = random.bounded(1, 24);
    for (int i = 0; i < pieces; ++i)
        line += kPieces.at(random.bounded(static_cast<int>(kPieces.size())));
    return line;
}

} // namespace

class TestLogFuzz : public QObject
{
    Q_OBJECT

private slots:
    void randomLinesNeverStopTheDay()
    {
        testsupport::TestEnvironment env;
        env.messageBox.answerAllWith(platform::vb::ResultOK);
        const QString database = env.path(QStringLiteral("ovrpt.mdb"));
        CreateNewReportsDatabase(database);
        clsLogAnalysis import;
        import.Initialize(database);
        // A fixed seed draws the same 2999 lines on every run, so a failure repeats.
        QRandomGenerator random(20261214);

        auto &connection = *import.DBConnection()->DBConnection();
        // The file object is driven directly, so the test opens the transaction itself and commits
        // it after DBUpdateALL.
        connection.BeginTrans();
        clsItemLogFile file(import);
        // The date line comes first so every later record has a date to join.
        QVERIFY(file.ProcessLine(QStringLiteral("#2005-10-26 09:00:00#"), 1));
        int taken = 0;
        // n stays within qint16 since it stops at 3000.
        for (qint16 n = 2; n <= 3000; ++n) {
            const QString line = randomLine(random);
            const bool result = file.ProcessLine(line, n);
            const auto kind = clsItemLogFile::meIdentifyTable(line);
            // A line of no kind must be refused and kept as BadLine; a session or shift kind must
            // be taken even when malformed; results for date and end-total lines are not checked.
            if (kind == clsItemLogFile::lkNone) {
                QVERIFY(!result);
                QCOMPARE(file.BadLine(), line);
            } else if (kind != clsItemLogFile::lkDate && kind != clsItemLogFile::lkEndTotal) {
                QVERIFY(result);
                ++taken;
            }
        }
        const int sessions = file.sessionCount();
        const int shifts = file.shiftCount();
        // Taken lines that fail to parse add no record, so the records can only fall short of the
        // taken count.
        QVERIFY(sessions + shifts <= taken);
        // At least one session and one shift make the write below store rows of both kinds.
        QVERIFY(sessions > 0 && shifts > 0);
        QVERIFY(file.DBUpdateALL(enuInsert));
        connection.CommitTrans();
        QCOMPARE(logfixture::count(database, QStringLiteral("Session")), sessions);
        // Each stored session has exactly one Goods row.
        QCOMPARE(logfixture::count(database, QStringLiteral("Goods")), sessions);
        QCOMPARE(logfixture::count(database, QStringLiteral("Shift")), shifts);
        // Every stored session points at a category row.
        QCOMPARE(
            logfixture::count(database, QStringLiteral("Session WHERE User_ID NOT IN (SELECT User_ID FROM User)")), 0);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestLogFuzz)
#include "tst_logfuzz.moc"
