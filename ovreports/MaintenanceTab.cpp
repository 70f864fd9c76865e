/*
 * Carries out the maintenance tab's actions on the shared clsRPTMain: listing and deleting
 * imported log dates, and pointing the program at another reports database. ConnectToDatabase
 * changes the database path in memory only. A browsed database therefore becomes the default only
 * when mSaveDBPath is called afterwards.
 */
#include "ovreports/MaintenanceTab.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsLogAnalysis.h"
#include "ovreports/clsRPTMain.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace ovreports {
namespace {

common::Procedure procedure(const char *name)
{
    return common::Procedure(common::Deliverable::OVReports, common::Place("frmOVReports", name));
}

} // namespace

MaintenanceTab::MaintenanceTab(clsRPTMain &rptMain)
    : m_rptMain(rptMain)
{ }

QStringList MaintenanceTab::mPopulateHistoryCombos(int tab)
{
    auto proc = procedure("mPopulateHistoryCombos");
    QStringList entries;
    proc.run([&] {
        proc.step("01");
        const auto import = m_rptMain.OVLogImport();
        import->GetHistoryDates();
        proc.step("02");
        // Only tab 2 gets entries; any other tab gets an empty list.
        if (tab != 2)
            return;
        for (const auto &entry : import->HistoryLogDates())
            entries.append(vbrt::Format(entry->LogDate(), QStringLiteral("dd/mmm/yyyy")));
    });
    return entries;
}

bool MaintenanceTab::mbDeleteLogDate(const QString &sChosen)
{
    if (sChosen.isEmpty())
        return false;
    auto proc = procedure("cmdDeleteLogDate_Click");
    bool removed = false;
    proc.run([&] {
        proc.step("01");
        // The shown "dd/mmm/yyyy" entry is parsed and rewritten as "dd/mm/yyyy", the form handed
        // to DeleteLogDate.
        const QString date = vbrt::Format(vbrt::CDate(sChosen), QStringLiteral("dd/mm/yyyy"));
        proc.step("02");
        // A false answer skips the message and leaves removed false.
        if (!m_rptMain.OVLogImport()->DeleteLogDate(date))
            return;
        platform::MsgBox(
            QStringLiteral("Information for Log Date:") + sChosen + QStringLiteral(" was removed from database."),
            platform::vb::Information, common::errorTitle(common::Deliverable::OVReports));
        removed = true;
    });
    // Runs after the body, so the pointer is reset even when the body returned early.
    platform::pointer().setScreen(platform::PointerDefault);
    return removed;
}

bool MaintenanceTab::mbBrowseDatabase(QString &sLocation, bool *picked)
{
    auto proc = procedure("cmdDBBrowse_Click");
    bool connected = false;
    if (picked)
        *picked = false;
    proc.run([&] {
        proc.step("01");
        const QString name = QString::fromLatin1(ovlogimp::ReportsDatabaseFileName);
        platform::FileDialogRequest request;
        request.initialDir = common::ExtractFilePath(sLocation);
        request.title = QStringLiteral("Select ") + name + QStringLiteral(" file");
        request.filter = QStringLiteral("Report database (*.mdb)|*.mdb");
        const QString chosen = platform::fileDialog().showOpen(request);
        if (chosen.isEmpty())
            return;
        // Set as soon as a file is chosen, even if the database then fails to open.
        if (picked)
            *picked = true;
        proc.step("02");
        // The folder chosen counts, with the database's fixed name, whichever file was picked.
        const QString folder = common::ExtractFilePath(chosen);
        // A chosen path without a folder keeps sLocation as it was, and that location is still
        // tried.
        if (!folder.isEmpty())
            sLocation = platform::joinPath(folder, name);
        proc.step("03");
        connected = m_rptMain.ConnectToDatabase(sLocation);
        if (!connected)
            sLocation = m_rptMain.DBPath();
    });
    return connected;
}

void MaintenanceTab::mSaveDBPath()
{
    m_rptMain.SaveDBPath();
}

} // namespace ovreports
