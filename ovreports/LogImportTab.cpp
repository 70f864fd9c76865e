/*
 * Lists the daily log files of a folder and imports the chosen ones into the reports database
 * through the shared clsRPTMain. mPopulateLogFilesList fills m_logFiles with the files whose names
 * are past dates, keyed by file name, and marks each as imported or not from the log import's
 * history. mImportLogFile looks the chosen names up in that list, so it needs a list built from
 * the current folder. It also relies on the log import object that the rebuild's OVLogImport call
 * creates, because clsRPTMain::ImportLogFile does not create one itself.
 */
#include "ovreports/LogImportTab.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovlogimp/clsLogAnalysis.h"
#include "ovreports/clsRPTMain.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileStatements.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace ovreports {
namespace {

using common::Deliverable;

const QString kCrLf = QStringLiteral("\r\n");

common::Procedure procedure(const char *name)
{
    return common::Procedure(Deliverable::OVReports, common::Place("frmOVReports", name));
}

// The name less its last four characters (the extension).
QString withoutExtension(const QString &sFileName)
{
    // E.g. "name.txt" (8 characters) keeps "name"; a name shorter than four characters gives an
    // empty string rather than a negative count.
    return sFileName.left(std::max<qsizetype>(0, sFileName.size() - 4));
}

} // namespace

LogImportTab::LogImportTab(clsRPTMain &rptMain)
    : m_rptMain(rptMain)
{ }

bool LogImportTab::mbIsOVLogFile(const QString &sFileName)
{
    auto proc = procedure("mbIsOVLogFile");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // Trimmed so surrounding spaces do not stop a date from matching; a name that was only an
        // extension comes out empty and is rejected.
        const QString name = withoutExtension(sFileName).trimmed();
        if (name.isEmpty())
            return;
        proc.step("02");
        // Today's date is formatted the same DD-MM-YYYY way as the file names, so today's file is
        // refused before the date test.
        if (name == vbrt::Format(platform::clock().today(), QStringLiteral("DD-MM-YYYY")))
            return;
        result = vbrt::IsDate(name);
    });
    return result;
}

void LogImportTab::mPopulateLogFilesList()
{
    platform::HourglassScope hourglass;
    auto proc = procedure("mPopulateLogFilesList");
    proc.run([&] {
        proc.step("01");
        m_logFiles.clear();
        const auto import = m_rptMain.OVLogImport();
        import->GetHistoryDates();
        proc.step("02");
        // The pattern also lets through names like "x.txt.bak"; withoutExtension leaves "x.txt"
        // for those, which is no date, so mbIsOVLogFile drops them.
        const QStringList names = platform::listFiles(m_logFolder, QStringLiteral("*.txt*"));
        proc.step("03");
        for (const QString &name : names) {
            if (!mbIsOVLogFile(name))
                continue;
            auto item = std::make_shared<clsLogFileItem>();
            item->setFileName(name);
            item->setFullPath(platform::joinPath(m_logFolder, name));
            QString imported;
            // The lookup uses the name's date part; imported receives the import time as the log
            // import reports it, kept for display.
            item->setIsImported(import->IsAlreadyImported(withoutExtension(name), &imported));
            item->setImportedDate(imported);
            // With ShowNotImported, files whose date is already in the database are read but not
            // listed.
            if (m_view == ShowAll || !item->IsImported())
                m_logFiles.add(item, name);
        }
    });
}

void LogImportTab::mImportLogFile(const QStringList &selectedFileNames, bool deleteAfterImport,
    const std::function<void(const QString &)> &showBadLines)
{
    auto proc = procedure("mImportLogFile");
    proc.run([&] {
        proc.step("01");
        // Once one file of the run had lines left out, every later deletion is asked for too.
        bool badLinesMet = false;
        for (const QString &name : selectedFileNames) {
            proc.step("02");
            // Each name must be a key of the list built by mPopulateLogFilesList, since the item
            // it gives is used directly.
            const auto item = m_logFiles.item(name);
            QString lines;
            const clsRPTMain::ImportResult imported = m_rptMain.ImportLogFile(item->FullPath(), lines);
            // A file that failed ends the run (the operator has been told why); one the operator
            // chose not to import again is left as it is, and the run goes on.
            if (imported == clsRPTMain::ImportResult::Failed)
                return;
            if (imported == clsRPTMain::ImportResult::Skipped)
                continue;
            proc.step("03");
            // lines holds the file's uncategorised lines; any at all makes every later deletion in
            // this run ask first.
            if (!lines.isEmpty()) {
                badLinesMet = true;
                const int answer = platform::MsgBox(QStringLiteral("Some lines from a log file have not ben imported.")
                        + kCrLf + QStringLiteral("Do you wnat to see them?"),
                    platform::vb::YesNo | platform::vb::Question, QStringLiteral("Uncategorised lines."));
                if (answer == platform::vb::ResultYes && showBadLines)
                    showBadLines(lines);
            }
            proc.step("04");
            if (deleteAfterImport) {
                // E.g. files A (clean), B (bad lines), C (clean) with deletion on: A is deleted
                // without asking, while B and C are deleted only after a Yes each.
                if (!badLinesMet
                    || platform::MsgBox(
                           QStringLiteral("Do you want to delete '") + item->FileName() + QStringLiteral("' log file?"),
                           platform::vb::YesNo | platform::vb::Question, QStringLiteral("Confirmation"))
                        == platform::vb::ResultYes)
                    mDeleteLogFile(item->FullPath());
            }
        }
        proc.step("05");
        // Reached only when no file failed, since a failure returns from the whole body.
        platform::MsgBox(QStringLiteral("Import of the log file(s) completed."), platform::vb::Information,
            common::errorTitle(common::Deliverable::OVReports));
    });
}

void LogImportTab::mDeleteLogFile(const QString &sFullPath)
{
    common::ignoringErrors([&] {
        // The attributes are cleared first so that a read-only or hidden log can be removed.
        platform::SetAttr(sFullPath, platform::vb::Normal);
        platform::Kill(sFullPath);
    });
}

bool LogImportTab::mbBrowseLogFolder()
{
    auto proc = procedure("cmdImport_Click");
    bool changed = false;
    proc.run([&] {
        proc.step("01");
        platform::FileDialogRequest request;
        request.title = QStringLiteral("Select Log file or Orvane EXE");
        request.filter = QStringLiteral("Log files (*.txt)|*.txt|Applications (*.exe)|*.exe");
        request.initialDir = m_logFolder;
        const QString chosen = platform::fileDialog().showOpen(request);
        if (chosen.isEmpty())
            return;
        proc.step("02");
        // Only the folder is kept, whichever file (log or program) was picked; a path without a
        // folder leaves m_logFolder unchanged.
        const QString folder = common::ExtractFilePath(chosen);
        if (folder.isEmpty())
            return;
        m_logFolder = folder;
        changed = true;
    });
    return changed;
}

} // namespace ovreports
