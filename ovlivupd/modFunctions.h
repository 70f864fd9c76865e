#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace platform {
class IHttpTransfer;
}

// The live-update program's start module: what the program holds for its whole run, the file
// procedures of its transfers, and its end. The program shows no message box: every handled error
// appends one record to "ovluelog.dat" in the program folder and ends the program
// (common::HandleError with Deliverable::OVLivUPD, wired to UnloadAllForms by clsUPDMain).
namespace ovlivupd {

class clsUPDMain;
class ITransferView;

// The program-wide state, one per program (its platform::Context keeps it).
struct ProgramState
{
    // The service object of the process; set while one exists (its owner is the program's entry).
    clsUPDMain *mainObject = nullptr;
    // True while a run is under way.
    bool busy = false;
    // Set once the program has been told to end; a run in progress stops at its next step.
    bool ended = false;

    // Closes the program's windows (the widgets install it).
    std::function<void()> unloadForms;
    // Ends the process once the windows are gone (default: leaves the application's event loop).
    std::function<void()> endProcess;
    // The transfer control and the transfer window a worker is given (defaults: the HTTP transfer
    // with the system's settings, a window that shows nothing).
    std::function<std::unique_ptr<platform::IHttpTransfer>()> makeTransfer;
    std::function<std::unique_ptr<ITransferView>()> makeTransferView;
    // How long one transfer may take in all, however steadily its data come: "update.txt" and
    // "mgi.txt" (a megabyte at most), and a setup.
    int infoTransferLimitMs = 2 * 60 * 1000;
    int setupTransferLimitMs = 2 * 60 * 60 * 1000;
};

ProgramState &program();

// Where "update.txt" and "mgi.txt" are fetched from: setting "Quenlaris\Orvane", section
// "LiveUpdate", key "UpdateLocation", by default the project's https address; no trailing "/".
QString UpdateLocation();

// The console's install folder from the settings store ("Quenlaris", "Install\OV", "P"); "" when
// missing.
QString GetInstallPath();

// Opens a web page with the desktop's browser: only a non-empty http or https address; anything
// else is ignored. Errors are ignored.
void ShellOpenFile(const QString &sFilePath);

// True when the file's first item (read as VB's Input # reads it) begins, after leading blanks and
// in any case, with "<HTML" or "<!DOCTYPE": a web server's error page, not the file asked for.
// An error (no such file) is reported to the error log.
bool mbIsRobotsReply(const QString &sFilePath);

// What a transfer fetches: the program's own information files, or the setup an update entry
// names.
enum class Download { Information, Setup };

// The two kinds of setup the transfer window acts on.
enum class SetupKind { None, Exe, Zip };

// A setup's kind by its file name: it starts with a letter or digit and, upper-cased, ends in
// ".EXE" or ".ZIP" with something before that ending; anything else is no setup.
SetupKind SetupKindOf(const QString &sFileName);

// The one rule of what the live update writes into the program folder: the path a download of
// the address is written to, named by the last segment of its path. For a setup, a plain file name
// of a setup kind; for the information, "update.txt" or "mgi.txt". "" for any other name, which is
// neither fetched nor written: the hall's own files (the recovery file, the day's logs, the
// databases, the settings) are never written by a download, present or not.
QString DownloadPath(const QString &sURL, Download kind);

// Deletes the file when the trimmed name is not empty; errors are ignored.
void RemoveFile(const QString &sFilePath);

// Replaces the destination by the source only when both names are given, the source exists under
// that name and is not empty, and it is no error page. The destination is written whole or not at
// all; errors (a missing destination folder) are ignored and leave it as it was.
void CopyDownloadedFile(const QString &sSource, const QString &sDestination);

// The SHA-256 of the file's bytes in lower-case hex; "" when it cannot be read.
QString FileSha256(const QString &sFilePath);

// Waits with the event loop running while the condition holds and the program has not ended.
void WaitWhile(const std::function<bool()> &condition);

// The end of the program: the windows close, the busy flag clears and the process ends. A run in
// progress stops at its next step.
void UnloadAllForms();

// True once UnloadAllForms has run.
bool Ended();

} // namespace ovlivupd
