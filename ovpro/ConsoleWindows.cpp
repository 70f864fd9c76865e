#include "ovpro/ConsoleWindows.h"

#include "ovdblib/clsIPCItem.h"
#include "ovpro/core/modOV_Main.h"
#include "ovpro/core/widgets/frmOV_About.h"
#include "ovpro/window/frmOV_Report.h"
#include "platform/Services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

namespace ovpro {
namespace {

// The close box is the exit command: the orderly exit decides whether the window goes.
class ClosingWindow : public QMainWindow
{
public:
    explicit ClosingWindow(modOV_Main &start)
        : m_start(start)
    { }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        // Out of the close event first: the exit drops this window.
        QTimer::singleShot(0, qApp, [start = &m_start] { start->QuitProgram(); });
    }

private:
    modOV_Main &m_start;
};

} // namespace

LogReportWindow::LogReportWindow(modOV_Main &start)
{
    ReportHost host;
    host.GetLogFileName = [&start] { return start.Main() ? GetCurrentLogFileName(*start.Main()) : QString(); };
    host.LogonRoot = [&start] { return start.LogonMain(); };
    m_form = new frmOV_Report(std::move(host));
}

LogReportWindow::~LogReportWindow()
{
    if (m_form) {
        m_form->hide();
        m_form->deleteLater();
    }
}

int16_t LogReportWindow::PROGRAM_ID() const
{
    return frmOV_Report::PROGRAM_ID;
}

bool LogReportWindow::Initialise(const QString &sFilePath, bool bEndOfShift, int lLogedOnID)
{
    return m_form && m_form->Initialise(sFilePath, bEndOfShift, lLogedOnID);
}

QString LogReportWindow::EndOfShiftRptFullPath() const
{
    return m_form ? m_form->EndOfShiftRptFullPath() : QString();
}

void LogReportWindow::Show()
{
    if (!m_form)
        return;
    m_form->show();
    m_form->raise();
    m_form->activateWindow();
}

StationListWindow::StationListWindow(modOV_Main &start)
    : m_start(start)
{
    auto *window = new ClosingWindow(start);
    window->setObjectName(QStringLiteral("frmOV_OneWin"));
    m_window = window;

    m_grid = new QTableWidget(window);
    m_grid->setObjectName(QStringLiteral("fgStations"));
    m_grid->setColumnCount(3);
    m_grid->setHorizontalHeaderLabels(
        { QStringLiteral("Station"), QStringLiteral("Address"), QStringLiteral("State") });
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setAlternatingRowColors(true);
    window->setCentralWidget(m_grid);

    QMenu *file = window->menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Daily Report..."), window, [this] {
        if (m_start.Main() && m_start.Login())
            CreateDailyReport(*m_start.Main(), *m_start.Login(), m_start.Forms());
    });
    file->addAction(QStringLiteral("&End Of Shift Report"), window, [this] {
        if (m_start.Main())
            CreateEndOfShiftReport(*m_start.Main(), m_start.Forms());
    });
    file->addSeparator();
    file->addAction(QStringLiteral("&Refresh"), window,
        [this] { QTimer::singleShot(0, qApp, [start = &m_start] { start->Re_Initialise(); }); });
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), window,
        [this] { QTimer::singleShot(0, qApp, [start = &m_start] { start->QuitProgram(); }); });

    QMenu *staff = window->menuBar()->addMenu(QStringLiteral("&Staff"));
    staff->addAction(QStringLiteral("Sign &On..."), window, [this] {
        if (m_start.Login())
            m_start.Login()->SignOnOff(SignOnMode);
        CheckSignOff();
    });
    m_signOff = staff->addAction(QStringLiteral("Sign O&ff..."), window, [this] {
        if (m_start.Login())
            m_start.Login()->SignOnOff(SignOffMode);
        CheckSignOff();
    });

    QMenu *help = window->menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Contents"), window, [this] {
        if (m_start.Main())
            ShowFile(*m_start.Main(), sfHelp);
    });
    help->addAction(QStringLiteral("&About Orvane Pro..."), window, [window] {
        frmOV_About about(window);
        about.exec();
    });
}

StationListWindow::~StationListWindow()
{
    Unload();
}

void StationListWindow::setCaption(const QString &sCaption)
{
    if (m_window)
        m_window->setWindowTitle(sCaption);
}

bool StationListWindow::Initialise()
{
    clsOV_Main *root = m_start.Main();
    if (!root || !m_window)
        return false;
    const auto records = root->OV_Options()->OVDBLib()->PCItems();
    m_grid->setRowCount(records ? records->count() : 0);
    int row = 0;
    if (records) {
        for (const auto &record : *records) {
            m_grid->setItem(row, 0, new QTableWidgetItem(record->PCID()));
            const QString address = record->IPAddress();
            m_grid->setItem(row, 1,
                new QTableWidgetItem(
                    address == QLatin1String(ovdblib::UnconfiguredIPAddress) ? QStringLiteral("(not set)") : address));
            m_grid->setItem(row, 2, new QTableWidgetItem(QStringLiteral("Free")));
            ++row;
        }
    }
    m_grid->resizeColumnsToContents();
    m_window->statusBar()->showMessage(QStringLiteral("%1 stations").arg(row));
    m_window->resize(640, 480);
    return true;
}

void StationListWindow::Show()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->repaint();
}

void StationListWindow::CheckSignOff()
{
    if (!m_signOff || !m_start.Main())
        return;
    m_signOff->setEnabled(!m_start.Main()->OV_RegSettings()->OVRegItem()->SignOnStaff().isEmpty());
}

void StationListWindow::Unload()
{
    if (!m_window)
        return;
    m_window->hide();
    m_window->deleteLater();
    m_window = nullptr;
}

} // namespace ovpro
