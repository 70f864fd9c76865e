#pragma once

#include "platform/Services.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// Scripted fakes of the platform services. Each records every call; the ones that stand for
// the user (message box, input box, file dialog) answer from a script, and a call the script
// did not expect fails the running test.
namespace testsupport {

class FakeMessageBox : public platform::IMessageBox
{
public:
    struct Call
    {
        QString text;
        int style = 0;
        QString title;
        int buttons() const { return style & platform::vb::ButtonsMask; }
        int icon() const { return style & platform::vb::IconMask; }
    };

    // Queue the answer for the next box (vb::ResultOK, ResultYes, ...).
    void expect(int answer) { m_answers.push_back(answer); }
    // Answer every box that has no scripted answer with OK/Yes instead of failing the test.
    void answerAllWith(int answer) { m_default = answer; }

    int show(const QString &text, int style, const QString &title) override;

    QList<Call> calls;
    const Call &last() const { return calls.constLast(); }
    // Unused scripted answers (a test may assert it is 0 at the end).
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }

private:
    std::deque<int> m_answers;
    std::optional<int> m_default;
};

class FakeInputBox : public platform::IInputBox
{
public:
    struct Call
    {
        QString prompt;
        QString title;
        QString defaultText;
    };
    void expect(const QString &answer) { m_answers.push_back(answer); }
    QString ask(const QString &prompt, const QString &title, const QString &defaultText) override;
    QList<Call> calls;

private:
    std::deque<QString> m_answers;
};

class FakePointer : public platform::IPointer
{
public:
    void setScreen(int pointer) override
    {
        m_value = pointer;
        history.append(pointer);
    }
    int screen() const override { return m_value; }
    QList<int> history;

private:
    int m_value = platform::PointerDefault;
};

// The test's clock, and the file times that go with it: a file reads as written at the time this
// clock showed when the file was written, so that an age the code computes from the two holds on
// any real date. The real seconds a test takes pass on top.
class FakeClock : public platform::IClock, public platform::IFileTimes
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    ~FakeClock() override;
    QDateTime now() const override { return m_now; }
    qint64 tickMs() const override { return m_tick; }
    QDateTime lastModified(const QString &path) const override;

    void set(const QDateTime &now);
    // Moves both the wall clock and the tick count.
    void advanceSeconds(qint64 seconds) { advanceMs(seconds * 1000); }
    void advanceMinutes(qint64 minutes) { advanceSeconds(minutes * 60); }
    void advanceMs(qint64 ms);

    // Gives an existing file the modification time wanted, on this clock.
    void setFileTime(const QString &path, const QDateTime &time);

private:
    // From its real time stamp on, the file system writes at this clock's time.
    struct Period
    {
        qint64 realMs = 0;
        QDateTime clock;
    };
    void moved(qint64 ms);
    void beginPeriod();
    qint64 touchStamp() const;

    QDateTime m_now;
    qint64 m_tick = 0;
    qint64 m_unmarkedMs = 0;
    std::vector<Period> m_periods;
    std::map<QString, std::pair<qint64, QDateTime>> m_setTimes;
    QString m_stampFile;
};

class FakePump : public platform::IPump
{
public:
    void pump() override;
    int calls = 0;
    // Runs once at the n-th pump (1-based).
    void at(int n, std::function<void()> action)
    {
        m_atCall = n;
        m_action = std::move(action);
    }
    // Also let real events run (for tests with real sockets or timers).
    bool processRealEvents = false;

private:
    int m_atCall = 0;
    std::function<void()> m_action;
};

class FakeProcessRunner : public platform::IProcessRunner
{
public:
    struct Call
    {
        QString program;
        QStringList arguments;
        bool waited = false;
    };
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        calls.append({ program, arguments, false });
        return result;
    }
    bool runAndWait(const QString &program, const QStringList &arguments) override
    {
        calls.append({ program, arguments, true });
        return result;
    }
    QList<Call> calls;
    bool result = true;
};

class FakeShell : public platform::IShell
{
public:
    bool openWebAddress(const QString &url) override
    {
        webAddresses.append(url);
        return true;
    }
    bool openDocument(const QString &path) override
    {
        documents.append(path);
        return true;
    }
    void beep() override { ++beeps; }
    QStringList webAddresses;
    QStringList documents;
    int beeps = 0;
};

class FakeFileDialog : public platform::IFileDialog
{
public:
    struct Answer
    {
        QString path; // "" = cancel
        int raiseNumber = 0; // raise this run-time error instead
        int filter = 0; // the file type chosen
    };
    void expect(const QString &path, int filter = 0) { m_answers.push_back({ path, 0, filter }); }
    void expectError(int number) { m_answers.push_back({ QString(), number }); }

    QString showOpen(const platform::FileDialogRequest &request) override;
    QString showSave(const platform::FileDialogRequest &request) override;
    int chosenFilter() const override { return m_chosenFilter; }
    QList<platform::FileDialogRequest> requests;

private:
    QString answer(const platform::FileDialogRequest &request);
    std::deque<Answer> m_answers;
    int m_chosenFilter = 0;
};

class FakeHelp : public platform::IHelp
{
public:
    void show(const QString &helpFile, int context) override { calls.append({ helpFile, context }); }
    QList<QPair<QString, int>> calls;
};

// Answers the device count from the script and records what was played; beeps go to the
// shell's beep, as the system's do.
class FakeSound : public platform::ISound
{
public:
    struct Play
    {
        QString path;
        bool noDefault = true;
    };
    int waveOutDeviceCount() override
    {
        ++deviceQueries;
        return devices;
    }
    void playAsync(const QString &path, bool noDefault) override { played.append({ path, noDefault }); }

    int devices = 1;
    int deviceQueries = 0;
    QList<Play> played;
};

} // namespace testsupport
