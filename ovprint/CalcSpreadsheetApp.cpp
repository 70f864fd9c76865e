#include "ovprint/CalcSpreadsheetApp.h"

#include "ovprint/BillFile.h"
#include "platform/AppPaths.h"
#include "platform/Context.h"
#include "platform/vbrt/VbError.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <csignal>
#include <set>

#include <sys/prctl.h>
#include <unistd.h>

namespace ovprint {
namespace {

// What Visual Basic says when the automation server went away.
constexpr int ServerUnavailable = 462;
const QString kServerUnavailable = QStringLiteral("The remote server machine does not exist or is unavailable");
// The bridge's own start-up and its clean-up after a failed start, on top of Calc's start.
constexpr int BridgeGraceMs = 30000;
constexpr int EndWaitMs = 30000;

struct Programs
{
    QString python;
    QString office;
};

// Calc is found as the desktop starts it, through "soffice" on the path; the process run is
// soffice.bin beside it, without the launcher, so that it ends when the bridge ends.
bool findPrograms(Programs &found)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return false;
    const QDir program = QFileInfo(QFileInfo(soffice).canonicalFilePath()).absoluteDir();
    found.office = program.filePath(QStringLiteral("soffice.bin"));
    if (!QFileInfo(found.office).isExecutable())
        return false;
    // LibreOffice's own Python where it ships one; otherwise the system's, for which Debian's
    // python3-uno is built (a Python earlier on the path, such as a virtual environment, may not
    // have the UNO module).
    found.python = program.filePath(QStringLiteral("python"));
    if (!QFileInfo(found.python).isExecutable())
        found.python = QStandardPaths::findExecutable(QStringLiteral("python3"), { QStringLiteral("/usr/bin") });
    if (found.python.isEmpty())
        found.python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    return !found.python.isEmpty();
}

// Calc and the UNO module the bridge imports, found on disk without starting either: the module's
// library beside the program, and its Python part there too (LibreOffice's own Python) or where
// Debian's python3-uno puts it.
bool isInstalled()
{
    Programs programs;
    if (!findPrograms(programs))
        return false;
    const QDir program = QFileInfo(programs.office).absoluteDir();
    return QFileInfo::exists(program.filePath(QStringLiteral("pyuno.so")))
        && (QFileInfo::exists(program.filePath(QStringLiteral("uno.py")))
            || QFileInfo::exists(QStringLiteral("/usr/lib/python3/dist-packages/uno.py")));
}

QString bridgeSource()
{
    QFile file(QStringLiteral(":/ovprint/calcbridge.py"));
    if (!file.open(QIODevice::ReadOnly))
        vbrt::raise(vbrt::errnum::CannotCreateObject);
    return QString::fromUtf8(file.readAll());
}

// What one CreateObject holds: the shared application, where its bills go, and the workbooks
// it opened and has not closed yet.
struct Session
{
    std::shared_ptr<CalcApplication> calc;
    SpreadsheetOutput output;
    std::set<qint64> openBooks;

    void close(qint64 book)
    {
        if (openBooks.erase(book) > 0)
            calc->call({ { QStringLiteral("op"), QStringLiteral("close") }, { QStringLiteral("doc"), book } });
    }

    void closeAll()
    {
        const std::set<qint64> books = openBooks;
        for (const qint64 book : books) {
            try {
                close(book);
            } catch (const vbrt::VbError &) {
                // The application is gone or hangs; its documents go with it.
            }
        }
    }
};

class CalcWorksheet : public ISpreadsheetWorksheet
{
public:
    CalcWorksheet(std::shared_ptr<Session> session, qint64 book, int index)
        : m_session(std::move(session))
        , m_book(book)
        , m_index(index)
    { }

    void setRangeValue(const QString &address, const QString &value) override
    {
        m_session->calc->call({ { QStringLiteral("op"), QStringLiteral("set") }, { QStringLiteral("doc"), m_book },
            { QStringLiteral("sheet"), m_index }, { QStringLiteral("address"), address },
            { QStringLiteral("value"), value } });
    }

private:
    std::shared_ptr<Session> m_session;
    qint64 m_book;
    int m_index;
};

class CalcWorkbook : public ISpreadsheetWorkbook
{
public:
    CalcWorkbook(std::shared_ptr<Session> session, qint64 book)
        : m_session(std::move(session))
        , m_book(book)
    { }

