// A console made of the real main window and root object, on a clock of its own.
//
//     ovpro_recovery_child crash <program folder> <settings file> <start time> <minutes>
//         pays one session on station 3, starts a post-paid session on station 1 and a
//         pre-paid one on station 2 (left selected), lets that many minutes pass, runs one tick of the control
//         timer, says "ready<TAB>station 1 start<TAB>station 2 state<TAB>takings" and runs on
//         until it is killed.
//     ovpro_recovery_child save <program folder> <settings file> <start time>
//         starts a post-paid session on station 1 and a pre-paid one on station 2, lets 45
//         minutes pass, runs one tick of the control timer, then ends station 1 and saves it
//         with the panel's own buttons, says "ready<TAB>takings" and runs on until it is killed.
//     ovpro_recovery_child goods <program folder> <settings file> <start time>
//         a hall with goods: starts a post-paid session on station 1 and a pre-paid one on
//         station 2, sells 3 Cola on station 2's goods pane, selects station 1 and sells 4
//         Coffee on the post-paid panel's, says "ready<TAB>station 1 goods<TAB>station 2 goods
//         <TAB>goods total" (the quantities of the stations' records, the post-paid panel's goods
//         total) and runs on until it is killed.
//     ovpro_recovery_child ledger <program folder> <settings file> <start time> <steps>
//         the console started as the program starts it, with its real main window, its clock at
//         the start time (the recovery file it finds reads as written then), runs the steps
//         (separated by ";") as the operator does them:
//             clock HH:MM     the clock moves on to that time of day (the next day's when earlier);
//                             steps before the first that needs the window run before the start
//             recovery no     the question about an old recovery file is answered No (else Yes)
//             negative no     the question whether a member's balance may go below zero is
//                             answered No (else Yes)
//             cut F N         the program folder's file F is cut to its first N bytes
//             zeros F N       the last N bytes of the program folder's file F become NUL bytes,
//                             its length kept, as a power cut leaves a file whose length reached
//                             the disk before its data; N "line" for its whole last line, "+N"
//                             for N NUL bytes after its end
//             hide F          the program folder's file F is put aside and a folder stands in
//                             its place, so it can be neither read nor written
//             restore F       the folder goes and the file put aside is back
//             start N         a click on station N's row, then on Start
//             end N           a click on station N's row, then End, Time, the first plan
//             save N          end N, then Save
//             price N P       a click on station N's row, then Time and the rate plan P picked
//                             from the keyboard: a session ended (its end typed) priced
//             timer           the console's control timer ticks once, as it does each second: past
//                             the auto-recovery period it takes the panel in front into its
//                             station's record and writes the recovery file
//             type start N T  a click on station N's row, then the time of day T typed over the
//                             post-paid panel's start and Tab
//             type end N T    a click on station N's row, End, then the time of day T typed
//                             over the post-paid panel's end and Tab
//             save as is N    a click on station N's row, then Save: the session as its panel
//                             holds it (after a refused Save, the same one)
//             pay N M         start N, M minutes on the clock, save N
//             refresh         File > Refresh
//             exit            File > Exit, Yes, no end-of-shift report: the console ends
//             save and exit   File > Save and Exit, Yes, no end-of-shift report: the console ends
//             fail F          the program folder's file F ("arf.dat", "Dll/sft.tmp") cannot be
//                             written: a folder stands in its place
//             mend F          the folder goes again
//             fail sync F     every fdatasync or fsync of the program folder's file F fails with an
//                             I/O error and puts nothing on the disk ("fail sync F full": as on
//                             a full disk); "fail cut F" the same for every ftruncate of it;
//                             "mend sync F", "mend cut F" end that; a step before the start or
//                             after it
//             fail sync new F the same for the new content of a rewrite of F (the content a
//                             QSaveFile writes beside F and renames over it): every file without
//                             a name in F's folder, and F's name, "." and six letters;
//                             "mend sync new F" ends that
//             fail open new F K
//                             the new content of a rewrite of F cannot be made: its open fails
//                             as on a full disk (K "full"), with an I/O error (K "io") or as
//                             a place the program may not write (K "denied");
//                             "mend open new F" ends that
//             fail open new F K after G N
//                             the same from right after the N-th write (1 when not given) that a
//                             Save makes to the file G (named as in "kill after")
//             fail link new F K
//                             the new content of a rewrite of F cannot be put in place: each
//                             link of it at F's name or beside it fails as K says; "mend link
//                             new F" ends that
//             fail make F K   the program folder's file F cannot be made: an open that would
//                             create it, or a file without a name in its folder, fails as K
//                             says, as a disk that makes no file there; "mend make F" ends that
//             kill at TEXT    the first box whose text holds TEXT stays open, the console is
//                             killed with it on screen (as with "kill")
//             kill after F K  the console is killed right after the K-th write (1 when not given)
//                             that a Save makes to the file F of the program folder ("arf.dat",
//                             "15-12-2026.txt", "sft.tmp" for "Dll/sft.tmp", "copy/15-12-2026.txt"
//                             for the log's copy), before the Save goes on (as with "kill")
//             kill at rename F K
//                             the console is killed between the link and the rename of the K-th
//                             rewrite (1 when not given) that a Save makes of the file F of the
//                             program folder: its new content is left beside it (as with "kill")
//             kill in start after F K
//                             the same for the writes its start makes; a step before the start
//             exit trace      says "changed<TAB>F<TAB>kind" for each change an exit ("exit", "save and
//                             exit") makes to a file F of the program folder, its kinds as "making
//                             trace" names them; the new content of a rewrite of G is "G.(new)",
//                             without a name in its folder "(new)"; a step before the start too
//             kill in exit after K F N
//                             the console is killed right after the N-th (1 when not given) change of
//                             the kind K an exit makes to the file F, named so (as with "kill"); a step
//                             before the start too
//             making kill D K the console is killed right after the K-th change the start makes to
//                             the hall's database D ("memdb.mdb", "ovdb21.mdb" in the Dll folder)
//                             while it makes it: a file made, written, synced, cut, removed or
//                             linked or renamed into place, of D's name or of a file beside it
//                             named D and more, or a sync of their folder once the first is made
//                             (as with "kill"); "making pause D K": the console says
//                             "paused<TAB>clock" there and goes on once it reads a line on its
//                             input; "making trace" says "changed<TAB>F<TAB>kind" for
//                             each such change to either database; "making fail open new F K",
//                             "making fail sync new F" and "making fail link new F K" are "fail
//                             ... new" for the making of the hall's databases. Steps before the
//                             start makes them; one that cannot make them ends the console
//             copy on         the daily log is copied into the program folder's "copy" folder; a
//                             step before the start. "copy gone" takes that folder away
//             disk full +N    the disk takes no file larger than today's main log and N bytes
//                             more (the process's file size limit); "disk room" ends that; a step
//                             before the start too (the limit set by today's log then)
//             disk full after F
//                             the disk is full (takes no byte more in any file) from right after
//                             the next write a Save makes to the file F (named as in "kill after")
//             put K F         the program folder's file F is taken away and K stands in its place:
//                             "pipe", "socket", "device" (a null device), "folder" or
//                             "dangling link" (a link to nothing); "take F" takes it away again
//             report at exit  File > Exit's end-of-shift question is answered Yes: the report is
//                             made (the box that says where is shown as any other)
//             end of shift    Staff > End of Shift: the report is made (the box that says where is
//                             shown as any other) and the shift log begun again
//             members         the hall keeps members: "Dll/memdb.mdb" holds member 1 with an
//                             account of 40 (put there when he is not) and the member pane is
//                             shown; a step before the start
//             replace members after F
//                             a restore puts a copy of "Dll/memdb.mdb" in its place (the copy made
//                             beside it, then renamed over it) right after the next write a Save
//                             makes to the file F (named as in "kill after"): "memdb.mdb" is right
//                             after the debit's commit
//             replace members in start after F
//                             the same right after the next write the start makes to the file F;
//                             a step before the start
//             replace members at commit
//                             the same at the next commit a Save asks of the members database,
//                             before the database begins it
//             replace members at sync F K
//                             the same inside a Save's commit, right after the K-th sync (1 when
//                             not given) the system confirmed of the file F ("Dll/memdb.mdb-journal"
//                             or "Dll/memdb.mdb")
//             members held once replaced
//                             another program holds the copy a "replace members" step puts in
//                             place of "Dll/memdb.mdb" in an exclusive transaction from the instant
//                             it is there, past the console's wait
//             members balance B
//                             member 1's account holds B, as another program wrote it; a step
//                             after "members"
//             short lock waits
//                             every connection waits a moment, not the suite's 5 s, for another
//                             program's lock: for a script whose other program holds a database
//                             past any wait; a step before the start
//             members held    another program holds "Dll/memdb.mdb" in an exclusive transaction
//                             from then on, past the console's wait
//             members read    another program reads "Dll/memdb.mdb" in a transaction from then
//                             on: a member's debit is written, but its commit waits past the
//                             console's wait and is refused
//             member N ID     a click on station N's row, then ID typed into the member pane's
//                             member row and Return: the member is looked up for the station
//             trace           says "wrote<TAB>F<TAB>recovery" for each write of a file F of the
//                             program folder, "synced<TAB>F<TAB>recovery" for each fdatasync
//                             or fsync of it the system confirmed and "cut<TAB>F<TAB>recovery" for
//                             each ftruncate of it; recovery is what "arf.dat" holds then:
//                             "note", "stations" or "none"; a step before the start
//             kill            every file failed is mended, and the child says ready
//             goods N G Q     a click on station N's row, then Q of the goods G typed into the
//                             post-paid panel's goods pane
//             free N          station N must be free; "busy N": in use
//             clear N         a click on station N's row, then on Clear
//             save refused N  end N, then Save, which does not take the session: the station
//                             stays in use
//             select N        a click on station N's row
//             switch N K      a click on station N's row, then on the switch, to its pre-paid side
//                             (K "pre") or its post-paid one (K "post")
//             ready N H M     a click on station N's row, then on its pre-paid panel the first
//                             plan, Time, H hours and M minutes typed, Ready and Start
//             sell N G Q      a click on station N's row, then Q of the goods G typed into its
//                             pre-paid panel's goods pane
//             bill N          a click on station N's row, then End (while the session runs) and
//                             Save on its pre-paid panel
//             transfer N M    a click on station N's row, then PC M picked from the opened
//                             transfer list, and Yes: station M in use, station N free
//             again N         a click on station N's row, then End, Time, the next plan and Save on
//                             the post-paid panel, each only where it can be pressed: the session
//                             the panel shows billed a second time, which is no sale of its own and
//                             says nothing; "again N start" presses Start first
//             unlock N M L    station N's guard, from its own loopback address, reports its PC
//                             unlocked: a session begun M minutes ago, pre-paid with a time
//                             limit of L minutes ("Example1") when L is above 0, else post-paid;
//                             station N must be in use once the console has read it
//             read only F     the program folder's folder or file F ("." the program folder
//                             itself, "Dll", "Dll/ovdb21.mdb") is on a file system that takes no
//                             write from the child's start on: the child mounts it again over
//                             itself, read-only, in a mount namespace of its own (one of its own
//                             user namespace where it lacks the right), before anything else
//                             runs; a step before the start
//         Says "saved<TAB>PC N" for each Save pressed, then "ready<TAB>clock" and runs on until it
//         is killed, or "ended<TAB>clock<TAB>status" once the console has ended (status: the exit
//         code the console ended the program with); "failed<TAB>step: why" and exit code 3 when a
//         step cannot be done.
//     ovpro_recovery_child picture <png file>
//         twelve stations, three in use (one pre-paid, counting down), after a start that
//         brought them back from the recovery file: the window as the operator sees it.

