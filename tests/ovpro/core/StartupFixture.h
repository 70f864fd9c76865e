/*
 * Builds one modOV_Main lazily from a Setup whose window, splash, sign-on view, report and hook
 * factories all hand out recording fakes that write to the shared Events. Every field a factory
 * reads, such as initialiseResult or reportResult, must therefore be set before the object it
 * makes is created. The install folder is pointed at the test's own folder before InstallDefaults
 * runs, and the one-copy lock lives under the same temporary tree. Tests call start(), drive it,
 * then read events, exitCode and the pointers to the last window and sign view. dropStart() lets a
 * test build a second start-up on the same environment.
 */
#pragma once

#include "ovpro/core/ConsoleInstall.h"
#include "ovpro/core/modOV_Main.h"
#include "platform/AppPaths.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/FileLines.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStringList>

#include <functional>
#include <memory>

// A console started the way the program starts it, on a fresh temporary program folder, with
// recording stand-ins for its windows. Every window call, the exit's own steps and the hook
// program go into one event list, so a test reads the order in which things happened.
namespace startuptest {

// Ordered record of everything the fakes saw; indexOf gives -1 for an event that never happened,
// so comparing two indexes checks order only once both are known to be present.
struct Events
{
    QStringList list;
    void add(const QString &e) { list << e; }
    int indexOf(const QString &e) const { return list.indexOf(e); }
};

class FakeOneWin : public ovpro::IOneWin
{
public:
    // Initialise answers with the value fixed here at construction, which lets a test make the
    // main window's start fail.
    FakeOneWin(Events &events, bool initialiseResult)
        : m_events(events)
        , m_result(initialiseResult)
    { }
    void setCaption(const QString &sCaption) override { m_events.add(QStringLiteral("caption ") + sCaption); }
    bool Initialise() override
    {
        m_events.add(QStringLiteral("Initialise"));
        return m_result;
    }
    void Show() override { m_events.add(QStringLiteral("Show")); }
    void CheckSignOff() override { m_events.add(QStringLiteral("CheckSignOff")); }
    void LoadGoMenu() override { m_events.add(QStringLiteral("LoadGoMenu")); }
    void Unload() override { m_events.add(QStringLiteral("Unload")); }

private:
    Events &m_events;
    bool m_result;
};

class FakeSplash : public ovpro::ISplash
{
public:
    explicit FakeSplash(Events &events)
        : m_events(events)
    { }
    void Show() override { m_events.add(QStringLiteral("splash")); }
    void SetProgress(int16_t nPercent) override { m_events.add(QStringLiteral("progress %1").arg(nPercent)); }
    void Unload() override { m_events.add(QStringLiteral("splash closed")); }

private:
    Events &m_events;
};

class FakeLogReport : public ovpro::ILogReport
{
public:
    explicit FakeLogReport(Events &events)
        : m_events(events)
    { }
    // Fixed program number that the report always reports.
    int16_t PROGRAM_ID() const override { return 3; }
    // Records the log's file name, the end-of-shift flag and the signed-on ID; only an
    // end-of-shift call sets the end-of-shift report path, placed in the same folder as the given
    // log file, so EndOfShiftRptFullPath stays empty otherwise.
    bool Initialise(const QString &sFilePath, bool bEndOfShift, int lLogedOnID) override
    {
        m_events.add(
            QStringLiteral("report %1 %2 %3").arg(QFileInfo(sFilePath).fileName()).arg(bEndOfShift).arg(lLogedOnID));
        if (bEndOfShift)
            m_eos = QFileInfo(sFilePath).absolutePath() + QStringLiteral("/EOS_report.sft");
        return result;
    }
    QString EndOfShiftRptFullPath() const override { return m_eos; }
    QString SaveFault() const override { return {}; }
    void Show() override { m_events.add(QStringLiteral("report shown")); }
    // Overwritten from Console::reportResult each time the factory makes a report.
    bool result = true;

private:
    Events &m_events;
    QString m_eos;
};

// Runs programs by recording them, with what the console still holds at that moment.
class RecordingRunner : public platform::IProcessRunner
{
public:
    RecordingRunner(Events &events, std::function<QString()> state)
        : m_events(events)
        , m_state(std::move(state))
    { }
    // The state string is appended straight after the program name with no separator, so the
    // callback supplies its own leading space if it wants one.
    bool startDetached(const QString &program, const QStringList &) override
    {
        m_events.add(QStringLiteral("run ") + program + m_state());
        return true;
    }
    // A waited run is recorded exactly like a detached one, so the event list does not tell them
    // apart.
    bool runAndWait(const QString &program, const QStringList &a) override { return startDetached(program, a); }

private:
    Events &m_events;
    std::function<QString()> m_state;
};

class Console
{
public:
    Console()
    {
        // The console's install folder is one of the test's own: the suite's programs lie beside
        // the console only where a test puts them.
        platform::setInstallFolder(env.path(QStringLiteral("programs")));
        QDir().mkpath(platform::installFolder());
        // InstallDefaults runs against the install folder just set and made; its result is kept
        // for tests to check.
        installed = ovpro::InstallDefaults();
        // Each window made bumps windowsMade and replaces lastWindow, which does not own the
        // window but points at the object handed to the start-up; initialiseResult is read here at
        // creation, not when Initialise is called.
        setup.createMainWindow = [this](ovpro::modOV_Main &) {
            ++windowsMade;
            auto window = std::make_unique<FakeOneWin>(events, initialiseResult);
            lastWindow = window.get();
            return window;
        };
        setup.createSplash = [this] { return std::make_unique<FakeSplash>(events); };
        setup.createSignOnOffView = [this] {
            auto view = std::make_unique<testsupport::ScriptedSignOnOffView>();
            // Logs the dialog's mode as a number each time the view is shown.
            view->onShow = [this](ovpro::frmOV_LoginForm &form) {
                events.add(QStringLiteral("sign dialog ") + QString::number(form.Mode()));
            };
            // Non-owning pointer to the most recently made sign-on/off view.
            signOnOff = view.get();
            return view;
        };
        setup.autoCheck = [this](ovpro::modOV_Main &) { events.add(QStringLiteral("AutoCheck")); };
        setup.unloadOtherForms = [this] { events.add(QStringLiteral("other forms")); };
        // Records the exit code and an "end" event instead of leaving the process, so the test
        // keeps running after the program has ended.
        setup.endProgram = [this](int nExitCode) {
            exitCode = nExitCode;
            events.add(QStringLiteral("end"));
        };
        // Keeps the one-copy lock inside the test's temporary tree.
        setup.instanceLockFolder = env.path(QStringLiteral("run"));
        setup.forms.createLogReport = [this] {
            auto report = std::make_unique<FakeLogReport>(events);
            report->result = reportResult;
            return report;
        };
    }

    ovpro::modOV_Main &start()
    {
        if (!m_start)
            m_start = std::make_unique<ovpro::modOV_Main>(components, setup);
        return *m_start;
    }
    // After this the next start() builds a fresh start-up from the current setup.
    void dropStart() { m_start.reset(); }

    // Expected daily log path: the environment clock's date as two-digit day, two-digit month and
    // four-digit year joined by dashes, plus ".txt", in the program folder.
    QString dailyLog() const
    {
        return platform::joinPath(
            env.programFolder(), env.clock.now().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt"));
    }

    testsupport::TestEnvironment env;
    bool installed = false;
    Events events;
    ovpro::ComponentRegistry components;
    ovpro::modOV_Main::Setup setup;
    bool initialiseResult = true;
    bool reportResult = true;
    int windowsMade = 0;
    // What the program was ended with; -1 while it runs.
    int exitCode = -1;
    FakeOneWin *lastWindow = nullptr;
    testsupport::ScriptedSignOnOffView *signOnOff = nullptr;

private:
    std::unique_ptr<ovpro::modOV_Main> m_start;
};

using testsupport::fileLines;

} // namespace startuptest
