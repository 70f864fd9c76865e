#include "tests/support/Fakes.h"

#include "platform/vbrt/VbError.h"

#include <QCoreApplication>
#include <QTest>

namespace testsupport {

int FakeMessageBox::show(const QString &text, int style, const QString &title)
{
    calls.append({ text, style, title });
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    if (m_default)
        return *m_default;
    // Plain OK boxes need no script; a question the test did not expect is a failure.
    if ((style & platform::vb::ButtonsMask) == platform::vb::OKOnly)
        return platform::vb::ResultOK;
    QTest::qFail(qPrintable(QStringLiteral("unexpected question box [%1] %2").arg(title, text)), __FILE__, __LINE__);
    return platform::vb::ResultCancel;
}

QString FakeInputBox::ask(const QString &prompt, const QString &title, const QString &)
{
    calls.append({ prompt, title });
    if (m_answers.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected input box [%1] %2").arg(title, prompt)), __FILE__, __LINE__);
        return {};
    }
    const QString answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void FakePump::pump()
{
    ++calls;
    if (processRealEvents)
        QCoreApplication::processEvents();
    if (m_action && calls == m_atCall) {
        auto action = std::move(m_action);
        m_action = nullptr;
        action();
    }
}

QString FakeFileDialog::showOpen(const platform::FileDialogRequest &request)
{
    return answer(request);
}

QString FakeFileDialog::showSave(const platform::FileDialogRequest &request)
{
    return answer(request);
}

QString FakeFileDialog::answer(const platform::FileDialogRequest &request)
{
    requests.append(request);
    if (m_answers.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected file dialog: %1").arg(request.title)), __FILE__, __LINE__);
        return {};
    }
    const Answer a = m_answers.front();
    m_answers.pop_front();
    if (a.raiseNumber != 0)
        vbrt::raise(a.raiseNumber);
    return a.path;
}

} // namespace testsupport