#include "tests/ovpro/window/RecoveryHall.h"

#include "panes/patronaccnt/ucPatronAccnt.h"
#include "patronstore/clsMemberFactory.h"
#include "platform/settings/SettingsStore.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/ovpro/window/MemberOne.h"

#include "guardlink/clsWardenMsg.h"
#include "ovpro/ConsoleWindows.h"
#include "ovpro/core/ConsoleInstall.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/core/modOV_Main.h"
#include "ovpro/window/OneWinMenus.h"
#include "ovpro/window/OneWinRules.h"
#include "platform/db/Hooks.h"
#include "platform/files/WriteWatch.h"
#include "platform/vbrt/Convert.h"
#include "platform/widgets/TwoPositionSwitch.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <cstdarg>

#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The calls that put a file on the disk itself or rename one over another, seen where the
// program makes them: at the system's own functions, which this program defines in front of the
// C library's (each passes the call on). A test so sees the call itself, not what the writer
// says it did.
struct SystemCalls
{
    // A file whose data the system confirmed on the disk, by its full path.
    std::function<void(const QString &path)> synced;
    // A file the system cut to a length.
    std::function<void(const QString &path)> cut;
    // The files whose syncs, or whose cuts, the disk refuses, by their full paths, and what the
    // call says then.
    QMap<QString, int> refusedSyncs;
    QMap<QString, int> refusedCuts;
    // The files the new content of whose rewrites the disk refuses to sync, by their full paths.
    QStringList refusedNewSyncs;
    // The files the new content of whose rewrites cannot be made, or cannot be linked in place,
    // and what the open or the link says then.
    QMap<QString, int> refusedNewOpens;
    QMap<QString, int> refusedNewLinks;
    // The files that cannot be made, and what the open that would create one says then.
    QMap<QString, int> refusedMakes;
    // A file about to be renamed over another: from, to.
    std::function<void(const QString &from, const QString &to)> renaming;
    // A change the system made to a file, by its full path: "make", "write", "sync", "cut",
    // "remove", "link" (the path its new name) or "rename" (the same).
    std::function<void(const QString &path, const char *kind)> changed;
};

// The console's thread only: the hooks live in its context.
SystemCalls *systemCalls()
{
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return nullptr;
    return &platform::Context::current().shared<SystemCalls>();
}

template <typename Function> Function nextDefinition(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The full path of an open file, as the system names it; "" when it cannot say.
QString pathOf(int fd)
{
    char target[4096];
    const ssize_t size
        = readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target, sizeof target);
    return size > 0 ? QString::fromLocal8Bit(target, size) : QString();
}

// A change told once it is made; the hook's own writes (what it says) are none of its business.
void tellChanged(const QString &path, const char *kind)
{
    static bool telling = false;
    SystemCalls *calls = systemCalls();
    if (!calls || !calls->changed || telling)
        return;
    telling = true;
    calls->changed(path, kind);
    telling = false;
}

void tellChanged(int fd, const char *kind)
{
    if (SystemCalls *calls = systemCalls(); calls && calls->changed)
        tellChanged(pathOf(fd), kind);
}

void tellSynced(int fd)
{
    SystemCalls *calls = systemCalls();
    if (calls && calls->synced)
        calls->synced(pathOf(fd));
    tellChanged(fd, "sync");
}

// The disk refuses that call on that file: the call fails with the error the script gave and does
// nothing.
bool refused(int fd, QMap<QString, int> SystemCalls::*files)
{
    SystemCalls *calls = systemCalls();
    if (!calls || (calls->*files).isEmpty() || !(calls->*files).contains(pathOf(fd)))
        return false;
    errno = (calls->*files).value(pathOf(fd));
    return true;
}

// The path is the new content of a rewrite of the file (QSaveFile): a file without a name in its
// folder (opened there with O_TMPFILE, named by the system "#" and a number), or the file's name,
// "." and six letters.
bool isNewContentOf(const QString &path, const QString &file)
{
    const QFileInfo info(file);
    const QString folder = info.path() + QLatin1Char('/');
    if (!path.startsWith(folder))
        return false;
    const QString name = path.mid(folder.size());
    return (name.startsWith(QLatin1Char('#')) && name.endsWith(QLatin1String(" (deleted)")))
        || (name.startsWith(info.fileName() + QLatin1Char('.')) && name.size() == info.fileName().size() + 7);
}

int sync(const char *name, int fd)
{
    if (refused(fd, &SystemCalls::refusedSyncs))
        return -1;
    if (SystemCalls *calls = systemCalls(); calls && !calls->refusedNewSyncs.isEmpty()) {
        const QString path = pathOf(fd);
        for (const QString &file : std::as_const(calls->refusedNewSyncs)) {
            if (isNewContentOf(path, file)) {
                errno = EIO;
                return -1;
            }
        }
    }
    const int result = nextDefinition<int (*)(int)>(name)(fd);
    if (result == 0)
        tellSynced(fd);
    return result;
}

int cut(const char *name, int fd, long long length)
{
    if (refused(fd, &SystemCalls::refusedCuts))
        return -1;
    const int result = nextDefinition<int (*)(int, long long)>(name)(fd, length);
    if (SystemCalls *calls = systemCalls(); result == 0 && calls && calls->cut)
        calls->cut(pathOf(fd));
    if (result == 0)
        tellChanged(fd, "cut");
    return result;
}

// A path as the system names it: its folder without links, then its name.
QString fullPath(const char *path)
{
    const QFileInfo info(QString::fromLocal8Bit(path));
    return QDir(info.absolutePath()).canonicalPath() + QLatin1Char('/') + info.fileName();
}

// An open that makes the new content of a rewrite, or a file, the script refuses: the error it
// fails with, else 0.
int refusedOpen(const char *path, int flags)
{
    SystemCalls *calls = systemCalls();
    if (!calls || (calls->refusedNewOpens.isEmpty() && calls->refusedMakes.isEmpty()))
        return 0;
    const QString opened = QString::fromLocal8Bit(path);
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    if (!unnamed && !(flags & O_CREAT))
        return 0;
    if (!unnamed && calls->refusedMakes.contains(fullPath(path)) && !QFileInfo::exists(opened))
        return calls->refusedMakes.value(fullPath(path));
    for (auto it = calls->refusedMakes.cbegin(); unnamed && it != calls->refusedMakes.cend(); ++it) {
        if (QDir(opened).canonicalPath() == QFileInfo(it.key()).path())
            return it.value();
    }
    for (auto it = calls->refusedNewOpens.cbegin(); it != calls->refusedNewOpens.cend(); ++it) {
        const QString folder = QFileInfo(it.key()).path();
        if (unnamed ? QDir(opened).canonicalPath() == folder : isNewContentOf(fullPath(path), it.key()))
            return it.value();
    }
    return 0;
}

// A link of new content the script refuses: the error it fails with, else 0.
int refusedLink(const char *to)
{
    SystemCalls *calls = systemCalls();
    if (!calls || calls->refusedNewLinks.isEmpty())
        return 0;
    const QString path = fullPath(to);
    for (auto it = calls->refusedNewLinks.cbegin(); it != calls->refusedNewLinks.cend(); ++it) {
        if (path == it.key() || isNewContentOf(path, it.key()))
            return it.value();
    }
    return 0;
}

} // namespace

extern "C" int fdatasync(int fd)
{
    return sync("fdatasync", fd);
}

extern "C" int fsync(int fd)
{
    return sync("fsync", fd);
}

// Named by their symbols: the C library's headers may give either name to a program's ftruncate.
extern "C" int cutFile(int fd, long long length) __asm__("ftruncate");
extern "C" int cutFile64(int fd, long long length) __asm__("ftruncate64");

int cutFile(int fd, long long length)
{
    return cut("ftruncate", fd, length);
}

int cutFile64(int fd, long long length)
{
    return cut("ftruncate64", fd, length);
}

// Named by their symbols: the C library's headers may make open64 a function of their own, or
// give a program's open that name.
extern "C" int openFile(const char *path, int flags, ...) __asm__("open");
extern "C" int openFile64(const char *path, int flags, ...) __asm__("open64");

namespace {

using OpenFunction = int (*)(const char *, int, ...);

int openChecked(OpenFunction next, const char *path, int flags, mode_t mode)
{
    if (const int error = refusedOpen(path, flags)) {
        errno = error;
        return -1;
    }
    const bool making = (flags & O_CREAT) && ::access(path, F_OK) != 0;
    const int result = next(path, flags, mode);
    if (making && result >= 0)
        tellChanged(result, "make");
    return result;
}

} // namespace

int openFile(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    static const auto next = nextDefinition<OpenFunction>("open");
    return openChecked(next, path, flags, mode);
}

int openFile64(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    static const auto next = nextDefinition<OpenFunction>("open64");
    return openChecked(next, path, flags, mode);
}

extern "C" int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    static const auto next = nextDefinition<int (*)(int, const char *, int, const char *, int)>("linkat");
    if (const int error = refusedLink(to)) {
        errno = error;
        return -1;
    }
    const int result = next(fromFolder, from, toFolder, to, flags);
    if (result == 0)
        tellChanged(fullPath(to), "link");
    return result;
}

extern "C" int link(const char *from, const char *to)
{
    static const auto next = nextDefinition<int (*)(const char *, const char *)>("link");
    if (const int error = refusedLink(to)) {
        errno = error;
        return -1;
    }
    const int result = next(from, to);
    if (result == 0)
        tellChanged(fullPath(to), "link");
    return result;
}

