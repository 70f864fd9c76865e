// The members program used as the operator uses it: the real program is started as a process
// on a virtual screen (Xvfb) with a fresh data folder and driven by its keys through xdotool.
// A member is created with a first payment, found by the quick check, and topped up in the
// details window; the console's member pane, a real ucPatronAccnt over the same file, then shows
// the new balance and both transactions. Pictures of the screen go to "endtoend-shots" in the
// folder the test runs in (its build folder under ctest) when ImageMagick's import is installed.

#include "ovdblib/MainDatabase.h"
#include "panes/patronaccnt/ucPatronAccnt.h"
#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsMemberFactory.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <filesystem>

#include <sys/prctl.h>

namespace {

// One step of the program on a busy two-core machine under the sanitizers.
constexpr int kWait = 60000;

void endWithParent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}
const QString kMainTitle = QStringLiteral("^OV Membership database$");

} // namespace

class TestMemDBEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QProcess m_screen;
    QString m_display;
    QProcess m_members;
    QString m_shots;
    QString m_screenSaid;
    QString m_membersSaid;

    // The programs' environment on the screen, their user's folders in home (the test's own when
    // none is given).
    QProcessEnvironment childEnvironment(const QString &home = {}) const
    {
        const QDir user(home.isEmpty() ? m_home.path() : home);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), user.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), user.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), user.filePath(QStringLiteral("runtime")));
        // No desktop bus here: the program offers its connector to nobody.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        return environment;
    }

    // Starts the members program with its user's folders in home (the test's own when none is
    // given). What the program says on its way goes to the test's log when the test fails.
    bool startMembersProgram(const QString &home = {})
    {
        m_members.setProcessEnvironment(childEnvironment(home));
        m_members.setChildProcessModifier(endWithParent);
        m_members.setProcessChannelMode(QProcess::MergedChannels);
        m_members.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ovmemdb")), {});
        return m_members.waitForStarted();
    }

    QString xdotool(const QStringList &arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(childEnvironment());
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(kWait);
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }

    // Whether a child still runs, or how it ended.
    static QString standing(QProcess &process)
    {
        if (process.program().isEmpty())
            return QStringLiteral("was not started");
        // Takes in an end the event loop has not handled yet.
        process.waitForFinished(0);
        if (process.state() != QProcess::NotRunning)
            return QStringLiteral("still runs");
        if (process.exitStatus() == QProcess::CrashExit)
            return QStringLiteral("ended by a signal");
        return QStringLiteral("ended with exit status %1").arg(process.exitCode());
    }

    // What the screen and the program said, and how each stands, for a failure's report.
    QString said()
    {
        const QString screen = standing(m_screen);
        const QString members = standing(m_members);
        m_screenSaid += QString::fromLocal8Bit(m_screen.readAllStandardError());
        if (m_members.isOpen())
            m_membersSaid += QString::fromLocal8Bit(m_members.readAll());
        return QStringLiteral("screen %1 %2; it said:\n%3\nthe program %4; it said:\n%5")
            .arg(m_display, screen, m_screenSaid, members, m_membersSaid);
    }

    // The socket files the screen takes clients on, as the system lists the sockets it holds.
    QStringList screenSocketFiles() const
    {
        QSet<QByteArray> held;
        const std::filesystem::path fds = QStringLiteral("/proc/%1/fd").arg(m_screen.processId()).toStdString();
        std::error_code error;
        for (const auto &fd : std::filesystem::directory_iterator(fds, error))
            held.insert(QByteArray::fromStdString(std::filesystem::read_symlink(fd.path(), error).string()));
        QFile table(QStringLiteral("/proc/net/unix"));
        if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QStringList files;
        for (const QByteArray &line : table.readAll().split('\n')) {
            // "Num RefCount Protocol Flags Type St Inode Path"; an abstract name starts with "@".
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() == 8 && fields.at(7).startsWith('/') && held.contains("socket:[" + fields.at(6) + "]"))
                files << QString::fromLocal8Bit(fields.at(7));
        }
        return files;
    }

    bool screenAnswers() const
    {
        QProcess tool;
        tool.setProcessEnvironment(childEnvironment());
        tool.start(QStringLiteral("xdotool"), { QStringLiteral("getdisplaygeometry") });
        return tool.waitForFinished(kWait) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }

    // The visible windows whose title matches.
    QStringList windows(const QString &title) const
    {
        const QString found
            = xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title });
        return found.isEmpty() ? QStringList() : found.split(QLatin1Char('\n'));
    }

    // The window takes the keys; on a screen without a window manager nobody else gives it
    // the focus.
    void focus(const QString &window) const
    {
        xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
    }

    void keys(const QStringList &names) const { xdotool(QStringList { QStringLiteral("key") } + names); }
    void type(const QString &text) const { xdotool({ QStringLiteral("type"), text }); }

    // Lets the program take what was typed before the next step looks.
    void settle() const { QTest::qWait(700); }

    void shot(const QString &name) const
    {
        if (m_shots.isEmpty())
            return;
        QProcess import;
        import.setProcessEnvironment(childEnvironment());
        import.start(QStringLiteral("import"),
            { QStringLiteral("-window"), QStringLiteral("root"),
                QDir(m_shots).filePath(name + QStringLiteral(".png")) });
        import.waitForFinished(kWait);
    }

    QString membersFile() const { return m_home.filePath(QStringLiteral("data/Quenlaris/Orvane/Dll/memdb.mdb")); }
    QList<QStringList> rows(const QString &sql) const { return testsupport::dbpeek::rows(membersFile(), sql, {}); }