    std::shared_ptr<ISpreadsheetWorksheet> Worksheets(int index) override
    {
        m_session->calc->call({ { QStringLiteral("op"), QStringLiteral("sheet") }, { QStringLiteral("doc"), m_book },
            { QStringLiteral("index"), index } });
        return std::make_shared<CalcWorksheet>(m_session, m_book, index);
    }

    void PrintOut() override
    {
        const SpreadsheetOutput &output = m_session->output;
        const QString printer = output.printer ? output.printer() : QString();
        if (printer.isEmpty()) {
            const QString folder = output.pdfFolder.isEmpty()
                ? platform::joinPath(platform::programFolder(), QStringLiteral("Bills"))
                : output.pdfFolder;
            m_session->calc->call({ { QStringLiteral("op"), QStringLiteral("pdf") }, { QStringLiteral("doc"), m_book },
                { QStringLiteral("file"), NewBillFile(folder) } });
        } else {
            m_session->calc->call({ { QStringLiteral("op"), QStringLiteral("print") },
                { QStringLiteral("doc"), m_book }, { QStringLiteral("printer"), printer } });
        }
    }

    // The bill is filled in on a copy of the template, so nothing is ever written back,
    // whatever saveChanges says.
    void Close(bool) override { m_session->close(m_book); }

private:
    std::shared_ptr<Session> m_session;
    qint64 m_book;
};

class CalcSpreadsheetApp : public ISpreadsheetApp
{
public:
    explicit CalcSpreadsheetApp(std::shared_ptr<Session> session)
        : m_session(std::move(session))
    { }
    ~CalcSpreadsheetApp() override { m_session->closeAll(); }

    std::shared_ptr<ISpreadsheetWorkbook> WorkbooksOpen(const QString &path) override
    {
        m_session->calc->start();
        const QJsonObject answer = m_session->calc->call(
            { { QStringLiteral("op"), QStringLiteral("open") }, { QStringLiteral("path"), path } });
        const qint64 book = answer.value(QStringLiteral("doc")).toInteger();
        m_session->openBooks.insert(book);
        return std::make_shared<CalcWorkbook>(m_session, book);
    }

    // The application serves the whole run: quitting lets go of this object's workbooks only.
    void Quit() override { m_session->closeAll(); }

private:
    std::shared_ptr<Session> m_session;
};

struct CalcOfTheRun
{
    std::shared_ptr<CalcApplication> application = std::make_shared<CalcApplication>();
};

} // namespace

CalcApplication::CalcApplication()
    : CalcApplication(TimeOuts {})
{ }

CalcApplication::CalcApplication(TimeOuts timeOuts)
    : m_timeOuts(timeOuts)
{ }

CalcApplication::~CalcApplication()
{
    if (!m_bridge)
        return;
    // The end of its input is the bridge's sign to close Calc and remove its private profile.
    m_bridge->closeWriteChannel();
    m_bridge->waitForFinished(EndWaitMs);
    endBridge();
}

std::shared_ptr<CalcApplication> CalcApplication::shared()
{
    return platform::Context::current().shared<CalcOfTheRun>().application;
}

void CalcApplication::launchBridge()
{
    Programs programs;
    if (!findPrograms(programs))
        vbrt::raise(vbrt::errnum::CannotCreateObject);
    // The bridge's profile, working copies and named pipes are removed here after it ends, also
    // when it had to be killed.
    m_workDir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("orvane-calc-XXXXXX")));
    if (!m_workDir->isValid())
        vbrt::raise(vbrt::errnum::CannotCreateObject);
    m_pipeBase = QStringLiteral("orvane-calc-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_bridge = std::make_unique<QProcess>();
    m_bridge->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The bridge, and through it Calc, ends when this process ends, however it ends.
    m_bridge->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_bridge->start(programs.python,
        { QStringLiteral("-I"), QStringLiteral("-c"), bridgeSource(), programs.office,
            QString::number(m_timeOuts.startMs / 1000.0), m_workDir->path(), m_pipeBase });
    if (!m_bridge->waitForStarted(m_timeOuts.startMs)) {
        endBridge();
        vbrt::raise(vbrt::errnum::CannotCreateObject);
    }
}

