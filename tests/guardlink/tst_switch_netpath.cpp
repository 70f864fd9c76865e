/*
 * Tests clsSwitch in network-path mode, where a command is written to a station's guard file on
 * its share and the guard answers through its own reply file in a shared folder. NetHall builds
 * three stations, one with only an IP address, initialises the link and records each DataArrived
 * as "station|status"; tick() fires the link's poll at once on the test's clock. Commands are
 * checked by reading guard files back, replies by writing reply files with chosen modification
 * times. When a guard-file write fails the link asks for a new path through the file dialog, and
 * AnsweringDialog lets a test send to another station while that question is open.
 */
#include "guardlink/clsSwitch.h"
#include "guardlink/clsWardenMsg.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/files/FileAttributes.h"
#include "tests/support/GuardPeer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace guardlink;

namespace {

// The mode number Switch_Initialize takes for guard files on shares.
constexpr int16_t NetworkPathMode = 2;

// Three stations reached through guard files on their shares; PC 2 has only an IP address,
// which does not count in this mode. Replies come through "PC n.wlf" in the WEF folder.
class NetHall
{
public:
    // replyFiles and wefFolder let a test turn the reply poll off or leave the reply folder
    // uncreated.
    explicit NetHall(bool replyFiles = true, bool wefFolder = true)
        : link(GuardEndpoints {
            QStringLiteral("127.0.0.1"), testsupport::GuardPeer::freePort(), testsupport::GuardPeer::freePort() })
        , pcs(vbrt::makeCollection<ovdblib::clsIPCItem>())
    {
        QDir root(env.path(QString()));
        root.mkpath(QStringLiteral("share1"));
        root.mkpath(QStringLiteral("share3"));
        root.mkpath(QStringLiteral("share3b"));
        if (wefFolder)
            root.mkpath(QStringLiteral("WEF"));
        // PC 2 gets an empty guard path, so only PC 1 and PC 3 have files; share3b stays empty for
        // tests that move PC 3.
        const QStringList paths { path("share1/guard.tmr"), QString(), path("share3/guard.tmr") };
        for (int i = 1; i <= 3; ++i) {
            auto pc = std::make_shared<ovdblib::clsPCItem>();
            pc->setPCID(QStringLiteral("PC %1").arg(i));
            pc->setNetPath(paths.at(i - 1));
            pc->setIPAddress(QStringLiteral("127.0.0.1%1").arg(i));
            pcs->add(pc, pc->PCID());
        }
        link.setPCItems(pcs);
        // Each reply becomes "station|status", for example "3|1", which is what the tests compare.
        QObject::connect(&link, &clsSwitch::DataArrived,
            [this](clsWardenMsg *m) { received << m->PCNo() + QLatin1Char('|') + QString::number(m->Status()); });
        // Returns true only when reply files are on, as replyFilesSwitchThePollOn checks.
        initialised = link.Switch_Initialize(NetworkPathMode, replyFiles, path("WEF"));
    }

    QString path(const QString &relative) const { return env.path(relative); }
    QString replyFile(int station) const { return path(QStringLiteral("WEF/PC %1.wlf").arg(station)); }
    ovdblib::PCItemPtr pc(int station) const { return pcs->item(QStringLiteral("PC %1").arg(station)); }
    // The link's poll timer is found among its children by object name.
    QTimer *timer() const { return link.findChild<QTimer *>(QStringLiteral("tmrNetPath")); }
    // Runs the timeout slot at once instead of waiting out the two-second interval.
    void tick() { QMetaObject::invokeMethod(timer(), "timeout"); }

    // Writes a reply file and gives it the modification time wanted, on the test's clock.
    void write(const QString &file, const QByteArray &bytes, const QDateTime &modified)
    {
        QFile f(file);
        // Truncate drops any longer earlier content.
        QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // Set after closing, so the write itself cannot leave a different time behind.
        env.clock.setFileTime(file, modified);
    }