extern "C" int rename(const char *from, const char *to)
{
    static const auto next = nextDefinition<int (*)(const char *, const char *)>("rename");
    if (SystemCalls *calls = systemCalls(); calls && calls->renaming)
        calls->renaming(QString::fromLocal8Bit(from), QString::fromLocal8Bit(to));
    const int result = next(from, to);
    if (result == 0)
        tellChanged(fullPath(to), "rename");
    return result;
}

extern "C" int unlink(const char *path)
{
    static const auto next = nextDefinition<int (*)(const char *)>("unlink");
    const QString removed = systemCalls() && systemCalls()->changed ? fullPath(path) : QString();
    const int result = next(path);
    if (result == 0 && !removed.isEmpty())
        tellChanged(removed, "remove");
    return result;
}

// Named by their symbols, as open is; SQLite writes its pages with pwrite64.
extern "C" ssize_t writeFile(int fd, const void *data, size_t size) __asm__("write");
extern "C" ssize_t writeAt64(int fd, const void *data, size_t size, long long at) __asm__("pwrite64");

ssize_t writeFile(int fd, const void *data, size_t size)
{
    static const auto next = nextDefinition<ssize_t (*)(int, const void *, size_t)>("write");
    const ssize_t result = next(fd, data, size);
    if (result > 0)
        tellChanged(fd, "write");
    return result;
}

ssize_t writeAt64(int fd, const void *data, size_t size, long long at)
{
    static const auto next = nextDefinition<ssize_t (*)(int, const void *, size_t, long long)>("pwrite64");
    const ssize_t result = next(fd, data, size, at);
    if (result > 0)
        tellChanged(fd, "write");
    return result;
}

namespace {

// True when the hall's helper did what it was asked; else it says why on the error output, for
// the test that reads it once the child has ended.
bool done(const QString &why)
{
    if (!why.isEmpty())
        std::fprintf(stderr, "failed: %s\n", qPrintable(why));
    return why.isEmpty();
}

// The fakes of a test run, answering Yes to every question, with the clock at the start given;
// the folders are the caller's to set afterwards.
struct FakeServices : testsupport::TestEnvironment
{
    explicit FakeServices(const QDateTime &start)
    {
        clock.set(start);
        messageBox.answerAllWith(platform::vb::ResultYes);
    }
    void reportBoxes() const
    {
        for (const auto &call : messageBox.calls)
            std::fprintf(stderr, "box: %s\n", qPrintable(call.text));
    }
};

// A console of four stations on the test's folders (arguments 2 and 3), its clock at the start
// given (argument 4), its window set up.
struct ChildConsole
{
    // stocked: the hall sells the small bar's goods.
    explicit ChildConsole(const QStringList &args, bool stocked = false)
        : fakes(QDateTime::fromString(args.at(4), Qt::ISODate))
    {
        platform::setProgramFolder(args.at(2));
        platform::setSettingsFile(args.at(3));
        recoveryhall::prepareDatabase(4);
        if (stocked)
            recoveryhall::stockGoods();
        root = recoveryhall::makeRoot(components);
        window = std::make_unique<ovpro::frmOV_OneWin>(*root);
    }
    // Says "ready" and the fields once what the window left for its event loop is done, then
    // runs on until it is killed.
    int readyThenRun(QApplication &app, const QStringList &fields)
    {
        QCoreApplication::processEvents();
        fakes.reportBoxes();
        std::printf("ready\t%s\n", qPrintable(fields.join(QLatin1Char('\t'))));
        std::fflush(stdout);
        return app.exec();
    }

    FakeServices fakes;
    ovpro::ComponentRegistry components;
    std::unique_ptr<ovpro::clsOV_Main> root;
    std::unique_ptr<ovpro::frmOV_OneWin> window;
};

int crash(QApplication &app, const QStringList &args)
{
    ChildConsole console(args);
    auto &window = *console.window;
    if (!window.Initialise())
        return 2;
    recoveryhall::ControlTimer timer(window);
    recoveryhall::paidSession(window, 3, 2.5);
    recoveryhall::startPostPaid(window, 1);
    if (!done(recoveryhall::startPrePaid(window, 2, QStringLiteral("1"), QStringLiteral("00"))))
        return 3;
    // The pre-paid panel stays in front: the tick copies it into its record before saving.
    console.fakes.clock.advanceMinutes(args.at(5).toInt());
    timer.tick();
    QCoreApplication::processEvents();
    const auto members = recoveryhall::stations(window).oneWindow()->OWMembers();
    return console.readyThenRun(app,
        { members->item(1)->StartTime(), members->item(2)->B4StateString(),
            vbrt::CStr(console.root->DeriveRunningTotal()) });
}

int saveThenCrash(QApplication &app, const QStringList &args)
{
    ChildConsole console(args);
    auto &window = *console.window;
    if (!window.Initialise())
        return 2;
    recoveryhall::ControlTimer timer(window);
    recoveryhall::startPostPaid(window, 1);
    if (!done(recoveryhall::startPrePaid(window, 2, QStringLiteral("1"), QStringLiteral("00"))))
        return 3;
    console.fakes.clock.advanceMinutes(45);
    timer.tick();
    recoveryhall::select(window, 1);
    if (!done(recoveryhall::endAndSaveOnThePanel(window)))
        return 3;
    return console.readyThenRun(app, { vbrt::CStr(console.root->DeriveRunningTotal()) });
}

int sellGoodsThenCrash(QApplication &app, const QStringList &args)
{
    ChildConsole console(args, true);
    auto &window = *console.window;
    if (!window.Initialise())
        return 2;
    // The operator sees the window: the goods panes take what is typed into them.
    window.show();
    recoveryhall::startPostPaid(window, 1);
    if (!done(recoveryhall::startPrePaid(window, 2, QStringLiteral("1"), QStringLiteral("00"))))
        return 3;
    QCoreApplication::processEvents();
    if (!done(
            recoveryhall::sellGoods(*window.ovaB4Screen(1)->goodsPane(), QStringLiteral("Cola"), QStringLiteral("3"))))
        return 3;
    // The operator's click on station 1's row.
    window.fgSystems()->grid().setRow(1);
    if (!done(recoveryhall::sellGoods(*window.ovaScreen()->goodsPane(), QStringLiteral("Coffee"), QStringLiteral("4"))))
        return 3;
    const auto members = recoveryhall::stations(window).oneWindow()->OWMembers();
    return console.readyThenRun(
        app, { members->item(1)->GetGoodsQty(), members->item(2)->GetGoodsQty(), window.ovaScreen()->OW_TotalGoods() });
}

// The operator's answers: Yes to the exit questions and to the one about an old recovery file
// (unless the script says No), No to the end-of-shift report, OK to every other box. The box
// whose text holds what the script names stays open: the console is killed with it on screen,
// after the control timer has ticked behind it when the script says so.
class OperatorAnswers : public platform::IMessageBox
{
public:
    int show(const QString &text, int style, const QString &) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        if (!killAt.isEmpty() && text.contains(killAt) && onKill) {
            if (tickFirst && tick)
                tick();
            onKill();
        }
        if ((style & platform::vb::ButtonsMask) != platform::vb::YesNo)
            return platform::vb::ResultOK;
        if (text.startsWith(QLatin1String("Would you like to create End Of Shift report?")))
            return report;
        if (text.startsWith(QLatin1String("Auto-recovery file is more than 3 hours old.")))
            return recovery;
        if (text.startsWith(QLatin1String("Are you sure you want to create negative balance")))
            return negative;
        return platform::vb::ResultYes;
    }
    int recovery = platform::vb::ResultYes;
    int negative = platform::vb::ResultYes;
    int report = platform::vb::ResultNo;
    QString killAt;
    bool tickFirst = false;
    std::function<void()> tick;
    std::function<void()> onKill;
};

// A console of four stations started as the program starts it, with its real main window, on
// the test's folders and a clock of its own, driven by the script's steps.
class ScriptedConsole
{
public:
    ScriptedConsole(const QStringList &args)
        : m_fakes(QDateTime::fromString(args.at(4), Qt::ISODate))
    {
        platform::setProgramFolder(args.at(2));
        platform::setSettingsFile(args.at(3));
        platform::Services answers;
        answers.messageBox = &m_answers;
        platform::install(answers);
        m_answers.onKill = [this] { mendAllAndSayReady(); };
        m_answers.tick = [this] {
            if (window())
                recoveryhall::ControlTimer(*window()).tick();
        };
        platform::Context::current().shared<platform::WriteWatch>().written
            = [this](const QString &path) { fileWritten(path); };
        platform::Context::current().shared<SystemCalls>().synced = [this](const QString &path) {
            traced("synced", path);
            if (m_saving && !m_replaceAtSync.isEmpty() && programFile(path) == m_replaceAtSync
                && --m_replaceSyncsLeft == 0) {
                m_replaceAtSync.clear();
                replaceMembers();
            }
        };
        db::Hooks hooks;
        hooks.commit = [this](const QString &path) {
            if (m_saving && m_replaceAtCommit
                && isFile(path, QString::fromLatin1(patronstore::MembersDatabaseFileName))) {
                m_replaceAtCommit = false;
                replaceMembers();
            }
        };
        db::setHooks(std::move(hooks));
        platform::Context::current().shared<SystemCalls>().cut = [this](const QString &path) { traced("cut", path); };
        platform::Context::current().shared<SystemCalls>().renaming
            = [this](const QString &, const QString &to) { renaming(to); };
        // The recovery file a killed console left reads as written when this one starts (one on a
        // read-only mount keeps its time).
        if (QFileInfo::exists(ovpro::clsOneWindow::ARFilePath())
            && ::access(QFile::encodeName(ovpro::clsOneWindow::ARFilePath()).constData(), W_OK) == 0)
            m_fakes.clock.setFileTime(ovpro::clsOneWindow::ARFilePath(), m_fakes.clock.now());
        platform::setInstallFolder(platform::joinPath(args.at(2), QStringLiteral("programs")));
        QDir().mkpath(platform::installFolder());
        if (const QString why = beforeInstall(args.at(5).split(QLatin1Char(';'))); !why.isEmpty())
            m_installFailure = why;
        // A start that cannot make the hall's databases ends, as the program does.
        else if (!ovpro::InstallDefaults()) {
            m_ended = true;
            m_exitCode = 1;
        }
        platform::Context::current().shared<SystemCalls>().changed = nullptr;
        m_setup.createMainWindow = [this](ovpro::modOV_Main &start) {
            auto window = std::make_unique<ovpro::OneWinWindow>(start, m_members, m_network);
            m_made = window.get();
            return window;
        };
        m_setup.endProgram = [this](int nExitCode) {
            m_ended = true;
            m_exitCode = nExitCode;
        };
        m_setup.forms.createLogReport = [this] { return std::make_unique<ovpro::LogReportWindow>(*m_start); };
        m_setup.instanceLockFolder = platform::joinPath(args.at(2), QStringLiteral("run"));
        m_setup.rootSetup.guardEndpoints = guardlink::GuardEndpoints { QStringLiteral("127.0.0.1"),
            testsupport::GuardPeer::freePort(), testsupport::GuardPeer::freePort() };
    }

