/*
 * Tests HandleError, Procedure and ReportCollector inside a TestEnvironment that records message
 * boxes, the mouse pointer and the program folder instead of showing or using the real ones. A
 * report is three lines joined by CR LF: the error number, the step and the place separated by a
 * slash, and then either the given text or the current Err description. The title of the box comes
 * from the deliverable, and some deliverables differ in what happens around the box: one leaves
 * the pointer alone, and another writes to a log file and ends the program instead of showing
 * anything. Procedure::run executes a body, remembers the last step marker, and passes a raised
 * error to HandleError unless a handler claims it.
 */
#include "common/modErrorHandling.h"

#include "platform/AppPaths.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTest>

using common::Deliverable;
using platform::vb::Critical;

class TestErrorHandling : public QObject
{
    Q_OBJECT

private slots:
    void reportShowsThreeLinesUnderTheDeliverablesTitle()
    {
        testsupport::TestEnvironment env;
        // The hourglass is set first so that the later reset to the default pointer can be seen.
        env.pointer.setScreen(platform::PointerHourglass);
        // With no text argument, this description becomes the third line.
        vbrt::Err().Description = QStringLiteral("Unspecified error");

        common::HandleError(
            Deliverable::DbGate, -2147467259, QStringLiteral("clsSignOn:mbSet_DBConnection"), QStringLiteral("02"));

        QCOMPARE(env.messageBox.calls.size(), 1);
        const auto &box = env.messageBox.last();
        QCOMPARE(box.title, QStringLiteral("DbGate"));
        // Traced: the number as signed decimal, then step "02", a slash and the place, then the
        // Err description.
        QCOMPARE(box.text, QStringLiteral("-2147467259\r\n02/clsSignOn:mbSet_DBConnection\r\nUnspecified error"));
        QCOMPARE(box.icon(), Critical);
        QCOMPARE(box.buttons(), platform::vb::OKOnly);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    void givenTextReplacesTheDescription()
    {
        testsupport::TestEnvironment env;
        vbrt::Err().Description = QStringLiteral("Overflow");
        common::HandleError(Deliverable::OVCalc, 6, QStringLiteral("clsCalcMain:Calculate"), QStringLiteral("03"),
            QStringLiteral("Own words"));
        // The given text replaces "Overflow" on the third line.
        QCOMPARE(env.messageBox.last().text, QStringLiteral("6\r\n03/clsCalcMain:Calculate\r\nOwn words"));
    }

    void emptyStepStartsTheMiddleLineWithASlash()
    {
        testsupport::TestEnvironment env;
        common::HandleError(
            Deliverable::DbGate, 53, QStringLiteral("clsSignOn:DBPath"), QString(), QStringLiteral("x"));
        // section(..., 1, 1) picks the middle line, and an empty step leaves only the slash before
        // the place.
        QCOMPARE(env.messageBox.last().text.section(QStringLiteral("\r\n"), 1, 1), QStringLiteral("/clsSignOn:DBPath"));
    }

    void membersProgramLeavesThePointerAlone()
    {
        testsupport::TestEnvironment env;
        env.pointer.setScreen(platform::PointerHourglass);
        common::HandleError(
            Deliverable::OVMemDB, 5, QStringLiteral("frmMain:Load"), QStringLiteral("01"), QStringLiteral("t"));
        // For this deliverable the pointer stays an hourglass, but the box is still shown.
        QCOMPARE(env.pointer.screen(), platform::PointerHourglass);
        QCOMPARE(env.messageBox.calls.size(), 1);
    }

    void liveUpdateAppendsToItsLogAndEndsTheProgram()
    {
        testsupport::TestEnvironment env;
        int ended = 0;
        // The program-end hook is replaced so that the test process keeps running, and each call
        // is counted.
        common::setProgramEnd([&] { ++ended; });
        vbrt::Err().Description = QStringLiteral("File not found");

        common::HandleError(Deliverable::OVLivUPD, 53, QStringLiteral("frmTransfer:GetFile"), QStringLiteral("04"));
        common::HandleError(
            Deliverable::OVLivUPD, 6, QStringLiteral("modMain:Main"), QStringLiteral("01"), QStringLiteral("x"));

        QCOMPARE(env.messageBox.calls.size(), 0);
        QCOMPARE(ended, 2);
        QFile log(platform::joinPath(env.programFolder(), QStringLiteral("ovluelog.dat")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Each report is written in double quotes followed by CR LF, and the second call appends
        // after the first instead of replacing it.
        QCOMPARE(QString::fromUtf8(log.readAll()),
            QStringLiteral("\"53\r\n04/frmTransfer:GetFile\r\nFile not found\"\r\n"
                           "\"6\r\n01/modMain:Main\r\nx\"\r\n"));
        // Resetting the hook matters because the lambda above holds a reference to `ended`, which
        // is gone once this slot returns.
        common::setProgramEnd([] {});
    }

    // The handler convention: the step marker in force at the failure is reported, the result
    // keeps the value it had, and nothing escapes to the caller.
    void procedureReportsTheStepAndKeepsTheResult()
    {
        testsupport::TestEnvironment env;
        bool result = false;
        int reached = 0;
        common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:Get_PCItems"));
        const bool completed = proc.run([&] {
            // Only the last step set before the failure is reported, here "02" and not "01".
            proc.step("01");
            reached = 1;
            proc.step("02");
            // The raise leaves the body, so `result = true` never runs and reached stays 1.
            vbrt::raise(vbrt::errnum::SubscriptOutOfRange);
            result = true;
        });
        QVERIFY(!completed);
        QVERIFY(!result);
        QCOMPARE(reached, 1);
        QCOMPARE(env.messageBox.last().text, QStringLiteral("9\r\n02/clsMain:Get_PCItems\r\nSubscript out of range"));
        QCOMPARE(env.messageBox.last().title, QStringLiteral("OV DB Server.dll"));
    }

    void handlerThatKnowsTheNumberReportsNothing()
    {
        testsupport::TestEnvironment env;
        common::Procedure proc(Deliverable::DbGate, QStringLiteral("clsSignOn:x"));
        int seen = 0;
        // The second argument is a handler that sees the raised error, and returning true claims
        // it, so no box is shown.
        proc.run([&] { vbrt::raise(vbrt::errnum::ProviderNotFound); },
            [&](const vbrt::VbError &e) {
                seen = e.number();
                return true;
            });
        QCOMPARE(seen, 3706);
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    // While a collector lives, its deliverable's reports go to it, the innermost first, and
    // show no box; another deliverable's still do, and so does everything after it goes.
    void aCollectorKeepsItsDeliverablesReports()
    {
        testsupport::TestEnvironment env;
        // Each call builds a Procedure for the given deliverable, sets step "03" and raises inside
        // run.
        const auto fail = [](Deliverable d, const char *place) {
            common::Procedure proc(d, QString::fromLatin1(place));
            proc.step("03");
            proc.run([] { vbrt::raise(vbrt::errnum::SubscriptOutOfRange); });
        };
        common::ReportCollector outer(Deliverable::OVLogImp);
        {
            common::ReportCollector inner(Deliverable::OVLogImp);
            // The OVLogImp report goes to the innermost live collector, while the DbGate one below
            // still shows its box.
            fail(Deliverable::OVLogImp, "clsItemSession:SetUp");
            fail(Deliverable::DbGate, "clsSignOn:x");
            // The outer collector gets nothing while the inner one lives.
            QCOMPARE(inner.reports().size(), 1);
            QCOMPARE(inner.reports().at(0).number, 9);
            QCOMPARE(inner.reports().at(0).place, QStringLiteral("clsItemSession:SetUp"));
            QCOMPARE(inner.reports().at(0).step, QStringLiteral("03"));
            QCOMPARE(inner.reports().at(0).text, QStringLiteral("Subscript out of range"));
        }
        // With the inner collector destroyed, this report reaches the outer one.
        fail(Deliverable::OVLogImp, "clsItemShift:SetUp");
        QCOMPARE(outer.reports().size(), 1);
        // The single box is the DbGate report from inside the block.
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(env.messageBox.last().title, QStringLiteral("DbGate"));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestErrorHandling)
#include "tst_errorhandling.moc"