    static QByteArray content(const QString &file)
    {
        QFile f(file);
        // A missing file reads as this marker, so a comparison fails plainly instead of matching
        // empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    testsupport::TestEnvironment env;
    clsSwitch link;
    vbrt::CollectionPtr<ovdblib::clsIPCItem> pcs;
    bool initialised = false;
    QStringList received;
};

// A file dialog that runs something while it is open, as a modal dialog lets replies and
// ticks run, and then answers.
class AnsweringDialog : public platform::IFileDialog
{
public:
    explicit AnsweringDialog(std::function<QString()> answer)
        : m_answer(std::move(answer))
    { }
    QString showOpen(const platform::FileDialogRequest &request) override
    {
        // The title shows which station the question was for; the answer may then call back into
        // the link before returning.
        titles << request.title;
        return m_answer();
    }
    // Save requests take the same path, so either kind is recorded.
    QString showSave(const platform::FileDialogRequest &request) override { return showOpen(request); }
    QStringList titles;

private:
    std::function<QString()> m_answer;
};

} // namespace

class TestSwitchNetPath : public QObject
{
    Q_OBJECT

private slots:
    void replyFilesSwitchThePollOn_data()
    {
        QTest::addColumn<bool>("replyFiles");
        QTest::newRow("reply files on") << true;
        QTest::newRow("reply files off") << false;
    }

    void replyFilesSwitchThePollOn()
    {
        QFETCH(bool, replyFiles);
        NetHall hall(replyFiles);
        // Both initialisation and the poll timer follow the reply-files flag.
        QCOMPARE(hall.initialised, replyFiles);
        QCOMPARE(hall.timer()->isActive(), replyFiles);
        QCOMPARE(hall.timer()->interval(), 2000);
        // Commands are written either way.
        QVERIFY(hall.link.UpdateWardenStatus(QStringLiteral("PC 1"), QStringLiteral("1|1|-|-|-|0|-|H|A")));
        // The guard file holds exactly the command followed by CRLF.
        QCOMPARE(NetHall::content(hall.path("share1/guard.tmr")), QByteArray("1|1|-|-|-|0|-|H|A\r\n"));
    }

    void commandReplacesTheGuardFile()
    {
        NetHall hall;
        const QString guardFile = hall.path("share3/guard.tmr");
        hall.write(guardFile, "3|1|-|-|-|0|-|an older and longer line\r\nsecond\r\n", hall.env.clock.now());
        QVERIFY(hall.link.UpdateWardenStatus(QStringLiteral("PC 3"), QStringLiteral("3|2|60|-|Std £1|0|-|H|A")));
        // The longer earlier content is gone, and the pound sign is written as the single Latin-1
        // byte 0xA3.
        QCOMPARE(NetHall::content(guardFile),
            QByteArray("3|2|60|-|Std \xA3"
                       "1|0|-|H|A\r\n"));
        // NetworkPath reports the file last written; PerformUpdate stays false because no new path
        // was asked for.
        QCOMPARE(hall.link.NetworkPath(), guardFile);
        QVERIFY(!hall.link.PerformUpdate());
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        QCOMPARE(hall.env.fileDialog.requests.size(), 0);
    }

    void stationWithoutGuardFileNeedsNoConnection()
    {
        NetHall hall;
        // PC 2 has only an IP address and no guard file, so no connection is needed in this mode.
        QVERIFY(!hall.link.DoNeedToConnect(QStringLiteral("PC 2")));
        QVERIFY(hall.link.DoNeedToConnect(QStringLiteral("PC 3")));
    }