    // Runs the steps; the exit code of the child.
    int run(QApplication &app, const QStringList &steps)
    {
        if (!m_installFailure.isEmpty())
            return fail(QStringLiteral("making"), m_installFailure);
        bool started = false;
        for (const QString &raw : steps) {
            const QString step = raw.simplified();
            if (m_ended)
                break;
            // The read-only folders are mounted before the program runs (main).
            if (step.isEmpty() || step.startsWith(QLatin1String("making "))
                || step.startsWith(QLatin1String("read only ")))
                continue;
            const QStringList words = step.split(QLatin1Char(' '));
            const QString &verb = words.at(0);
            if (verb == QLatin1String("clock")) {
                clockTo(QTime::fromString(words.value(1), QStringLiteral("HH:mm")));
                continue;
            }
            if (step == QLatin1String("recovery no")) {
                m_answers.recovery = platform::vb::ResultNo;
                continue;
            }
            if (step == QLatin1String("negative no")) {
                m_answers.negative = platform::vb::ResultNo;
                continue;
            }
            if (verb == QLatin1String("cut")) {
                QFile file(platform::joinPath(platform::programFolder(), words.value(1)));
                if (!file.resize(words.value(2).toLongLong()))
                    return fail(step, QStringLiteral("cannot cut the file"));
                continue;
            }
            if (verb == QLatin1String("zeros")) {
                const QString why = zeroFile(words.value(1), words.value(2));
                if (!why.isEmpty())
                    return fail(step, why);
                continue;
            }
            if (verb == QLatin1String("append")) {
                // A record the console did not write, as a hand or another program leaves it.
                QFile file(platform::joinPath(platform::programFolder(), words.value(1)));
                if (!file.open(QIODevice::Append))
                    return fail(step, QStringLiteral("cannot append to the file"));
                file.write("\"" + words.mid(2).join(QLatin1Char(' ')).toUtf8() + "\"\r\n");
                continue;
            }
            if (step == QLatin1String("copy gone")) {
                if (!QDir(copyFolder()).removeRecursively())
                    return fail(step, QStringLiteral("cannot take the copy's folder away"));
                continue;
            }
            if (step == QLatin1String("copy on")) {
                const QString why = switchCopyOn();
                if (!why.isEmpty())
                    return fail(step, why);
                continue;
            }
            if ((verb == QLatin1String("fail") || verb == QLatin1String("mend"))
                && (words.value(1) == QLatin1String("sync") || words.value(1) == QLatin1String("open")
                    || words.value(1) == QLatin1String("link"))
                && words.value(2) == QLatin1String("new")) {
                if (verb == QLatin1String("fail") && words.value(5) == QLatin1String("after")) {
                    m_failNewAfter = { words.value(1), words.value(3), words.value(4), words.value(6),
                        words.size() > 7 ? words.value(7).toInt() : 1 };
                    continue;
                }
                const QString why
                    = refuseNewContent(verb == QLatin1String("fail"), words.value(1), words.value(3), words.value(4));
                if (!why.isEmpty())
                    return fail(step, why);
                continue;
            }
            if ((verb == QLatin1String("fail") || verb == QLatin1String("mend"))
                && words.value(1) == QLatin1String("make")) {
                const QString why = refuseMaking(verb == QLatin1String("fail"), words.value(2), words.value(3));
                if (!why.isEmpty())
                    return fail(step, why);
                continue;
            }
            if ((verb == QLatin1String("fail") || verb == QLatin1String("mend"))
                && (words.value(1) == QLatin1String("sync") || words.value(1) == QLatin1String("cut"))) {
                refuseCalls(verb == QLatin1String("fail"), words.value(1), words.value(2), words.value(3));
                continue;
            }
            if (step == QLatin1String("short lock waits")) {
                db::Hooks hooks = db::hooks();
                hooks.lockWaitMs = testsupport::dbpeek::ShortLockWaitMs;
                db::setHooks(std::move(hooks));
                continue;
            }
            if (step == QLatin1String("members")) {
                keepMembers();
                continue;
            }
            if (words.mid(0, 2) == QStringList { "members", "balance" }) {
                testsupport::dbpeek::exec(platform::joinPath(platform::dllFolder(),
                                              QString::fromLatin1(patronstore::MembersDatabaseFileName)),
                    QStringLiteral("UPDATE Accounts SET Ballance=? WHERE Member_ID='1'"),
                    { words.value(2).toDouble() });
                continue;
            }
            if (!started && words.mid(0, 2) == QStringList { "disk", "full" }
                && words.value(2).startsWith(QLatin1Char('+'))) {
                const QString why = fillDisk(words.value(2).toLongLong());
                if (!why.isEmpty())
                    return fail(step, why);
                continue;
            }
            if (step == QLatin1String("members held once replaced")) {
                m_holdReplaced = true;
                continue;
            }
            if (step == QLatin1String("members held") || step == QLatin1String("members read")) {
                m_membersHeld = std::make_unique<testsupport::dbpeek::OtherProgram>(platform::joinPath(
                    platform::dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName)));
                const bool held = step == QLatin1String("members held") ? m_membersHeld->lockForWriting()
                                                                        : m_membersHeld->holdForReading();
                if (!held)
                    return fail(step, QStringLiteral("the members database cannot be held"));
                continue;
            }
            if (step == QLatin1String("trace")) {
                m_trace = true;
                continue;
            }
            if (step == QLatin1String("exit trace")
                || words.mid(0, 4) == QStringList { "kill", "in", "exit", "after" }) {
                if (step == QLatin1String("exit trace")) {
                    m_exitTrace = true;
                } else {
                    m_killInExit = words.value(4) + QLatin1Char(' ') + words.value(5);
                    m_exitChangesLeft = words.size() > 6 ? words.value(6).toInt() : 1;
                }
                watchExit();
                continue;
            }
            if (words.mid(0, 4) == QStringList { "kill", "in", "start", "after" }) {
                m_killInStart = words.value(4);
                m_startWritesLeft = words.size() > 5 ? words.value(5).toInt() : 1;
                continue;
            }
            if (words.mid(0, 5) == QStringList { "replace", "members", "in", "start", "after" }) {
                m_replaceInStartAfter = words.value(5);
                continue;
            }
            if (verb == QLatin1String("put") && words.size() >= 3) {
                const QString why
                    = putInPlace(words.mid(1, words.size() - 2).join(QLatin1Char(' ')), words.constLast());
                if (!why.isEmpty())
                    return fail(step, why);
                continue;
            }
            if (verb == QLatin1String("take")) {
                takeFromPlace(words.value(1));
                continue;
            }
            if (step == QLatin1String("report at exit")) {
                m_answers.report = platform::vb::ResultYes;
                continue;
            }
            if (verb == QLatin1String("hide") || verb == QLatin1String("restore")) {
                const QString why
                    = verb == QLatin1String("hide") ? hideFile(words.value(1)) : restoreFile(words.value(1));
                if (!why.isEmpty())
                    return fail(step, why);
                continue;
            }
            if (!started) {
                started = true;
                m_start = std::make_unique<ovpro::modOV_Main>(m_components, m_setup);
                m_starting = true;
                m_start->Sub_Main();
                m_starting = false;
                // A start that ends the console has said why in its boxes.
                if (m_ended)
                    break;
                if (!window())
                    return fail(QStringLiteral("start"), QStringLiteral("the console did not start"));
                window()->show();
                settle();
            }
            QString why;
            if (step == QLatin1String("exit") || step == QLatin1String("save and exit")) {
                QAction *command
                    = step == QLatin1String("exit") ? window()->menus()->mnuExit : window()->menus()->mnuFileSaveExit;
                m_exiting = true;
                command->trigger();
                m_exiting = false;
                settle();
                if (!m_ended)
                    why = QStringLiteral("the console runs on");
            } else if (step == QLatin1String("end of shift")) {
                window()->menus()->mnuStaffEndOfShift->trigger();
                settle();
            } else if (verb == QLatin1String("start"))
                why = startOn(words.value(1).toInt());
            else if (words.mid(0, 3) == QStringList { "save", "as", "is" }) {
                why = select(words.value(3).toInt());
                if (why.isEmpty())
                    why = pressSave(words.value(3).toInt());
            } else if (verb == QLatin1String("save") && words.value(1) == QLatin1String("refused"))
                why = saveRefusedOn(words.value(2).toInt());
            else if (verb == QLatin1String("save"))
                why = saveOn(words.value(1).toInt());
            else if (verb == QLatin1String("end"))
                why = endOn(words.value(1).toInt());
            else if (verb == QLatin1String("price"))
                why = priceOn(words.value(1).toInt(), words.value(2));
            else if (verb == QLatin1String("type") && words.size() == 4)
                why = typeTimeOn(words.value(2).toInt(), words.value(1), words.value(3));
            else if (verb == QLatin1String("clear")) {
                why = select(words.value(1).toInt());
                if (why.isEmpty())
                    why = click("cmbClear");
            } else if (verb == QLatin1String("pay")) {
                why = startOn(words.value(1).toInt());
                if (why.isEmpty()) {
                    m_fakes.clock.advanceMinutes(words.value(2).toInt());
                    why = saveOn(words.value(1).toInt());
                }
            } else if (step == QLatin1String("refresh")) {
                window()->menus()->mnuRefresh->trigger();
                settle();
            } else if (verb == QLatin1String("fail"))
                why = failFile(words.value(1));
            else if (verb == QLatin1String("mend"))
                mendFile(words.value(1));
            else if (words.mid(0, 3) == QStringList { "kill", "at", "rename" }) {
                m_atRename = true;
                m_killAfter = words.value(3);
                m_writesLeft = words.size() > 4 ? words.value(4).toInt() : 1;
            } else if (verb == QLatin1String("kill") && words.value(1) == QLatin1String("at"))
                m_answers.killAt = words.mid(2).join(QLatin1Char(' '));
            else if (words.mid(0, 4) == QStringList { "kill", "with", "timer", "at" }) {
                m_answers.killAt = words.mid(4).join(QLatin1Char(' '));
                m_answers.tickFirst = true;
            } else if (verb == QLatin1String("kill") && words.value(1) == QLatin1String("after")) {
                m_killAfter = words.value(2);
                m_writesLeft = words.size() > 3 ? words.value(3).toInt() : 1;
            } else if (verb == QLatin1String("goods") && words.size() >= 5)
                why = goodsOn(
                    words.value(1).toInt(), words.mid(2, words.size() - 3).join(QLatin1Char(' ')), words.constLast());
            else if (verb == QLatin1String("free") || verb == QLatin1String("busy")) {
                const bool inUse
                    = recoveryhall::stations(*window()).oneWindow()->OWMembers()->item(words.value(1).toInt())->InUse();
                if (inUse != (verb == QLatin1String("busy")))
                    why = QStringLiteral("PC %1 is %2").arg(words.value(1), inUse ? "in use" : "free");
            } else if (step == QLatin1String("no recovery file")) {
                if (QFileInfo::exists(ovpro::clsOneWindow::ARFilePath()))
                    why = QStringLiteral("the recovery file is there");
            } else if (verb == QLatin1String("select"))
                why = select(words.value(1).toInt());
            else if (verb == QLatin1String("member"))
                why = memberOn(words.value(1).toInt(), words.value(2));
            else if (verb == QLatin1String("switch"))
                why = switchOn(words.value(1).toInt(), words.value(2));
            else if (verb == QLatin1String("ready"))
                why = readyOn(words.value(1).toInt(), words.value(2), words.value(3));
            else if (verb == QLatin1String("sell") && words.size() >= 4)
                why = sellOn(
                    words.value(1).toInt(), words.mid(2, words.size() - 3).join(QLatin1Char(' ')), words.constLast());
            else if (verb == QLatin1String("bill"))
                why = billOn(words.value(1).toInt());
            else if (verb == QLatin1String("tick"))
                why = tickOn(words.value(1).toInt());
            else if (step == QLatin1String("timer")) {
                recoveryhall::ControlTimer(*window()).tick();
                settle();
            } else if (verb == QLatin1String("transfer"))
                why = transferOn(words.value(1).toInt(), words.value(2).toInt());
            else if (verb == QLatin1String("more"))
                why = moreOn(words.value(1).toInt(), words.value(2));
            else if (verb == QLatin1String("again"))
                why = againOn(words.value(1).toInt(), words.value(2) == QLatin1String("start"));
            else if (verb == QLatin1String("unlock"))
                why = unlockOn(words.value(1).toInt(), words.value(2).toInt(), words.value(3).toInt());
            else if (step == QLatin1String("kill") && replacementWaits())
                why = QStringLiteral("the members file was not replaced at the instant the script named");
            else if (step == QLatin1String("kill"))
                mendAllAndSayReady();
            else if (words.mid(0, 3) == QStringList { "replace", "members", "after" })
                m_replaceAfter = words.value(3);
            else if (step == QLatin1String("replace members at commit"))
                m_replaceAtCommit = true;
            else if (words.mid(0, 4) == QStringList { "replace", "members", "at", "sync" }) {
                m_replaceAtSync = words.value(4);
                m_replaceSyncsLeft = words.size() > 5 ? words.value(5).toInt() : 1;
            } else if (words.mid(0, 3) == QStringList { "disk", "full", "after" })
                m_fullAfter = words.value(3);
            else if (verb == QLatin1String("disk") && words.value(1) == QLatin1String("full"))
                why = fillDisk(words.value(2).toLongLong());
            else if (step == QLatin1String("disk room"))
                m_fullDisk.reset();
            else
                why = QStringLiteral("no such step");
            if (!why.isEmpty())
                return fail(step, why);
            if (m_ended)
                break;
        }
        if (!m_ended)
            return fail(QStringLiteral("the end"), QStringLiteral("the console neither ended nor was killed"));
        m_start.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        say(QStringLiteral("ended"),
            m_fakes.clock.now().toString(Qt::ISODate) + QLatin1Char('\t') + QString::number(m_exitCode));
        Q_UNUSED(app);
        return 0;
    }

