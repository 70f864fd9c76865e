/*
 * Supplies the headless implementation of each service interface, and the functions that reach and
 * swap the current Context's bundle. makeHeadlessServices gives one HeadlessServices object to the
 * Context to keep and returns a bundle of pointers into it, so those pointers stay valid only
 * while that Context holds it. install overwrites only the non-null slots of the current bundle
 * and returns the prior copy; restore writes that copy back whole. The runner, the sound service
 * and ISound::beep call back through services(), so they use whatever is installed at the time of
 * the call.
 */
#include "platform/Services.h"

#include "platform/Context.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

namespace platform {
namespace {

class HeadlessMessageBox : public IMessageBox
{
public:
    int show(const QString &text, int style, const QString &title) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(title), qPrintable(text));
        // Only the button group decides the answer: style 52 (YesNo 4 plus Exclamation 48) masks
        // to 4 and answers Yes (6); OKOnly, OKCancel and any other group answer OK (1).
        switch (style & vb::ButtonsMask) {
        case vb::YesNo:
            return vb::ResultYes;
        default:
            return vb::ResultOK;
        }
    }
};

class HeadlessInputBox : public IInputBox
{
public:
    // Always answers empty, which callers read as Cancel.
    QString ask(const QString &, const QString &, const QString &) override { return {}; }
};

class RememberingPointer : public IPointer
{
public:
    void setScreen(int pointer) override { m_value = pointer; }
    int screen() const override { return m_value; }

private:
    // Only stored, so nothing on screen changes; a fresh bundle reports the default pointer.
    int m_value = PointerDefault;
};

class SystemClock : public IClock
{
public:
    // The timer starts with the bundle, so tickMs counts milliseconds since the headless services
    // were made.
    SystemClock() { m_timer.start(); }
    QDateTime now() const override
    {
        QDateTime t = QDateTime::currentDateTime();
        // Drops the milliseconds so now() is in whole seconds: 10:15:42.873 becomes 10:15:42.
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
        return t;
    }
    qint64 tickMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

class SystemFileTimes : public IFileTimes
{
public:
    QDateTime lastModified(const QString &path) const override { return QFileInfo(path).lastModified(); }
};

class CorePump : public IPump
{
public:
    void pump() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
};

class QtProcessRunner : public IProcessRunner
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }

    bool runAndWait(const QString &program, const QStringList &arguments) override
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        // The program's output goes straight to the console's own standard output and error, so
        // nothing collects in an unread buffer.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        // Nobody types into the program: one that reads its input must meet the end of it at
        // once, not wait on a pipe the console never writes to or closes.
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        // A missing or non-executable program fails here, so the wait ends at once with false.
        if (!process.waitForStarted())
            return false;
        // Poll with the event loop running, as the original's wait loop did with DoEvents.
        while (process.state() != QProcess::NotRunning) {
            // Pumps through whatever bundle is current, then waits at most 20 ms, so events run
            // about fifty times a second until the program ends. The exit code is never looked at,
            // so any program that ran and ended gives true.
            services().pump->pump();
            process.waitForFinished(20);
        }
        return true;
    }
};

class HeadlessShell : public IShell
{
public:
    // Opens nothing and reports failure; the beep is silent.
    bool openWebAddress(const QString &) override { return false; }
    bool openDocument(const QString &) override { return false; }
    void beep() override { }
};

class HeadlessFileDialog : public IFileDialog
{
public:
    // Both dialogs answer as a cancel; chosenFilter keeps its default of 0.
    QString showOpen(const FileDialogRequest &) override { return {}; }
    QString showSave(const FileDialogRequest &) override { return {}; }
};

class HeadlessHelp : public IHelp
{
public:
    void show(const QString &, int) override { }
};

// Sound on Linux: the playback devices ALSA lists, and the desktop's command-line players.
class SystemSound : public ISound
{
public:
    int waveOutDeviceCount() override
    {
        // Each line of ALSA's pcm list that contains "playback" counts as one device; a list that
        // cannot be read gives 0.
        QFile pcm(QStringLiteral("/proc/asound/pcm"));
        if (!pcm.open(QIODevice::ReadOnly | QIODevice::Text))
            return 0;
        int devices = 0;
        const QList<QByteArray> lines = pcm.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.contains("playback"))
                ++devices;
        }
        return devices;
    }

    void playAsync(const QString &path, bool noDefault) override
    {
        // No player here has a default sound of its own, so a missing file is simply silent.
        Q_UNUSED(noDefault);
        if (!QFileInfo(path).isFile())
            return;
        // The first of these players found on the search path gets the file through the current
        // process runner; when neither is found, nothing plays.
        for (const char *player : { "paplay", "aplay" }) {
            const QString program = QStandardPaths::findExecutable(QLatin1String(player));
            if (!program.isEmpty()) {
                services().processes->startDetached(program, { path });
                return;
            }
        }
    }
};

// Holds one of each headless implementation; the bundle points at these members, so this object
// must outlive every use of that bundle.
struct HeadlessServices
{
    HeadlessMessageBox messageBox;
    HeadlessInputBox inputBox;
    RememberingPointer pointer;
    SystemClock clock;
    SystemFileTimes fileTimes;
    CorePump pump;
    QtProcessRunner processes;
    HeadlessShell shell;
    HeadlessFileDialog fileDialog;
    HeadlessHelp help;
    SystemSound sound;
};

} // namespace

void ISound::beep()
{
    // The default sound beep goes to the current shell, whose headless version makes no sound.
    services().shell->beep();
}

Services makeHeadlessServices(Context &owner)
{
    // owner keeps the object; the returned reference is what the bundle's pointers are taken from.
    HeadlessServices &h = owner.adopt(std::make_unique<HeadlessServices>());
    Services s;
    s.messageBox = &h.messageBox;
    s.inputBox = &h.inputBox;
    s.pointer = &h.pointer;
    s.clock = &h.clock;
    s.fileTimes = &h.fileTimes;
    s.pump = &h.pump;
    s.processes = &h.processes;
    s.shell = &h.shell;
    s.fileDialog = &h.fileDialog;
    s.help = &h.help;
    s.sound = &h.sound;
    return s;
}

Services &services()
{
    // Each call reads the bundle of whichever Context is current at that moment.
    return Context::current().services();
}

Services install(const Services &r)
{
    Services &s = services();
    // Copied before any change, so restore also brings back the slots this call leaves alone.
    const Services previous = s;
    // A null slot keeps what is installed: a test that installs only a clock keeps the real runner
    // and pump.
    if (r.messageBox)
        s.messageBox = r.messageBox;
    if (r.inputBox)
        s.inputBox = r.inputBox;
    if (r.pointer)
        s.pointer = r.pointer;
    if (r.clock)
        s.clock = r.clock;
    if (r.fileTimes)
        s.fileTimes = r.fileTimes;
    if (r.pump)
        s.pump = r.pump;
    if (r.processes)
        s.processes = r.processes;
    if (r.shell)
        s.shell = r.shell;
    if (r.fileDialog)
        s.fileDialog = r.fileDialog;
    if (r.help)
        s.help = r.help;
    if (r.sound)
        s.sound = r.sound;
    return previous;
}

void restore(const Services &previous)
{
    // Assigns every slot, null ones included.
    services() = previous;
}

} // namespace platform