    void missingReplyFileIsCreatedEmptyAndNotRead()
    {
        NetHall hall;
        hall.tick();
        // The first tick creates each missing reply file holding just CRLF, and only for stations
        // with a guard file.
        QCOMPARE(NetHall::content(hall.replyFile(1)), QByteArray("\r\n"));
        QCOMPARE(NetHall::content(hall.replyFile(3)), QByteArray("\r\n"));
        QVERIFY(!QFileInfo::exists(hall.replyFile(2)));
        // The new file's time is noted, so its creation is never read as a reply.
        QCOMPARE(hall.pc(1)->WEFDateModified(), platform::FileDateTime(hall.replyFile(1)));
        QVERIFY(!hall.pc(2)->WEFDateModified().isValid());
        QVERIFY(hall.received.isEmpty());
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void replyFileWaitingAtStartIsOnlyNoted()
    {
        NetHall hall;
        const QDateTime t(QDate(2026, 12, 14), QTime(9, 0, 0));
        // A file already waiting before the first tick only has its time noted and is never
        // delivered.
        hall.write(hall.replyFile(3), "3|1|-|-|-|0|-|H|A\r\n", t);
        hall.tick();
        hall.tick();
        QVERIFY(hall.received.isEmpty());
        QCOMPARE(hall.pc(3)->WEFDateModified(), t);
    }

    void newerReplyIsReadOnceAndSameSecondIsNot()
    {
        NetHall hall;
        hall.tick();
        const QDateTime t0 = hall.pc(3)->WEFDateModified();
        QVERIFY(t0.isValid());

        // A time 600 ms after the noted one does not count as newer.
        hall.write(hall.replyFile(3), "3|1|-|-|-|0|-|H|A\r\n", t0.addMSecs(600));
        hall.tick();
        QVERIFY(hall.received.isEmpty());

        // Two seconds later is newer: the first tick reads it and notes the time, and the second
        // finds nothing new.
        hall.write(hall.replyFile(3), "3|1|-|-|-|0|-|H|A\r\n", t0.addSecs(2));
        hall.tick();
        hall.tick();
        QCOMPARE(hall.received, QStringList { "3|1" });
        QCOMPARE(hall.pc(3)->WEFDateModified(), t0.addSecs(2));

        // Rewritten within the second already seen: not read.
        hall.write(hall.replyFile(3), "3|2|30|-|-|0|-\r\n", t0.addSecs(2).addMSecs(700));
        hall.tick();
        QCOMPARE(hall.received, QStringList { "3|1" });
    }

    void emptyReplyGivesNoEventAndIsTriedAgain()
    {
        NetHall hall;
        hall.tick();
        const QDateTime t0 = hall.pc(3)->WEFDateModified();
        // An empty file five seconds newer is skipped without noting its time, so it stays newer
        // than the noted one.
        hall.write(hall.replyFile(3), QByteArray(), t0.addSecs(5));
        hall.tick();
        QVERIFY(hall.received.isEmpty());
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        // The noted time is unchanged, which is why the next tick looks at this file again.
        QCOMPARE(hall.pc(3)->WEFDateModified(), t0);

        // The guard fills it in the same second: the next tick still reads it.
        hall.write(hall.replyFile(3), "3|1|-|-|-|0|-|H|A\r\n", t0.addSecs(5));
        hall.tick();
        QCOMPARE(hall.received, QStringList { "3|1" });
    }

    // A reply file speaks for its own station only, and outside input never brings up a box.
    void replyFileSpeaksForItsOwnStation_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("received");
        // Only a line naming station 3 is taken from PC 3's reply file.
        QTest::newRow("its own station") << QByteArray("3|2|60|-|Std|90|-|H|A\r\n") << QStringList { "3|2" };
        QTest::newRow("another station") << QByteArray("1|2|60|-|Std|90|-|H|A\r\n") << QStringList {};
        // A leading zero does not make the line station 3's.
        QTest::newRow("station number with a leading zero") << QByteArray("03|2|60|-|-|0|-\r\n") << QStringList {};
        QTest::newRow("status is a letter") << QByteArray("3|x|60|-|-|0|-\r\n") << QStringList {};
        QTest::newRow("fewer than seven fields") << QByteArray("3|2|60\r\n") << QStringList {};
        // Status 13 is dropped as well.
        QTest::newRow("status 13") << QByteArray("3|13|0|-|-|0|-\r\n") << QStringList {};
        // A line of over 4100 bytes is dropped even though it begins as a valid reply.
        QTest::newRow("overlong line") << QByteArray("3|1|-|-|-|0|-|") + QByteArray(4100, 'H') << QStringList {};
    }