void CalcApplication::start()
{
    if (!m_bridge || m_bridge->state() != QProcess::Running) {
        endBridge();
        launchBridge();
    }
    try {
        const QJsonObject answer
            = exchange({ { QStringLiteral("op"), QStringLiteral("start") } }, m_timeOuts.startMs + BridgeGraceMs);
        m_applicationPid = answer.value(QStringLiteral("pid")).toInteger();
    } catch (const vbrt::VbError &e) {
        endBridge();
        vbrt::raise(vbrt::errnum::CannotCreateObject, e.description());
    }
}

QJsonObject CalcApplication::call(const QJsonObject &request)
{
    return exchange(request, m_timeOuts.callMs);
}

QJsonObject CalcApplication::exchange(const QJsonObject &request, int timeoutMs)
{
    if (!m_bridge || m_bridge->state() != QProcess::Running)
        lost({});
    m_bridge->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_bridge->canReadLine()) {
        if (deadline.hasExpired() || !m_bridge->waitForReadyRead(int(deadline.remainingTime()))) {
            if (m_bridge->canReadLine())
                break;
            lost(
                m_bridge->state() == QProcess::Running ? QStringLiteral("no answer in time") : QStringLiteral("ended"));
        }
    }
    const QJsonObject answer = QJsonDocument::fromJson(m_bridge->readLine()).object();
    if (answer.value(QStringLiteral("ok")).toBool())
        return answer;
    if (answer.value(QStringLiteral("lost")).toBool())
        m_applicationPid = 0;
    const int number = answer.value(QStringLiteral("number")).toInt(vbrt::errnum::E_FAIL);
    vbrt::raise(number, answer.value(QStringLiteral("description")).toString());
}

void CalcApplication::lost(const QString &why)
{
    if (!why.isEmpty())
        qWarning("Spreadsheet application: %s", qPrintable(why));
    endBridge();
    vbrt::raise(ServerUnavailable, kServerUnavailable);
}

void CalcApplication::endBridge()
{
    m_applicationPid = 0;
    if (m_bridge && m_bridge->state() != QProcess::NotRunning) {
        m_bridge->kill();
        m_bridge->waitForFinished(EndWaitMs);
    }
    m_bridge.reset();
    removeLeftovers();
}

void CalcApplication::removeLeftovers()
{
    m_workDir.reset();
    if (m_pipeBase.isEmpty())
        return;
    // Calc keeps the pipe it accepts on as a socket in /tmp and leaves it there when it is killed.
    const QDir tmp(QStringLiteral("/tmp"));
    const QString prefix = QStringLiteral("OSL_PIPE_%1_").arg(::getuid()) + m_pipeBase;
    for (const QString &name : tmp.entryList({ prefix + QStringLiteral("-*") }, QDir::System | QDir::Hidden))
        QFile::remove(tmp.filePath(name));
    m_pipeBase.clear();
}

SpreadsheetFactory calcSpreadsheets(std::shared_ptr<CalcApplication> calc, SpreadsheetOutput output)
{
    return [calc = std::move(calc), output = std::move(output)](
               const QString &progId) -> std::unique_ptr<ISpreadsheetApp> {
        if (!calc || progId.compare(QLatin1String(ExcelProgId), Qt::CaseInsensitive) != 0 || !isInstalled())
            vbrt::raise(vbrt::errnum::CannotCreateObject);
        auto session = std::make_shared<Session>();
        session->calc = calc;
        session->output = output;
        return std::make_unique<CalcSpreadsheetApp>(std::move(session));
    };
}

} // namespace ovprint