private:
    ovpro::frmOV_OneWin *window() const { return m_made ? m_made->window() : nullptr; }

    // The steps that come before the start makes the hall's databases ("making ..."); why one
    // cannot be done, or nothing.
    QString beforeInstall(const QStringList &steps)
    {
        // The disk's refusals name files by their folder as the system names it.
        QDir().mkpath(platform::dllFolder());
        for (const QString &raw : steps) {
            const QStringList words = raw.simplified().split(QLatin1Char(' '));
            if (words.value(0) != QLatin1String("making"))
                continue;
            if (words.value(1) == QLatin1String("trace")) {
                platform::Context::current().shared<SystemCalls>().changed = [](const QString &path, const char *kind) {
                    const QString file = programFile(path);
                    if (isDatabaseChange(file, QString()))
                        say(QStringLiteral("changed"), file + QLatin1Char('\t') + QLatin1String(kind));
                };
            } else if (words.value(1) == QLatin1String("kill") || words.value(1) == QLatin1String("pause")) {
                m_changesLeft = words.value(3).toInt();
                platform::Context::current().shared<SystemCalls>().changed
                    = [this, database = words.value(2), kill = words.value(1) == QLatin1String("kill")](
                          const QString &path, const char *) {
                          const QString file = programFile(path);
                          if (!isDatabaseChange(file, database) || (file == QLatin1String("Dll") && !m_making))
                              return;
                          m_making = true;
                          if (--m_changesLeft != 0)
                              return;
                          if (kill)
                              mendAllAndSayReady();
                          // Another program gets its turn meanwhile; a line on the input goes on.
                          say(QStringLiteral("paused"), m_fakes.clock.now().toString(Qt::ISODate));
                          char go = 0;
                          while (::read(STDIN_FILENO, &go, 1) == 1 && go != '\n') { }
                      };
            } else if (words.value(1) == QLatin1String("fail") && words.value(3) == QLatin1String("new")) {
                const QString why = refuseNewContent(true, words.value(2), words.value(4), words.value(5));
                if (!why.isEmpty())
                    return why;
            } else
                return QStringLiteral("no such step: ") + raw;
        }
        return {};
    }
    // A change to the database of that name in the Dll folder ("memdb.mdb", "" for either of the
    // hall's two) as it is made: to its file, to a file made beside it under its name and more, or
    // a sync of its folder.
    static bool isDatabaseChange(const QString &file, const QString &database)
    {
        if (file == QLatin1String("Dll"))
            return true;
        const QStringList names = database.isEmpty()
            ? QStringList { QString::fromLatin1(patronstore::MembersDatabaseFileName),
                  QString::fromLatin1(ovdblib::MainDatabaseFileName) }
            : QStringList { database };
        for (const QString &name : names) {
            if (file.startsWith(QStringLiteral("Dll/") + name))
                return true;
        }
        return false;
    }

    static void say(const QString &word, const QString &text)
    {
        std::printf("%s\t%s\n", qPrintable(word), qPrintable(text));
        std::fflush(stdout);
    }
    static int fail(const QString &step, const QString &why)
    {
        say(QStringLiteral("failed"), step + QStringLiteral(": ") + why);
        return 3;
    }

    // What the window left for its event loop (a Refresh's new start, deleted windows) is done.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void clockTo(const QTime &time)
    {
        const QDateTime now = m_fakes.clock.now();
        QDateTime next(now.date(), time);
        if (next < now)
            next = next.addDays(1);
        m_fakes.clock.set(next);
    }

    // The operator clicks the station's row in the grid.
    QString select(int station)
    {
        platform::FlexGrid *grid = window()->fgSystems();
        if (station < 1 || station >= grid->grid().Rows())
            return QStringLiteral("no such station");
        const QPoint at = grid->visualRect(grid->model()->index(station, ovpro::onewincols::ColName)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        return {};
    }
    QString click(const char *name)
    {
        auto *button = window()->ovaScreen()->findChild<QPushButton *>(QLatin1String(name));
        if (!button || !button->isEnabled())
            return QStringLiteral("%1 cannot be pressed").arg(QLatin1String(name));
        QTest::mouseClick(button, Qt::LeftButton);
        return {};
    }
    QString startOn(int station)
    {
        QString why = select(station);
        return why.isEmpty() ? click("cmbStart") : why;
    }
    // End, Time and the first rate plan: the session priced and waiting to be paid.
    QString endOn(int station)
    {
        QString why = select(station);
        if (why.isEmpty())
            why = click("cmbFinish");
        if (why.isEmpty())
            why = click("cmbTime");
        if (!why.isEmpty())
            return QStringLiteral("PC %1 is not in use (%2)").arg(station).arg(why);
        // The first rate plan, picked from the keyboard.
        auto *plans = window()->ovaScreen()->findChild<QComboBox *>(QStringLiteral("cboUser"));
        if (!plans || !plans->isEnabled())
            return QStringLiteral("no rate plan to pick");
        plans->setFocus();
        QTest::keyClick(plans, Qt::Key_Down);
        return {};
    }
    QString saveOn(int station)
    {
        const QString why = endOn(station);
        return why.isEmpty() ? pressSave(station) : why;
    }
    // Time and the rate plan named, picked from the keyboard, on a session ended.
    QString priceOn(int station, const QString &plan)
    {
        QString why = select(station);
        if (why.isEmpty())
            why = click("cmbTime");
        if (!why.isEmpty())
            return why;
        auto *plans = window()->ovaScreen()->findChild<QComboBox *>(QStringLiteral("cboUser"));
        if (!plans || !plans->isEnabled())
            return QStringLiteral("no rate plan to pick");
        plans->setFocus();
        for (int down = 0; plans->currentText() != plan && down < plans->count(); ++down)
            QTest::keyClick(plans, Qt::Key_Down);
        if (plans->currentText() != plan)
            return QStringLiteral("no rate plan %1").arg(plan);
        return {};
    }
    // A time of day typed over the post-paid panel's start or end (after End, while the session
    // runs) and left with Tab.
    QString typeTimeOn(int station, const QString &which, const QString &time)
    {
        if (which != QLatin1String("start") && which != QLatin1String("end"))
            return QStringLiteral("no such time");
        QString why = select(station);
        if (why.isEmpty() && which == QLatin1String("end"))
            why = click("cmbFinish");
        if (!why.isEmpty())
            return why;
        auto *box = window()->ovaScreen()->findChild<QLineEdit *>(
            which == QLatin1String("start") ? QStringLiteral("txtStart") : QStringLiteral("txtFinish"));
        if (!box || !box->isEnabled())
            return QStringLiteral("the %1 cannot be typed").arg(which);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, time);
        QTest::keyClick(box, Qt::Key_Tab);
        settle();
        if (box->text() != time)
            return QStringLiteral("the %1 reads %2").arg(which, box->text());
        return {};
    }
    // Save pressed on the post-paid panel of the station selected, the session as it stands.
    QString pressSave(int station)
    {
        QString why;
        // The session is paid once Save is pressed: a console killed in the middle of the Save
        // still owes the log its line.
        say(QStringLiteral("saved"), QStringLiteral("PC %1").arg(station));
        m_saving = true;
        why = click("cmbSave");
        m_saving = false;
        if (!why.isEmpty())
            return why;
        if (recoveryhall::stations(*window()).oneWindow()->OWMembers()->item(station)->InUse())
            return QStringLiteral("PC %1 is still in use after Save").arg(station);
        return {};
    }
    QString saveRefusedOn(int station)
    {
        QString why = endOn(station);
        m_saving = true;
        if (why.isEmpty())
            why = click("cmbSave");
        m_saving = false;
        if (why.isEmpty() && !recoveryhall::stations(*window()).oneWindow()->OWMembers()->item(station)->InUse())
            why = QStringLiteral("PC %1 is free after Save").arg(station);
        return why;
    }
    QString goodsOn(int station, const QString &goods, const QString &quantity)
    {
        QString why = select(station);
        return why.isEmpty() ? recoveryhall::sellGoods(*window()->ovaScreen()->goodsPane(), goods, quantity) : why;
    }
    // The operator moves the switch above the panels to the kind named, station N selected.
    QString switchOn(int station, const QString &kind)
    {
        if (kind != QLatin1String("pre") && kind != QLatin1String("post"))
            return QStringLiteral("no such kind");
        QString why = select(station);
        if (!why.isEmpty())
            return why;
        platform::TwoPositionSwitch *lever = window()->ucSwitch();
        const bool toPrePaid = kind == QLatin1String("pre");
        if (lever->isPrePaid() == toPrePaid)
            return QStringLiteral("the switch stands there already");
        if (!lever->isEnabled())
            return QStringLiteral("the switch cannot be moved");
        QTest::mouseClick(lever, Qt::LeftButton);
        settle();
        if (recoveryhall::stations(*window()).oneWindow()->OWMembers()->item(station)->LocalDefault() != toPrePaid)
            return QStringLiteral("PC %1 did not change its kind").arg(station);
        return {};
    }
    // Station N selected, its pre-paid panel in front.
    QString prePaidPanel(int station, ovan21::ucB4Screen *&panel)
    {
        QString why = select(station);
        if (!why.isEmpty())
            return why;
        panel = window()->ovaB4Screen(static_cast<int16_t>(station - 1));
        if (!panel || !panel->isVisible())
            return QStringLiteral("PC %1 shows no pre-paid panel").arg(station);
        return {};
    }
    static QString clickOn(QWidget *panel, const char *name)
    {
        auto *button = panel->findChild<QAbstractButton *>(QLatin1String(name));
        if (!button || !button->isEnabled())
            return QStringLiteral("%1 cannot be pressed").arg(QLatin1String(name));
        QTest::mouseClick(button, Qt::LeftButton);
        return {};
    }
    // The box's text selected and typed over, then left with Tab.
    static void typeOver(QLineEdit *box, const QString &text)
    {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    QString readyOn(int station, const QString &hours, const QString &minutes)
    {
        ovan21::ucB4Screen *panel = nullptr;
        QString why = prePaidPanel(station, panel);
        if (!why.isEmpty())
            return why;
        auto *plans = panel->findChild<QComboBox *>(QStringLiteral("cboUser"));
        if (!plans || !plans->isEnabled())
            return QStringLiteral("no rate plan to pick");
        plans->setFocus();
        QTest::keyClick(plans, Qt::Key_Down);
        why = clickOn(panel, "optTime");
        if (!why.isEmpty())
            return why;
        typeOver(panel->findChild<QLineEdit *>(QStringLiteral("txt1stValue")), hours);
        typeOver(panel->findChild<QLineEdit *>(QStringLiteral("txt2ndValue")), minutes);
        why = clickOn(panel, "cmdReady");
        if (why.isEmpty())
            why = clickOn(panel, "cmdAction");
        // The operator's next click comes after what the console left for its event loop.
        settle();
        if (why.isEmpty() && !panel->CanEnd())
            why = QStringLiteral("PC %1 does not run").arg(station);
        return why;
    }
    QString sellOn(int station, const QString &goods, const QString &quantity)
    {
        ovan21::ucB4Screen *panel = nullptr;
        QString why = prePaidPanel(station, panel);
        return why.isEmpty() ? recoveryhall::sellGoods(*panel->goodsPane(), goods, quantity) : why;
    }
    QString billOn(int station)
    {
        ovan21::ucB4Screen *panel = nullptr;
        QString why = prePaidPanel(station, panel);
        if (!why.isEmpty())
            return why;
        // A session ended and waiting to be paid (as a start may bring it back) is saved as it is.
        const auto *save = panel->findChild<QAbstractButton *>(QStringLiteral("cmbSave"));
        if (panel->CanEnd())
            why = clickOn(panel, "cmdAction");
        else if (!save || !save->isEnabled())
            why = QStringLiteral("PC %1 does not run").arg(station);
        if (!why.isEmpty())
            return why;
        say(QStringLiteral("saved"), QStringLiteral("PC %1").arg(station));
        m_saving = true;
        why = clickOn(panel, "cmbSave");
        m_saving = false;
        settle();
        if (why.isEmpty() && recoveryhall::stations(*window()).oneWindow()->OWMembers()->item(station)->InUse())
            why = QStringLiteral("PC %1 is still in use after Save").arg(station);
        return why;
    }
    QString againOn(int station, bool withStart)
    {
        QString why = select(station);
        if (!why.isEmpty())
            return why;
        const auto press = [this](const char *name) {
            auto *button = window()->ovaScreen()->findChild<QPushButton *>(QLatin1String(name));
            if (button && button->isEnabled())
                QTest::mouseClick(button, Qt::LeftButton);
        };
        if (withStart)
            press("cmbStart");
        press("cmbFinish");
        press("cmbTime");
        auto *plans = window()->ovaScreen()->findChild<QComboBox *>(QStringLiteral("cboUser"));
        if (plans && plans->isEnabled()) {
            plans->setFocus();
            QTest::keyClick(plans, plans->currentIndex() + 1 < plans->count() ? Qt::Key_Down : Qt::Key_Up);
        }
        press("cmbSave");
        return {};
    }
    // A pre-paid panel's countdown ticks, as its timer does every second while the session runs.
    QString transferOn(int from, int to)
    {
        QString why = select(from);
        if (!why.isEmpty())
            return why;
        QComboBox &list = window()->cboTransfer();
        if (!list.isEnabled())
            return QStringLiteral("the transfer list is closed");
        list.showPopup();
        const int index = list.findText(QStringLiteral("PC %1").arg(to));
        if (index < 0) {
            list.hidePopup();
            return QStringLiteral("PC %1 is not offered").arg(to);
        }
        QAbstractItemView *items = list.view();
        QTest::mouseClick(
            items->viewport(), Qt::LeftButton, {}, items->visualRect(items->model()->index(index, 0)).center());
        settle();
        const auto members = recoveryhall::stations(*window()).oneWindow()->OWMembers();
        if (!members->item(to)->InUse() || members->item(from)->InUse())
            return QStringLiteral("PC %1 did not move to PC %2").arg(from).arg(to);
        return {};
    }
    QString tickOn(int station)
    {
        ovan21::ucB4Screen *panel = window()->ovaB4Screen(static_cast<int16_t>(station - 1));
        if (!panel || !panel->CanEnd())
            return QStringLiteral("PC %1 does not run").arg(station);
        panel->tmrB4Timer_Timer();
        settle();
        return {};
    }
    // The operator tries to sell more time on a pre-paid panel: Add Time with that many minutes,
    // then End and Save, each pressed where the panel lets him. Not said as a sale: a saved
    // session sold again is booked twice.
    QString moreOn(int station, const QString &minutes)
    {
        ovan21::ucB4Screen *panel = nullptr;
        QString why = prePaidPanel(station, panel);
        if (!why.isEmpty())
            return why;
        const auto press = [panel](const char *name) {
            auto *button = panel->findChild<QAbstractButton *>(QLatin1String(name));
            const bool enabled = button && button->isEnabled();
            if (enabled)
                QTest::mouseClick(button, Qt::LeftButton);
            return enabled;
        };
        m_fakes.inputBox.expect(minutes);
        if (!press("cmdAddTime"))
            return {};
        settle();
        if (panel->CanEnd())
            press("cmdAction");
        press("cmbSave");
        settle();
        return {};
    }
    QString unlockOn(int station, int minutes, int timeLimit)
    {
        guardlink::clsWardenMsg report;
        report.Reset();
        report.setPCNo(QString::number(station));
        report.setStatus(guardlink::wmDeactive);
        report.setMinutes(minutes);
        report.setTimeLimit(timeLimit);
        if (timeLimit > 0)
            report.setPrePaidName(QStringLiteral("Example1"));
        report.setHostName(QStringLiteral("client"));
        report.setIPAddress(recoveryhall::guardAddress(station));
        testsupport::GuardPeer guard(recoveryhall::guardAddress(station));
        const quint16 console = m_setup.rootSetup.guardEndpoints.localPort;
        if (!guard.isBound() || !guard.send(report.CreateDataForServer(), console))
            return QStringLiteral("the guard cannot send");
        if (!testsupport::GuardPeer::waitUntilRead(console))
            return QStringLiteral("the console did not read the report");
        settle();
        if (!recoveryhall::stations(*window()).oneWindow()->OWMembers()->item(station)->InUse())
            return QStringLiteral("PC %1 is not in use").arg(station);
        return {};
    }
    // A write a Save or the start makes: the one the script named stops the console there.
    void fileWritten(const QString &path)
    {
        traced("wrote", path);
        if (m_starting && !m_replaceInStartAfter.isEmpty() && isFile(path, m_replaceInStartAfter)) {
            m_replaceInStartAfter.clear();
            replaceMembers();
        }
        if (m_starting && !m_killInStart.isEmpty() && isFile(path, m_killInStart)) {
            if (--m_startWritesLeft == 0)
                mendAllAndSayReady();
            return;
        }
        if (m_saving && !m_replaceAfter.isEmpty() && isFile(path, m_replaceAfter)) {
            m_replaceAfter.clear();
            replaceMembers();
        }
        if (m_saving && m_failNewAfter && isFile(path, m_failNewAfter->after) && --m_failNewAfter->writesLeft == 0) {
            refuseNewContent(true, m_failNewAfter->call, m_failNewAfter->file, m_failNewAfter->kind);
            m_failNewAfter.reset();
        }
        if (m_saving && !m_fullAfter.isEmpty() && isFile(path, m_fullAfter)) {
            m_fullAfter.clear();
            m_fullDisk = std::make_unique<testsupport::FullDisk>(0);
        }
        if (m_atRename || !m_saving || m_killAfter.isEmpty() || !isFile(path, m_killAfter))
            return;
        if (--m_writesLeft == 0)
            mendAllAndSayReady();
    }
    // Each change an exit makes to a file of the program folder is seen, told or the one the
    // console is killed after.
    void watchExit()
    {
        platform::Context::current().shared<SystemCalls>().changed = [this](const QString &path, const char *kind) {
            if (!m_exiting)
                return;
            QString file = programFile(path);
            if (!path.startsWith(QLatin1Char('/')) || file.startsWith(QLatin1String("..")))
                return;
            // A rewrite's new content, named by the system "#" and a number, or by the file's name,
            // "." and six letters of its own: the same at every run.
            file.replace(QRegularExpression(QStringLiteral("(^|/)#[^/]*$")), QStringLiteral("\\1(new)"));
            file.replace(QRegularExpression(QStringLiteral("^(.*\\.(dat|txt|tmp))\\.[A-Za-z]{6}$")),
                QStringLiteral("\\1.(new)"));
            if (m_exitTrace)
                say(QStringLiteral("changed"), file + QLatin1Char('\t') + QLatin1String(kind));
            if (m_killInExit == QLatin1String(kind) + QLatin1Char(' ') + file && --m_exitChangesLeft == 0)
                mendAllAndSayReady();
        };
    }
    // A rewrite a Save makes, its new content about to be renamed over the file.
    void renaming(const QString &path)
    {
        if (!m_atRename || !m_saving || !isFile(path, m_killAfter))
            return;
        if (--m_writesLeft == 0)
            mendAllAndSayReady();
    }

    // The file of the program folder a script names: its path there, the shift log also by its
    // name alone. The system names a file by its path without links.
    static QString programFile(const QString &path)
    {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        return QDir(QFileInfo(platform::programFolder()).canonicalFilePath())
            .relativeFilePath(canonical.isEmpty() ? path : canonical);
    }
    static bool isFile(const QString &path, const QString &name)
    {
        const QString file = programFile(path);
        return file == name || file == QStringLiteral("Dll/") + name;
    }
    void traced(const char *what, const QString &path)
    {
        if (!m_trace)
            return;
        QString recovery = QStringLiteral("none");
        const QString arf = ovpro::clsOneWindow::ARFilePath();
        if (QFileInfo::exists(arf)) {
            QFile file(arf);
            recovery = file.open(QIODevice::ReadOnly) && file.readAll().contains("\"!") ? QStringLiteral("note")
                                                                                        : QStringLiteral("stations");
        }
        say(QLatin1String(what), programFile(path) + QLatin1Char('\t') + recovery);
    }

    // A restore the script named whose instant has not come: the row would prove nothing.
    bool replacementWaits() const
    {
        return !m_replaceAfter.isEmpty() || m_replaceAtCommit || !m_replaceAtSync.isEmpty()
            || !m_replaceInStartAfter.isEmpty();
    }
    // A restore of the members file: a copy made beside it, renamed over it.
    void replaceMembers()
    {
        const QString path
            = platform::joinPath(platform::dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName));
        const QString copy = path + QStringLiteral(".new");
        QFile::remove(copy);
        if (!QFile::copy(path, copy)
            || std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) != 0)
            std::fprintf(stderr, "failed: the members file cannot be replaced\n");
        if (!m_holdReplaced)
            return;
        m_membersHeld = std::make_unique<testsupport::dbpeek::OtherProgram>(path);
        if (!m_membersHeld->lockForWriting())
            std::fprintf(stderr, "failed: the members file put in place cannot be held\n");
    }

    // The members file of the hall, the members service over it, and the member pane shown.
    void keepMembers()
    {
        const QString path
            = platform::joinPath(platform::dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName));
        // The installer's file is there, empty, from the hall's first start; none is, where the
        // test made the hall's main database before it. One another program holds cannot be read:
        // it has him from an earlier run.
        bool made = QFileInfo::exists(path);
        try {
            made = made
                && testsupport::dbpeek::value(path, QStringLiteral("SELECT COUNT(*) FROM Members WHERE ID='1'")).toInt()
                    > 0;
        } catch (const vbrt::VbError &) { }
        if (!made)
            onewintest::MemberOne one(path);
        m_members = patronstore::PatronStoreHost::create();
        m_components.Register(QString::fromLatin1(patronstore::MemberFactoryProgID),
            [host = m_members] { return patronstore::createMemberFactory(host); });
        platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"),
            QStringLiteral("HidePatronAccnt"), QStringLiteral("False"));
    }
    QString memberOn(int station, const QString &id)
    {
        QString why = select(station);
        if (!why.isEmpty())
            return why;
        patronaccnt::ucPatronAccnt *pane = window()->ucPatronAccnt1();
        if (!pane || !pane->isVisible())
            return QStringLiteral("no member pane");
        // The operator types into the window in front.
        QApplication::setActiveWindow(window());
        if (!QTest::qWaitForWindowActive(window()))
            return QStringLiteral("the window is not active");
        platform::FlexGrid *members = pane->memberGrid();
        members->setFocus();
        members->setCurrentIndex(members->model()->index(1, 0));
        QTest::keyClick(members, Qt::Key_F2);
        auto *idEditor = members->findChild<QComboBox *>(QStringLiteral("idEditor"));
        if (!idEditor)
            return QStringLiteral("the member row takes no identifier");
        QTest::keyClick(idEditor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(idEditor, id);
        QTest::keyClick(idEditor, Qt::Key_Return);
        settle();
        if (pane->MemberID() != id)
            return QStringLiteral("member %1 is not looked up").arg(id);
        return {};
    }

    static QString copyFolder() { return platform::joinPath(platform::programFolder(), QStringLiteral("copy")); }
    // The log copy on, into the folder "copy" of the program folder, as the options dialog
    // stores it.
    static QString switchCopyOn()
    {
        if (!QDir().mkpath(copyFolder()))
            return QStringLiteral("cannot make the copy's folder");
        recoveryhall::switchLogCopyOn(copyFolder());
        return {};
    }
    QString fillDisk(qint64 more)
    {
        const QString today = platform::joinPath(
            platform::programFolder(), m_fakes.clock.now().toString(QStringLiteral("dd-MM-yyyy")) + ".txt");
        m_fullDisk = std::make_unique<testsupport::FullDisk>(QFileInfo(today).size() + more);
        return m_fullDisk->isActive() ? QString() : QStringLiteral("the file size limit cannot be set");
    }

    QString zeroFile(const QString &name, const QString &count)
    {
        QFile file(platform::joinPath(platform::programFolder(), name));
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        if (!file.open(QIODevice::ReadWrite))
            return QStringLiteral("cannot open the file");
        const QByteArray bytes = file.readAll();
        qint64 from = bytes.size();
        QByteArray zeros;
        if (count == QLatin1String("line")) {
            // Back over the last line's end, then to the end of the line before it.
            qsizetype end = bytes.size();
            while (end > 0 && (bytes.at(end - 1) == '\r' || bytes.at(end - 1) == '\n'))
                --end;
            while (end > 0 && bytes.at(end - 1) != '\n')
                --end;
            from = end;
            zeros = QByteArray(bytes.size() - from, '\0');
        } else if (count.startsWith(QLatin1Char('+'))) {
            zeros = QByteArray(count.mid(1).toInt(), '\0');
        } else {
            from = bytes.size() - count.toInt();
            zeros = QByteArray(count.toInt(), '\0');
        }
        if (zeros.isEmpty() || from < 0 || !file.seek(from) || file.write(zeros) != zeros.size())
            return QStringLiteral("cannot write the zeros");
        return {};
    }

    // The disk refuses (or takes again) every sync or every cut of the program folder's file F,
    // with an I/O error, whether the file is there yet or not.
    static void refuseCalls(bool refuse, const QString &call, const QString &name, const QString &kind)
    {
        const QFileInfo info(platform::joinPath(platform::programFolder(), name));
        const QString path = QDir(info.absolutePath()).canonicalPath() + QLatin1Char('/') + info.fileName();
        SystemCalls &calls = platform::Context::current().shared<SystemCalls>();
        QMap<QString, int> &files = call == QLatin1String("sync") ? calls.refusedSyncs : calls.refusedCuts;
        files.remove(path);
        if (refuse)
            files.insert(path, kind == QLatin1String("full") ? ENOSPC : EIO);
    }

    // What a call the script refuses says, as K names it: ENOSPC ("full"), EIO ("io") or EACCES
    // ("denied"); 0 for no such kind.
    static int refusal(const QString &kind)
    {
        if (kind == QLatin1String("full"))
            return ENOSPC;
        if (kind == QLatin1String("io"))
            return EIO;
        return kind == QLatin1String("denied") ? EACCES : 0;
    }

    // The disk refuses (or takes again) the syncs, the opens or the links of the new content of
    // every rewrite of the program folder's file F; an open or a link fails as K says
    // (refusal).
    static QString refuseNewContent(bool refuse, const QString &call, const QString &name, const QString &kind)
    {
        const QFileInfo info(platform::joinPath(platform::programFolder(), name));
        const QString path = QDir(info.absolutePath()).canonicalPath() + QLatin1Char('/') + info.fileName();
        SystemCalls &calls = platform::Context::current().shared<SystemCalls>();
        if (call == QLatin1String("sync")) {
            calls.refusedNewSyncs.removeAll(path);
            if (refuse)
                calls.refusedNewSyncs << path;
            return {};
        }
        QMap<QString, int> &refused = call == QLatin1String("link") ? calls.refusedNewLinks : calls.refusedNewOpens;
        refused.remove(path);
        if (!refuse)
            return {};
        if (refusal(kind) == 0)
            return QStringLiteral("no such kind of failure");
        refused.insert(path, refusal(kind));
        return {};
    }
    // The disk refuses (or takes again) the making of the program folder's file F as K says.
    static QString refuseMaking(bool refuse, const QString &name, const QString &kind)
    {
        const QFileInfo info(platform::joinPath(platform::programFolder(), name));
        const QString path = QDir(info.absolutePath()).canonicalPath() + QLatin1Char('/') + info.fileName();
        SystemCalls &calls = platform::Context::current().shared<SystemCalls>();
        calls.refusedMakes.remove(path);
        if (!refuse)
            return {};
        if (refusal(kind) == 0)
            return QStringLiteral("no such kind of failure");
        calls.refusedMakes.insert(path, refusal(kind));
        return {};
    }

    QString failFile(const QString &name)
    {
        const QString path = platform::joinPath(platform::programFolder(), name);
        QFile::remove(path);
        if (!QDir().mkpath(path))
            return QStringLiteral("cannot put a folder in its place");
        m_failed << path;
        return {};
    }
    void mendFile(const QString &name)
    {
        const QString path = platform::joinPath(platform::programFolder(), name);
        QDir(path).removeRecursively();
        m_failed.removeAll(path);
    }
    QString putInPlace(const QString &kind, const QString &name)
    {
        const QString path = platform::joinPath(platform::programFolder(), name);
        takeFromPlace(name);
        const QByteArray local = QFile::encodeName(path);
        bool made = false;
        if (kind == QLatin1String("pipe")) {
            made = ::mkfifo(local.constData(), 0644) == 0;
        } else if (kind == QLatin1String("socket")) {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (socket >= 0 && local.size() < static_cast<qsizetype>(sizeof(address.sun_path))) {
                std::memcpy(address.sun_path, local.constData(), static_cast<size_t>(local.size()));
                made = ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
            }
            if (socket >= 0)
                ::close(socket);
        } else if (kind == QLatin1String("device")) {
            // A null device of its own: what a write or a change of marks does to it stays here.
            made = ::mknod(local.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        } else if (kind == QLatin1String("folder")) {
            made = QDir().mkpath(path);
        } else if (kind == QLatin1String("dangling link")) {
            made = QFile::link(path + QStringLiteral(".gone"), path);
        } else {
            return QStringLiteral("no such kind");
        }
        return made ? QString() : QStringLiteral("cannot put it in place");
    }
    static void takeFromPlace(const QString &name)
    {
        const QString path = platform::joinPath(platform::programFolder(), name);
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
    QString hideFile(const QString &name)
    {
        const QString path = platform::joinPath(platform::programFolder(), name);
        if (!QFile::rename(path, path + QStringLiteral(".aside")) || !QDir().mkpath(path))
            return QStringLiteral("cannot put a folder in its place");
        return {};
    }
    QString restoreFile(const QString &name)
    {
        const QString path = platform::joinPath(platform::programFolder(), name);
        if (!QDir(path).removeRecursively() || !QFile::rename(path + QStringLiteral(".aside"), path))
            return QStringLiteral("cannot put the file back");
        return {};
    }
    // The console is killed where it stands: what the script broke is put right first, so the
    // next start meets only what the console itself left.
    void mendAllAndSayReady()
    {
        for (const QString &path : std::as_const(m_failed))
            QDir(path).removeRecursively();
        say(QStringLiteral("ready"), m_fakes.clock.now().toString(Qt::ISODate));
        for (;;)
            QThread::sleep(1);
    }

    FakeServices m_fakes;
    OperatorAnswers m_answers;
    testsupport::FakeNetworkState m_network;
    ovpro::ComponentRegistry m_components;
    ovpro::modOV_Main::Setup m_setup;
    std::unique_ptr<ovpro::modOV_Main> m_start;
    ovpro::OneWinWindow *m_made = nullptr;
    // The members service of a hall that keeps members; none by default.
    patronstore::HostPtr m_members;
    std::unique_ptr<testsupport::dbpeek::OtherProgram> m_membersHeld;
    QStringList m_failed;
    bool m_ended = false;
    // The exit code the console ended the program with.
    int m_exitCode = 0;
    bool m_saving = false;
    QString m_killAfter;
    int m_writesLeft = 0;
    // The kill comes at the rename of the rewrite, not after the write.
    bool m_atRename = false;
    bool m_trace = false;
    std::unique_ptr<testsupport::FullDisk> m_fullDisk;
    QString m_fullAfter;
    // "fail open new F K after G N": the refusal, and the write of G after which it begins.
    struct FailNewAfter
    {
        QString call;
        QString file;
        QString kind;
        QString after;
        int writesLeft = 1;
    };
    std::optional<FailNewAfter> m_failNewAfter;
    QString m_replaceAfter;
    // "replace members in start after F".
    QString m_replaceInStartAfter;
    bool m_replaceAtCommit = false;
    // "members held once replaced".
    bool m_holdReplaced = false;
    QString m_replaceAtSync;
    int m_replaceSyncsLeft = 0;
    bool m_starting = false;
    QString m_killInStart;
    int m_startWritesLeft = 0;
    // An exit is under way; its changes are told ("exit trace"), and the console is killed after
    // that many more of the kind and file named ("kill in exit after").
    bool m_exiting = false;
    bool m_exitTrace = false;
    QString m_killInExit;
    int m_exitChangesLeft = 0;
    // A "making" step that could not be done.
    QString m_installFailure;
    // The changes left before the kill of "making kill", and whether the database's making has
    // begun (its folder's syncs count from then on).
    int m_changesLeft = 0;
    bool m_making = false;
};

int ledger(QApplication &app, const QStringList &args)
{
    ScriptedConsole console(args);
    return console.run(app, args.at(5).split(QLatin1Char(';')));
}

int picture(const QStringList &args)
{
    // The hall lives in the fakes' own temporary folder, on an afternoon of its own.
    FakeServices fakes(QDateTime(QDate(2026, 12, 14), QTime(14, 20)));
    recoveryhall::prepareDatabase(12);
    recoveryhall::stockGoods();
    ovpro::ComponentRegistry components;
    {
        const auto root = recoveryhall::makeRoot(components);
        ovpro::frmOV_OneWin window(*root);
        if (!window.Initialise())
            return 2;
        recoveryhall::ControlTimer timer(window);
        recoveryhall::paidSession(window, 6, 3.5);
        recoveryhall::paidSession(window, 9, 1.75);
        recoveryhall::startPostPaid(window, 4);
        fakes.clock.advanceMinutes(7);
        if (!done(recoveryhall::startPrePaid(window, 7, QStringLiteral("1"), QStringLiteral("30"))))
            return 3;
        fakes.clock.advanceMinutes(3);
        recoveryhall::startPostPaid(window, 1);
        fakes.clock.advanceMinutes(1);
        timer.tick();
    }
    fakes.clock.advanceMinutes(12);
    const auto root = recoveryhall::makeRoot(components);
    ovpro::frmOV_OneWin window(*root);
    if (!window.Initialise())
        return 3;
    recoveryhall::ControlTimer timer(window);
    timer.tick();
    if (window.ovaB4Screen(6))
        window.ovaB4Screen(6)->tmrB4Timer_Timer();
    window.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    fakes.reportBoxes();
    // A window of flat colours loses nothing visible in a palette of 256, and the file shrinks
    // to a fraction.
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QImageWriter writer(args.at(2), "png");
    writer.setQuality(0);
    return writer.write(image) ? 0 : 4;
}

// Writes the text into the file of the process's own (its user namespace's maps).
bool writeProcFile(const char *path, const QByteArray &text)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
}

// The script's "read only F" steps (argv: the ledger mode's arguments): each folder or file is mounted
// again over itself, read-only, in a mount namespace of this process alone, so that the system
// refuses every write into it as a read-only file system does. The folder of the instance lock
// ("run") stays writable: the program keeps its lock outside the hall. Done before the program
// makes any thread, since a namespace a process enters is its calling thread's alone. Why it
// cannot be done, or nothing.
QString mountReadOnly(int argc, char *argv[])
{
    if (argc < 6 || std::strcmp(argv[1], "ledger") != 0)
        return {};
    const QString hall = QString::fromLocal8Bit(argv[2]);
    QStringList folders;
    for (const QString &raw : QString::fromLocal8Bit(argv[5]).split(QLatin1Char(';'))) {
        const QStringList words = raw.simplified().split(QLatin1Char(' '));
        if (words.mid(0, 2) == QStringList { "read", "only" })
            folders << QFileInfo(QDir(hall).filePath(words.value(2))).canonicalFilePath();
    }
    if (folders.isEmpty())
        return {};
    const QString run = QDir(hall).filePath(QStringLiteral("run"));
    QDir().mkpath(run);
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("no mount namespace of its own: ") + QString::fromLocal8Bit(std::strerror(errno));
        if (!writeProcFile("/proc/self/setgroups", "deny")
            || !writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(user) + " 1")
            || !writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(group) + " 1"))
            return QStringLiteral("its user namespace cannot be mapped");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts cannot be made private: ") + QString::fromLocal8Bit(std::strerror(errno));
    const QByteArray runPath = QFile::encodeName(QDir(run).canonicalPath());
    if (::mount(runPath.constData(), runPath.constData(), nullptr, MS_BIND, nullptr) != 0)
        return QStringLiteral("the lock's folder cannot be mounted: ") + QString::fromLocal8Bit(std::strerror(errno));
    for (const QString &folder : std::as_const(folders)) {
        const QByteArray path = QFile::encodeName(folder);
        struct statvfs held
        {
        };
        if (folder.isEmpty() || ::statvfs(path.constData(), &held) != 0)
            return QStringLiteral("nothing there: ") + folder;
        // A namespace of a user's own keeps the flags the mount had locked.
        unsigned long locked = 0;
        if (held.f_flag & ST_NOSUID)
            locked |= MS_NOSUID;
        if (held.f_flag & ST_NODEV)
            locked |= MS_NODEV;
        if (held.f_flag & ST_NOEXEC)
            locked |= MS_NOEXEC;
        if (::mount(path.constData(), path.constData(), nullptr, MS_BIND | MS_REC, nullptr) != 0
            || ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | locked, nullptr) != 0)
            return folder + QStringLiteral(" cannot be mounted read-only: ")
                + QString::fromLocal8Bit(std::strerror(errno));
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    if (const QString why = mountReadOnly(argc, argv); !why.isEmpty()) {
        std::printf("failed\tread only: %s\n", qPrintable(why));
        return 3;
    }
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 6 && args.at(1) == QLatin1String("crash"))
        return crash(app, args);
    if (args.size() >= 5 && args.at(1) == QLatin1String("save"))
        return saveThenCrash(app, args);
    if (args.size() >= 5 && args.at(1) == QLatin1String("goods"))
        return sellGoodsThenCrash(app, args);
    if (args.size() >= 6 && args.at(1) == QLatin1String("ledger"))
        return ledger(app, args);
    if (args.size() >= 3 && args.at(1) == QLatin1String("picture"))
        return picture(args);
    std::fprintf(stderr,
        "usage: ovpro_recovery_child crash <folder> <settings> <start> <minutes> | save <folder> <settings> <start> "
        "| goods <folder> <settings> <start> | ledger <folder> <settings> <start> <steps> | picture <png>\n");
    return 1;
}
