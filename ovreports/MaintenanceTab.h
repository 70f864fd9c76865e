#pragma once

#include <QString>
#include <QStringList>

namespace ovreports {

class clsRPTMain;

// The decisions of the main window's "&Maintenance" tab: another reports database, kept as the
// default or not, and the removal of one imported log date.
class MaintenanceTab
{
public:
    explicit MaintenanceTab(clsRPTMain &rptMain);

    // Refreshes the imported dates; for tab 2, the entries of the list of dates to delete, each
    // "dd/mmm/yyyy", in the log import's order (other tabs: none).
    QStringList mPopulateHistoryCombos(int tab);
    // "&Delete" for the date chosen: true when it was removed.
    bool mbDeleteLogDate(const QString &sChosen);
    // "&Browse": a file chosen in the shown database's folder points the program at "ovrpt.mdb"
    // in the file's folder. sLocation is the location shown, changed to the new one; true when
    // the program was pointed there. A database there that does not open leaves the program on
    // the one it had, and sLocation naming it. picked (optional) tells whether a file was chosen.
    bool mbBrowseDatabase(QString &sLocation, bool *picked = nullptr);
    // "Set As Default".
    void mSaveDBPath();

private:
    clsRPTMain &m_rptMain;
};

} // namespace ovreports
