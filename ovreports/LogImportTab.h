#pragma once

#include "ovreports/clsLogFileItem.h"
#include "platform/vbrt/Collection.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ovreports {

class clsRPTMain;

// The decisions of the main window's "&Log files import" tab: which files of the log folder are
// offered, with their state, and the import of the chosen ones. The window shows the list and
// hands over the rows chosen.
class LogImportTab
{
public:
    // optView: every log file, or only those not imported yet.
    enum View {
        ShowAll = 0,
        ShowNotImported = 1,
    };

    explicit LogImportTab(clsRPTMain &rptMain);

    QString LogFolder() const { return m_logFolder; }
    void setLogFolder(const QString &folder) { m_logFolder = folder; }
    View ViewOption() const { return m_view; }
    void setViewOption(View view) { m_view = view; }
    // The files on show, keyed by FileName, in the folder's order.
    const vbrt::Collection<clsLogFileItem> &LogFiles() const { return m_logFiles; }

    // A daily log of a past day: its name without the extension is a date, and not today's (the
    // console is still writing that one).
    static bool mbIsOVLogFile(const QString &sFileName);
    // Rebuilds LogFiles from the log folder.
    void mPopulateLogFilesList();
    // Imports the files named, in the list's order; showBadLines shows the lines of one file
    // that fitted no line kind.
    void mImportLogFile(const QStringList &selectedFileNames, bool deleteAfterImport,
        const std::function<void(const QString &)> &showBadLines);
    // Deletes one log, which the console keeps read-only and hidden; errors are ignored.
    static void mDeleteLogFile(const QString &sFullPath);
    // Browse: the file chosen points at a new log folder. True when the folder changed.
    bool mbBrowseLogFolder();

private:
    clsRPTMain &m_rptMain;
    QString m_logFolder;
    View m_view = ShowAll;
    vbrt::Collection<clsLogFileItem> m_logFiles;
};

} // namespace ovreports
