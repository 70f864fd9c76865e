#pragma once

#include "ovpro/core/BookFaults.h"
#include "ovpro/core/ILogReport.h"
#include "ovpro/core/IOptionsDialog.h"
#include "ovpro/core/clsOW_Member.h"
#include "platform/vbrt/Collection.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

namespace ovpro {

class clsOV_Log;
class clsOV_Main;
struct NotedLine;
class modOV_Login;

// The forms the shared procedures open, made by the program's factories. The log report form is
// made on first use and kept for later reports; the options dialog is held only while
// ShowFormOptions runs.
struct FormFactories
{
    std::function<std::unique_ptr<ILogReport>()> createLogReport;
    std::function<std::unique_ptr<IOptionsDialog>()> createOptions;
    std::function<std::unique_ptr<IWardenConfigDialog>()> createWardenConfig;
};

struct ConsoleForms
{
    FormFactories make;
    std::unique_ptr<ILogReport> logReport;
    IOptionsDialog *options = nullptr;
};

// The console's shared procedures. Each reaches the console's collaborators through the root
// object it is given.

// Writes one line into the log files. Mode 0 writes a text into the copy (when switched on),
// the main file and the shift log; any other mode into the copy only. An empty text writes a
// date line into the main file and the copy, whatever the mode. False when the line is not in
// the books (the day's log and the shift log), so a caller can keep a session whose line is not
// on disk. pNote: the recovery file's note of the line, whose places the files take it at.
// dBegan: for a session line, the moment its session began (SessionBeganAt), which decides its
// day (LineLogFileName).
bool AppendData(clsOV_Main &objMain, const QString &sText, int16_t nMode, const NotedLine *pNote = nullptr,
    const QDateTime &dBegan = {});
// A Save that is refused takes its line back out of every file of the books that took it. A file
// that cannot be cut back to where it stood keeps the line: its kept line, which the next record
// it takes finds first (the same line gets only what it lacks, any other finds it cut back), and
// which the recovery file carries, so that the next start after a crash knows it as this run
// does.

// Where a file of the books (a day's log, its copy, the shift log) stands for its next line: its
// length, or, while it keeps a line, where that line begins.
qint64 BookPlace(const QString &sPath);
// The paths of the files that keep a line, as this run knows them: a file written since is
// found out only when it is asked about (TakeBackKeptLine).
QSet<QString> FilesKeepingLines();
// Before a day's close reads a file's takings or writes its End Total there, and before the
// end-of-shift report reads the shift log: the line the file keeps is cut back, on the disk itself. False, the failure
// noted for the operator (BookFaults.h), when the file still keeps it.
bool TakeBackKeptLine(const QString &sPath, BookFile eFile);
// A file of the books that took the line of a Save that is refused goes back to its place, on
// the disk itself. One that cannot is told, and keeps the line (BookPlace): false then.
bool TakeBackToPlace(clsOV_Log &log, BookFile eFile, const QString &sPath, qint64 nPlace, const QString &sLine);
// A start completed a noted line in a file at the place where the file keeps that same line (the
// note of that Save tried again): the line is booked there, and the file keeps it no more.
void KeptLineBooked(const QString &sPath, qint64 nPlace, const QString &sLine);
// The lines files of the books keep so (TakeBackToPlace), one record of the recovery file each, so
// that the next start after a crash knows them as this run does. A record read back holds while
// its file is as the record left it: that long, and holding the record's line (or its beginning)
// from the record's place to its end. One whose file was written since is spent; one whose file
// is that long but holds anything else there, or that cannot be read, is damaged
// (KeptLineRecordDamaged) and cuts nothing. Records of the kind KeptLine (RecoveryFileRecords.h);
// the reader passes over any other.
QStringList KeptLineRecords();
void ReadKeptLineRecord(const QString &sRecord);
// The start read that record and found it damaged: the recovery tells it with the other damaged
// records.
bool KeptLineRecordDamaged(const QString &sRecord);

// The one rule for the daily log file a record goes into (the copy's file has the same name):
// the file of the day the console started while ResetLogAtMidnight is off; otherwise today's,
// but a session line (mode 0) whose session began (dBegan) before the midnight the log has not
// rolled past yet goes into the day that ends. The log rolls only at a write, which may come
// hours after that midnight, and closes the day that ends with its End Total: a session begun
// before that midnight and saved after the roll is the new day's, since a closed day takes no
// line. A record with no such moment is today's. Deciding notices nothing. Raises what reading
// the settings raises.
QString LineLogFileName(
    clsOV_Main &objMain, const QString &sText = {}, int16_t nMode = 0, const QDateTime &dBegan = {});
// The file a record is about to go into, as LineLogFileName decides; when that is a new day's,
// the day that ends rolls first (its "End Total", the new day's file and its date line), so the
// new day's takings are read and written in a file that is there.
QString OpenLogFileFor(clsOV_Main &objMain, const QString &sText, int16_t nMode, const QDateTime &dBegan = {});

// The head of a comment line for the copy of the log: kind 1 started, 2 cleared, 3 reset,
// 4 transferred to vOtherStation; any other kind gives "".
QString CommentLogEntry(const QString &sStationNumber, int16_t nKind, const QVariant &vOtherStation = {});

// Prints the bill of a session just saved, from the panel's log string and the session's goods
// it names, when printing is on; with AskBeforePrint the operator is asked first. A log string the
// bill cannot be built from has been reported by the builder and prints nothing.
void DoPrint(
    clsOV_Main &objMain, const QString &sLogString, const vbrt::CollectionPtr<ovdblib::clsPOSItem> &colGoods = {});

// The key of a station in the PC records and every collection keyed like them ("PC 7").
QString GetPCKey(clsOV_Main &objMain, int16_t nPC);

// Pings the guard of a station that has a connection, handing back the network path it was
// pinged at; always 5 (wmPing).
int16_t PingPC(clsOV_Main &objMain, const QString &sPCName, QString &sNetworkPath);
// Sends one guard line to a station that has a connection; in network-path mode a guard file
// the operator picked during the send is stored with the PC records.
void Updatewarden(clsOV_Main &objMain, const QString &sPCName, const QString &sData);

// What ShowFile opens when it is given no target.
enum ShowFileWhat : int16_t {
    sfHelp = 1,
    sfCurrentLog = 2,
    sfMembersProgram = 3,
    sfReportsProgram = 4,
};
// Opens the help file, the current daily log or a sibling program; with a target, that path
// (a program is started, any other file opened) or the add-in of that identifier.
void ShowFile(clsOV_Main &objMain, int16_t nWhat, const QString &sTarget = {});

// The first station in use by the member; nPC is left alone when there is none.
bool IsMemberUsed(const vbrt::CollectionPtr<clsOW_Member> &colMembers, const QString &sMemberID, int16_t &nPC);

// The daily report of the log file the console is writing, after a staff logon for the report.
void CreateDailyReport(clsOV_Main &objMain, modOV_Login &login, ConsoleForms &forms);
// The end-of-shift report of the shift log; a new shift log starts once it is saved. One that
// cannot be saved is told in words with what becomes of its shift: one still open goes on, one
// closed (its End Total the log's last line) is kept beside (clsShiftLog::KeepUnreported).
void CreateEndOfShiftReport(clsOV_Main &objMain, ConsoleForms &forms);

// The daily log file the console writes into now: today's with the reset at midnight on,
// otherwise the one it started with.
QString CurrentLogFilePath(clsOV_Main &objMain);
// The name of the daily log file the console writes into now, as LineLogFileName decides:
// today's with the reset at midnight on, otherwise the one it started with. A name for a window
// (the log report's end-of-shift file): asking notices nothing and rolls no day.
QString GetCurrentLogFileName(clsOV_Main &objMain);
// "major.minor.revision" of the console.
QString GetAppVersion();

// Shows the options dialog for the account and, after OK, applies and stores every value.
bool ShowFormOptions(clsOV_Main &objMain, ConsoleForms &forms, int accountID);
// Carries the values of the dialog held in forms into the live objects and stores them.
bool mbSet_NewValues(clsOV_Main &objMain, ConsoleForms &forms);
// Shows the guard connection dialog; True unless it could not be set up or was cancelled.
bool ShowWardenConfig(ConsoleForms &forms);

} // namespace ovpro