private slots:
    void initTestCase()
    {
        for (const char *tool : { "Xvfb", "xdotool" }) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
        }
        QVERIFY(m_home.isValid());
        for (const char *folder : { "data", "config", "runtime" })
            QVERIFY(QDir().mkpath(m_home.filePath(QLatin1String(folder))));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty()) {
            m_shots = QDir::current().filePath(QStringLiteral("endtoend-shots"));
            QDir().mkpath(m_shots);
        }
        // The screen and the program end with the test, also when a failed check aborts it: a screen
        // left behind would hold the output of whatever ran the suite open.
        m_screen.setChildProcessModifier(endWithParent);
        // The screen takes clients on its abstract socket alone. A number picked by -displayfd
        // comes with no lock file, so another program on the machine may take it for free and
        // clear its files in /tmp/.X11-unix; a screen whose socket file is gone makes a new one
        // when its last client leaves and then never serves the next client, which gives up with
        // "could not connect to display". Nor does it reset when its last client leaves (the
        // check below, before the program starts): a client that comes while it resets finds
        // no screen.
        m_screen.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                QStringLiteral("-nolisten"), QStringLiteral("unix"), QStringLiteral("-noreset") });
        QVERIFY2(m_screen.waitForStarted(), qPrintable(m_screen.errorString()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_screen.canReadLine(), qPrintable(said()), kWait);
        m_display = QLatin1Char(':') + QString::fromLocal8Bit(m_screen.readLine()).trimmed();
        // The number comes before the screen takes clients on a busy machine: the program starts
        // once the screen answers.
        QTRY_VERIFY2_WITH_TIMEOUT(screenAnswers(), qPrintable(said()), kWait);
        // Another program that clears the files in /tmp/.X11-unix finds none of the screen's, and a
        // client comes and goes before the program starts: the program still reaches the screen.
        QVERIFY2(screenSocketFiles().isEmpty(), qPrintable(screenSocketFiles().join(QLatin1Char('\n'))));
        QVERIFY2(screenAnswers(), qPrintable(said()));
    }

    void cleanup()
    {
        if (QTest::currentTestFailed())
            qWarning("%s", qPrintable(said()));
    }

    void cleanupTestCase()
    {
        if (m_members.state() != QProcess::NotRunning) {
            m_members.terminate();
            m_members.waitForFinished(kWait);
        }
        if (m_screen.state() != QProcess::NotRunning) {
            m_screen.terminate();
            m_screen.waitForFinished(kWait);
        }
    }

    void aMemberIsCreatedCheckedAndToppedUp()
    {
        QVERIFY(startMembersProgram());

        // The first start opens the quick check; Data Base opens the main window.
        QTRY_COMPARE_WITH_TIMEOUT(windows(QStringLiteral("^Quick start$")).size(), 1, kWait);
        const QString turret = windows(QStringLiteral("^Quick start$")).first();
        shot(QStringLiteral("01-quick-start"));
        focus(turret);
        keys({ QStringLiteral("alt+d") });
        QTRY_COMPARE_WITH_TIMEOUT(windows(kMainTitle).size(), 1, kWait);
        const QString main = windows(kMainTitle).first();
        QVERIFY(windows(QStringLiteral("^Quick start$")).isEmpty());

        // Edit, New Member: the member with a first payment of 25.
        focus(main);
        keys({ QStringLiteral("alt+e") });
        settle();
        keys({ QStringLiteral("n") });
        QTRY_COMPARE_WITH_TIMEOUT(windows(QStringLiteral("^Create New Member$")).size(), 1, kWait);
        const QString create = windows(QStringLiteral("^Create New Member$")).first();
        focus(create);
        type(QStringLiteral("1"));
        keys({ QStringLiteral("alt+f") });
        type(QStringLiteral("Ann"));
        keys({ QStringLiteral("alt+l") });
        type(QStringLiteral("Lee"));
        keys({ QStringLiteral("alt+i") });
        settle();
        keys({ QStringLiteral("alt+o"), QStringLiteral("ctrl+a") });
        type(QStringLiteral("25"));
        keys({ QStringLiteral("Tab"), QStringLiteral("alt+t") });
        type(QStringLiteral("First payment"));
        settle();
        shot(QStringLiteral("02-create-member"));
        // From the transaction comments the next key goes to Create.
        keys({ QStringLiteral("Tab"), QStringLiteral("space") });
        QTRY_COMPARE_WITH_TIMEOUT(windows(kMainTitle).size(), 2, kWait);
        shot(QStringLiteral("03-created"));
        QStringList boxes = windows(kMainTitle);
        boxes.removeAll(main);
        focus(boxes.first());
        keys({ QStringLiteral("Return") });
        QTRY_COMPARE_WITH_TIMEOUT(windows(kMainTitle).size(), 1, kWait);
        QCOMPARE(rows(QStringLiteral("SELECT ID,FirstName,LastName FROM Members")),
            QList<QStringList>({ { "1", "Ann", "Lee" } }));
        QCOMPARE(rows(QStringLiteral("SELECT Ballance FROM Accounts")), QList<QStringList>({ { "25" } }));

        // Exit the details window; the main window lists the member; Exit brings the quick
        // check back.
        focus(create);
        keys({ QStringLiteral("alt+x") });
        QTRY_VERIFY_WITH_TIMEOUT(windows(QStringLiteral("^Create New Member$")).isEmpty(), kWait);
        settle();
        shot(QStringLiteral("04-main-window"));
        focus(main);
        keys({ QStringLiteral("alt+f") });
        settle();
        keys({ QStringLiteral("x") });
        QTRY_COMPARE_WITH_TIMEOUT(windows(QStringLiteral("^Quick start$")).size(), 1, kWait);
        QVERIFY(windows(kMainTitle).isEmpty());

        // The quick check finds her, valid; Update opens her details.
        const QString again = windows(QStringLiteral("^Quick start$")).first();
        focus(again);
        type(QStringLiteral("Ann"));
        keys({ QStringLiteral("alt+c") });
        settle();
        shot(QStringLiteral("05-quick-check"));
        keys({ QStringLiteral("alt+u") });
        QTRY_COMPARE_WITH_TIMEOUT(windows(QStringLiteral("^Update Member details$")).size(), 1, kWait);
        const QString update = windows(QStringLiteral("^Update Member details$")).first();
        focus(update);
        keys({ QStringLiteral("alt+i") });
        settle();
        keys({ QStringLiteral("alt+o"), QStringLiteral("ctrl+a") });
        type(QStringLiteral("10"));
        keys({ QStringLiteral("Tab"), QStringLiteral("alt+t"), QStringLiteral("ctrl+a") });
        type(QStringLiteral("Top-up"));
        settle();
        shot(QStringLiteral("06-top-up"));
        keys({ QStringLiteral("Tab"), QStringLiteral("space") });
        QTRY_COMPARE_WITH_TIMEOUT(windows(kMainTitle).size(), 1, kWait);
        focus(windows(kMainTitle).first());
        keys({ QStringLiteral("Return") });
        QTRY_VERIFY_WITH_TIMEOUT(windows(QStringLiteral("^Update Member details$")).isEmpty(), kWait);
        QCOMPARE(rows(QStringLiteral("SELECT Ballance FROM Accounts")), QList<QStringList>({ { "35" } }));

        m_members.terminate();
        QVERIFY(m_members.waitForFinished(kWait));

        // The console's member pane over the same file.
        testsupport::TestEnvironment env;
        const auto console = patronstore::PatronStoreHost::create();
        const auto factory = patronstore::createMemberFactory(console);
        QVERIFY(factory->ConnectTo(membersFile()));
        patronaccnt::ucPatronAccnt pane(console);
        pane.setHideTransactions(false);
        pane.setOCXBorderStyle(patronaccnt::enuBorderFixed);
        pane.FetchMember(QStringLiteral("1"));
        QCOMPARE(pane.MemberID(), QStringLiteral("1"));
        const platform::FlexGridModel &account = pane.accountGrid()->grid();
        QCOMPARE(account.TextMatrix(1, 2), QStringLiteral("35."));
        const platform::FlexGridModel &transactions = pane.transactionGrid()->grid();
        QCOMPARE(transactions.TextMatrix(1, 2), QStringLiteral("25"));
        QCOMPARE(transactions.TextMatrix(1, 4), QStringLiteral("First payment"));
        QCOMPARE(transactions.TextMatrix(2, 2), QStringLiteral("10"));
        QCOMPARE(transactions.TextMatrix(2, 4), QStringLiteral("Top-up"));
        if (!m_shots.isEmpty()) {
            pane.resize(640, 260);
            pane.show();
            QVERIFY(pane.grab().save(QDir(m_shots).filePath(QStringLiteral("07-console-pane.png"))));
        }
    }

    // A later start of the program (the hall's main database stands beside it) that finds no
    // members database, a backup or a restore having moved it away, makes none: it says it cannot
    // find the file, then that it cannot sign on, and ends, leaving the place empty for the
    // hall's own file.
    void aLaterStartThatFindsNoMembersDatabaseMakesNone()
    {
        const QString dll = QFileInfo(membersFile()).absolutePath();
        QVERIFY(QDir().mkpath(dll));
        const QString mainDatabase = QDir(dll).filePath(QString::fromLatin1(ovdblib::MainDatabaseFileName));
        if (!QFileInfo::exists(mainDatabase)) {
            testsupport::TestEnvironment env;
            ovdblib::CreateNewMainDatabase(mainDatabase);
        }
        if (QFileInfo::exists(membersFile()))
            QVERIFY(QFile::rename(membersFile(), membersFile() + QStringLiteral(".away")));

        QVERIFY(startMembersProgram());
        const QString box = QStringLiteral("^Membership DB Service$");
        QTRY_VERIFY_WITH_TIMEOUT(!windows(box).isEmpty() || !windows(QStringLiteral("^Quick start$")).isEmpty(), kWait);
        shot(QStringLiteral("08-no-members-database"));
        QVERIFY(!QFileInfo::exists(membersFile()));
        QCOMPARE(windows(box).size(), 1);
        focus(windows(box).first());
        keys({ QStringLiteral("Return") });
        QTRY_COMPARE_WITH_TIMEOUT(windows(kMainTitle).size(), 1, kWait);
        focus(windows(kMainTitle).first());
        keys({ QStringLiteral("Return") });
        QVERIFY(m_members.waitForFinished(kWait));
        QCOMPARE(m_members.exitStatus(), QProcess::NormalExit);
        QVERIFY(!QFileInfo::exists(membersFile()));
    }

    // A new hall whose first program is the reports program or the log viewer: that start makes
    // the hall's members database with its main database, so the members program started next
    // opens it (its quick check, no box). One whose members database was made and is gone later
    // keeps it gone: aLaterStartThatFindsNoMembersDatabaseMakesNone.
    void aHallsFirstProgramMakesItsMembersDatabase_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("the reports program first") << "ovreports";
        QTest::newRow("the log viewer first") << "ovlogview";
    }
    void aHallsFirstProgramMakesItsMembersDatabase()
    {
        QFETCH(QString, first);
        QTemporaryDir hall;
        QVERIFY(hall.isValid());
        for (const char *folder : { "data", "config", "runtime" })
            QVERIFY(QDir(hall.path()).mkpath(QLatin1String(folder)));
        QFile::setPermissions(hall.filePath(QStringLiteral("runtime")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QDir dll(hall.filePath(QStringLiteral("data/Quenlaris/Orvane/Dll")));
        const QString mainDatabase = dll.filePath(QString::fromLatin1(ovdblib::MainDatabaseFileName));
        const QString members = dll.filePath(QStringLiteral("memdb.mdb"));

        // The first program waits at its staff logon once its hall's databases are made.
        QProcess program;
        program.setProcessEnvironment(childEnvironment(hall.path()));
        program.setChildProcessModifier(endWithParent);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QDir(QCoreApplication::applicationDirPath()).filePath(first), {});
        QVERIFY(program.waitForStarted());
        const auto made = [&] {
            return QFileInfo(mainDatabase).size() > 0 && !QFileInfo::exists(mainDatabase + QStringLiteral("-journal"));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(made(), qPrintable(QString::fromLocal8Bit(program.readAll())), kWait);
        program.kill();
        QVERIFY(program.waitForFinished(kWait));
        QVERIFY(QFileInfo(members).isFile());

        QVERIFY(startMembersProgram(hall.path()));
        const QString box = QStringLiteral("^Membership DB Service$");
        QTRY_VERIFY_WITH_TIMEOUT(!windows(box).isEmpty() || !windows(QStringLiteral("^Quick start$")).isEmpty(), kWait);
        shot(QStringLiteral("09-first-program-") + first);
        QCOMPARE(windows(box).size(), 0);
        QCOMPARE(windows(QStringLiteral("^Quick start$")).size(), 1);
        m_members.terminate();
        QVERIFY(m_members.waitForFinished(kWait));
        QCOMPARE(testsupport::dbpeek::rows(members, QStringLiteral("SELECT COUNT(*) FROM Members"), {}),
            QList<QStringList>({ { "0" } }));
    }
};

ORVANE_TEST_MAIN(TestMemDBEndToEnd)
#include "tst_ovmemdb_endtoend.moc"