    void replyFileSpeaksForItsOwnStation()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, received);
        NetHall hall;
        hall.tick();
        // Three seconds newer than the noted time, so the next tick reads it.
        hall.write(hall.replyFile(3), content, hall.pc(3)->WEFDateModified().addSecs(3));
        hall.tick();
        QCOMPARE(hall.received, received);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void replyFolderThatCannotBeWrittenStopsTheTick()
    {
        // No WEF folder, so the reply files cannot be created.
        NetHall hall(true, false);
        hall.tick();
        // The first tick shows a critical report naming the routine and then a warning for PC 1,
        // and goes no further.
        QCOMPARE(hall.env.messageBox.calls.size(), 2);
        const auto &report = hall.env.messageBox.calls.at(0);
        QCOMPARE(report.icon(), platform::vb::Critical);
        QVERIFY(report.text.contains(QStringLiteral("clsSwitch:mbCreateWardenEntryFiles")));
        const auto &box = hall.env.messageBox.calls.at(1);
        QCOMPARE(box.text, QStringLiteral("Cannot access Warden Entry File for PC 1"));
        QCOMPARE(box.title, QStringLiteral("GuardLink"));
        QCOMPARE(box.icon(), platform::vb::Exclamation);
        // The remaining stations wait for the next tick.
        QVERIFY(!hall.pc(3)->WEFDateModified().isValid());
    }

    void tickDoesNotStartInsideItself()
    {
        NetHall hall;
        // On the pump's first call a second tick is fired from inside the running one; the pump
        // count must still come out at three.
        hall.env.pump.at(1, [&] { hall.tick(); });
        hall.tick();
        QCOMPARE(hall.env.pump.calls, 3);
    }

    void writeFailureAsksOnceAndResends()
    {
        NetHall hall;
        // The folder "gone" does not exist, so writing PC 3's guard file fails.
        const QString lost = hall.path("gone/guard.tmr");
        const QString found = hall.path("share3b/guard.tmr");
        hall.pc(3)->setNetPath(lost);
        hall.env.fileDialog.expect(found);

        // The send still succeeds: the failed write opens the question once, starting at the lost
        // path, and the command is written to the file picked.
        QVERIFY(hall.link.UpdateWardenStatus(QStringLiteral("PC 3"), QStringLiteral("3|1|-|-|-|0|-|H|A")));
        QCOMPARE(hall.env.fileDialog.requests.size(), 1);
        QCOMPARE(hall.env.fileDialog.requests.first().title, QStringLiteral("Select Network path for PC 3"));
        QCOMPARE(hall.env.fileDialog.requests.first().fileName, lost);
        QCOMPARE(NetHall::content(found), QByteArray("3|1|-|-|-|0|-|H|A\r\n"));
        QCOMPARE(hall.pc(3)->NetPath(), found);
        QCOMPARE(hall.link.NetworkPath(), found);
        // PerformUpdate reports that a new path was taken during this send.
        QVERIFY(hall.link.PerformUpdate());
        QCOMPARE(hall.env.messageBox.calls.size(), 0);

        // The next send starts afresh.
        QVERIFY(hall.link.UpdateWardenStatus(QStringLiteral("PC 3"), QStringLiteral("3|1|-|-|-|0|-|H|A")));
        // The flag is cleared again by the next send, which writes without trouble.
        QVERIFY(!hall.link.PerformUpdate());
    }

