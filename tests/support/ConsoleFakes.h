#pragma once

#include "ovpro/core/ILiveUpdateClient.h"
#include "ovpro/core/modOV_Login.h"
#include "platform/net/NetworkState.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <deque>
#include <functional>

// Fakes of the console's own seams that several suites need. Header only: the test-support
// library itself knows nothing of the console, only the suites that include this do.
namespace testsupport {

// The machine's connected state, as the test sets it.
class FakeNetworkState : public platform::INetworkState
{
public:
    bool isConnected() override
    {
        ++asked;
        return connected;
    }
    bool connected = true;
    int asked = 0;
};

// The live-update program's proxy: records each run it is asked to start, with the version and
// page it held at that moment.
class FakeLiveUpdateClient : public ovpro::ILiveUpdateClient
{
public:
    struct Run
    {
        QString version;
        QString page;
        QString host;
        bool interactive = false;
    };

    QString CurrentVersion() const override { return version; }
    void setCurrentVersion(const QString &v) override { version = v; }
    QString LiveUpdRegUserPage() const override { return page; }
    void setLiveUpdRegUserPage(const QString &v) override { page = v; }
    void StartLiveUpdate(const QString &sHostPath, bool bDoRegUpld) override
    {
        runs.append({ version, page, sHostPath, bDoRegUpld });
    }

    QString version;
    QString page;
    QList<Run> runs;
};

// The staff sign-on/off dialog as a script: each showing presses OK with the next text until
// one is accepted, or Cancel where the script says so. When the script runs out with the dialog
// still open, it does what `whenDone` says.
class ScriptedSignOnOffView : public ovpro::ISignOnOffView
{
public:
    enum class WhenDone { Cancel, LeaveOpen, Fail };

    void ok(const QString &text) { m_steps.push_back({ true, text }); }
    void cancel() { m_steps.push_back({ false, {} }); }

    void ShowModal(ovpro::frmOV_LoginForm &form) override
    {
        ++shown;
        captions << form.Caption();
        entries = form.SignOffEntries();
        if (onShow)
            onShow(form);
        while (!m_steps.empty()) {
            const Step step = m_steps.front();
            m_steps.pop_front();
            if (!step.ok) {
                form.cmdCancel_Click();
                return;
            }
            if (form.cmdOK_Click(step.text))
                return;
        }
        switch (whenDone) {
        case WhenDone::Cancel:
            form.cmdCancel_Click();
            break;
        case WhenDone::LeaveOpen:
            break;
        case WhenDone::Fail:
            QTest::qFail("the sign-on dialog was left open", __FILE__, __LINE__);
            break;
        }
    }

    WhenDone whenDone = WhenDone::Cancel;
    // Runs at each showing, before the script (an event log, say).
    std::function<void(ovpro::frmOV_LoginForm &)> onShow;
    int shown = 0;
    QStringList captions;
    QStringList entries;

private:
    struct Step
    {
        bool ok = true;
        QString text;
    };
    std::deque<Step> m_steps;
};

} // namespace testsupport
