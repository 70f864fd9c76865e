#include "platform/Services.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>

#include <cstdio>

namespace platform {
namespace {

class HeadlessMessageBox : public IMessageBox
{
public:
    int show(const QString &text, int style, const QString &title) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(title), qPrintable(text));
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
    QString ask(const QString &, const QString &, const QString &) override { return {}; }
};

class RememberingPointer : public IPointer
{
public:
    void setScreen(int pointer) override { m_value = pointer; }
    int screen() const override { return m_value; }

private:
    int m_value = PointerDefault;
};

class SystemClock : public IClock
{
public:
    SystemClock() { m_timer.start(); }
    QDateTime now() const override
    {
        QDateTime t = QDateTime::currentDateTime();
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
        return t;
    }
    qint64 tickMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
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
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        // Nobody types into the program: one that reads its input must meet the end of it at
        // once, not wait on a pipe the console never writes to or closes.
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForStarted())
            return false;
        // Poll with the event loop running, as the original's wait loop did with DoEvents.
        while (process.state() != QProcess::NotRunning) {
            services().pump->pump();
            process.waitForFinished(20);
        }
        return true;
    }
};

class HeadlessShell : public IShell
{
public:
    bool openWebAddress(const QString &) override { return false; }
    bool openDocument(const QString &) override { return false; }
    void beep() override {}
};

class HeadlessFileDialog : public IFileDialog
{
public:
    QString showOpen(const FileDialogRequest &) override { return {}; }
    QString showSave(const FileDialogRequest &) override { return {}; }
};

class HeadlessHelp : public IHelp
{
public:
    void show(const QString &, int) override {}
};

Services makeDefaults()
{
    // Leaked on purpose: they must outlive every static object that might report at exit.
    Services s;
    s.messageBox = new HeadlessMessageBox;
    s.inputBox = new HeadlessInputBox;
    s.pointer = new RememberingPointer;
    s.clock = new SystemClock;
    s.pump = new CorePump;
    s.processes = new QtProcessRunner;
    s.shell = new HeadlessShell;
    s.fileDialog = new HeadlessFileDialog;
    s.help = new HeadlessHelp;
    return s;
}

} // namespace

Services &services()
{
    static Services current = makeDefaults();
    return current;
}

Services install(const Services &r)
{
    Services &s = services();
    const Services previous = s;
    if (r.messageBox) s.messageBox = r.messageBox;
    if (r.inputBox) s.inputBox = r.inputBox;
    if (r.pointer) s.pointer = r.pointer;
    if (r.clock) s.clock = r.clock;
    if (r.pump) s.pump = r.pump;
    if (r.processes) s.processes = r.processes;
    if (r.shell) s.shell = r.shell;
    if (r.fileDialog) s.fileDialog = r.fileDialog;
    if (r.help) s.help = r.help;
    return previous;
}

void restore(const Services &previous)
{
    services() = previous;
}

} // namespace platform