    void resendThatFailsAgainAsksNoMore()
    {
        NetHall hall;
        const QString lostAgain = hall.path("gone2/guard.tmr");
        hall.pc(3)->setNetPath(hall.path("gone/guard.tmr"));
        // The path picked lies in a missing folder too.
        hall.env.fileDialog.expect(lostAgain);

        QVERIFY(hall.link.UpdateWardenStatus(QStringLiteral("PC 3"), QStringLiteral("3|1|-|-|-|0|-|H|A")));
        QCOMPARE(hall.env.fileDialog.requests.size(), 1);
        // The picked path is stored even though writing to it fails, and no second question or box
        // follows.
        QCOMPARE(hall.pc(3)->NetPath(), lostAgain);
        QVERIFY(hall.link.PerformUpdate());
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void stationSentToWhileTheQuestionIsOpenKeepsItsPath()
    {
        // The question is modal: a reply handled while it is open makes the console answer
        // another station. The file picked still belongs to the station whose write failed.
        NetHall hall;
        const QString lost = hall.path("gone/guard.tmr");
        const QString found = hall.path("share3b/guard.tmr");
        const QString pc1File = hall.path("share1/guard.tmr");
        hall.pc(3)->setNetPath(lost);
        // While the question is open a command goes to PC 1, as a reply handled during a modal
        // dialog would cause.
        AnsweringDialog dialog([&] {
            hall.link.UpdateWardenStatus(QStringLiteral("PC 1"), QStringLiteral("1|2|30|-|-|0|-|H|A"));
            return found;
        });
        // Only the file dialog is replaced; the previous services are put back right after the
        // send.
        const platform::Services previous = platform::install(platform::Services { .fileDialog = &dialog });

        QVERIFY(hall.link.UpdateWardenStatus(QStringLiteral("PC 3"), QStringLiteral("3|1|-|-|-|0|-|H|A")));
        platform::restore(previous);
        QCOMPARE(dialog.titles, QStringList { "Select Network path for PC 3" });
        QCOMPARE(hall.pc(3)->NetPath(), found);
        // PC 1 keeps its path and gets its own command: the picked path goes only to PC 3, whose
        // write failed.
        QCOMPARE(hall.pc(1)->NetPath(), pc1File);
        QCOMPARE(NetHall::content(found), QByteArray("3|1|-|-|-|0|-|H|A\r\n"));
        QCOMPARE(NetHall::content(pc1File), QByteArray("1|2|30|-|-|0|-|H|A\r\n"));
        QCOMPARE(hall.link.NetworkPath(), found);
        QVERIFY(hall.link.PerformUpdate());
    }

    void cancelledQuestionLeavesEverything()
    {
        NetHall hall;
        const QString lost = hall.path("gone/guard.tmr");
        hall.pc(3)->setNetPath(lost);
        // An empty answer is a cancelled question.
        hall.env.fileDialog.expect(QString());
        QVERIFY(hall.link.UpdateWardenStatus(QStringLiteral("PC 3"), QStringLiteral("3|1|-|-|-|0|-|H|A")));
        QCOMPARE(hall.pc(3)->NetPath(), lost);
        // PC 3 keeps the lost path, and PerformUpdate stays false.
        QCOMPARE(hall.link.NetworkPath(), lost);
        QVERIFY(!hall.link.PerformUpdate());
    }

    void pingReadsTheGuardFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<none>": no guard file
        QTest::addColumn<QStringList>("received");
        QTest::newRow("line of the station") << QByteArray("3|2|60|-|Std|90|-|H|A\r\n") << QStringList { "3|2" };
        QTest::newRow("line of another station") << QByteArray("1|2|60|-|Std|90|-|H|A\r\n") << QStringList {};
        QTest::newRow("no guard file") << QByteArray("<none>") << QStringList {};
    }

    void pingReadsTheGuardFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, received);
        // Reply files are off, so only the ping reads the guard file.
        NetHall hall(false);
        if (content != "<none>")
            hall.write(hall.path("share3/guard.tmr"), content, hall.env.clock.now());
        hall.link.PingWarden(QStringLiteral("PC 3"));
        QCOMPARE(hall.received, received);
        // A ping pumps events exactly twice, whether or not a line was found.
        QCOMPARE(hall.env.pump.calls, 2);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestSwitchNetPath)
#include "tst_switch_netpath.moc"
