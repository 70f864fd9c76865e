#include "tests/support/Fakes.h"

#include "platform/vbrt/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <cstdlib>

namespace testsupport {

FakeClock::FakeClock(QDateTime start)
    : m_now(std::move(start))
    , m_stampFile(QDir::temp().filePath(
          QStringLiteral("orvane-clock-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces))))
{
    beginPeriod();
}

FakeClock::~FakeClock()
{
    QFile::remove(m_stampFile);
}

void FakeClock::set(const QDateTime &now)
{
    const qint64 ms = m_now.msecsTo(now);
    m_now = now;
    moved(ms);
}

void FakeClock::advanceMs(qint64 ms)
{
    m_tick += ms;
    m_now = m_now.addMSecs(ms);
    moved(ms);
}

// A countdown's small steps need no new period: files written meanwhile read a little early at
// most. A move of a minute or more does: a file written before it must not read as written after.
void FakeClock::moved(qint64 ms)
{
    m_unmarkedMs += std::llabs(ms);
    if (m_unmarkedMs >= 60 * 1000)
        beginPeriod();
}

// The file system stamps files from a coarse clock (a few milliseconds a step): wait until it has
// stepped past the stamp, so that no file written from here on shares its time with one written
// before. The stamps come from the file system itself, so they agree with the files whatever
// the process believes the date to be.
void FakeClock::beginPeriod()
{
    m_unmarkedMs = 0;
    const qint64 stamp = touchStamp();
    while (touchStamp() <= stamp)
        QThread::msleep(1);
    m_periods.push_back({ stamp, m_now });
}

qint64 FakeClock::touchStamp() const
{
    QFile file(m_stampFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write("x", 1) != 1)
        qFatal("FakeClock: cannot write its time stamp %s", qPrintable(m_stampFile));
    file.close();
    return QFileInfo(m_stampFile).lastModified().toMSecsSinceEpoch();
}

QDateTime FakeClock::lastModified(const QString &path) const
{
    const qint64 real = QFileInfo(path).lastModified().toMSecsSinceEpoch();
    const auto set = m_setTimes.find(QFileInfo(path).absoluteFilePath());
    if (set != m_setTimes.end() && set->second.first == real)
        return set->second.second;
    // The period the file was written in: the last one begun before it.
    const Period *period = &m_periods.front();
    for (const Period &p : m_periods) {
        if (p.realMs < real)
            period = &p;
    }
    return period->clock.addMSecs(real - period->realMs);
}

void FakeClock::setFileTime(const QString &path, const QDateTime &time)
{
    const Period &period = m_periods.back();
    const QDateTime real = QDateTime::fromMSecsSinceEpoch(period.realMs + period.clock.msecsTo(time));
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(real, QFileDevice::FileModificationTime))
        QTest::qFail(qPrintable(QStringLiteral("cannot set the time of %1").arg(path)), __FILE__, __LINE__);
    file.close();
    m_setTimes[QFileInfo(path).absoluteFilePath()] = { QFileInfo(path).lastModified().toMSecsSinceEpoch(), time };
}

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

QString FakeInputBox::ask(const QString &prompt, const QString &title, const QString &defaultText)
{
    calls.append({ prompt, title, defaultText });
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
    m_chosenFilter = a.filter;
    if (a.raiseNumber != 0)
        vbrt::raise(a.raiseNumber);
    return a.path;
}

} // namespace testsupport
