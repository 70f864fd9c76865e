/*
 * Holds the live update's program-wide helpers: reading its two settings, deciding what a download
 * may be named, spotting an error page, hashing and copying files, waiting, and ending the
 * program. ProgramState lives in the platform::Context, so program(), Ended and UnloadAllForms
 * share one ended flag; once UnloadAllForms sets it, WaitWhile stops waiting and
 * CopyDownloadedFile writes nothing. DownloadPath builds on SetupKindOf, and the transfer window
 * relies on both before anything reaches disk.
 */
#include "ovlivupd/modFunctions.h"

#include "common/SettingsTable.h"
#include "common/modErrorHandling.h"
#include "ovdblib/ProjectHost.h"
#include "platform/AppPaths.h"
#include "platform/Context.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileStatements.h"
#include "platform/net/HttpTransfer.h"
#include "platform/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace ovlivupd {
namespace {

const common::Module kModule(common::Deliverable::OVLivUPD, "modFunctions");

// What the program reads of the settings store: where the update files are published, and the
// console's folder as its install recorded it.
struct UpdateSettings
{
    // The address used when the store gives no other value.
    QString location = ovdblib::projectAddress("/liveupdate/ovp");
    QString installFolder;
};

const common::SettingKey<UpdateSettings> kUpdateSettings[] = {
    { "Quenlaris\\Orvane", "LiveUpdate", "UpdateLocation", common::field<&UpdateSettings::location>(),
        common::keepCurrent },
    { "Quenlaris", "Install\\OV", "P", common::field<&UpdateSettings::installFolder>(), common::keepCurrent },
};

UpdateSettings readSettings()
{
    // Read afresh at each call, so a changed setting is seen by the next UpdateLocation or
    // GetInstallPath.
    UpdateSettings settings;
    common::loadSettings(
        settings, std::span<const common::SettingKey<UpdateSettings>>(kUpdateSettings), {}, platform::SettingsReader());
    return settings;
}

// The first item of a line as Input # reads it: a quoted text up to its closing quote, otherwise
// the text up to the first comma, blanks trimmed.
QString firstItem(QString line)
{
    // CR goes before trimming, so a CR LF ending leaves no mark. Examples: '  "<html>", x' gives
    // <html>; 'abc , def' gives abc; an unclosed quote keeps the rest of the line.
    line.remove(QLatin1Char('\r'));
    line = line.trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
        return close < 0 ? line.mid(1) : line.mid(1, close - 1);
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    return (comma < 0 ? line : line.left(comma)).trimmed();
}

} // namespace

ProgramState &program()
{
    return platform::Context::current().shared<ProgramState>();
}

QString UpdateLocation()
{
    QString location = readSettings().location.trimmed();
    while (location.endsWith(QLatin1Char('/')))
        location.chop(1);
    return location;
}

QString GetInstallPath()
{
    return readSettings().installFolder;
}

void ShellOpenFile(const QString &sFilePath)
{
    common::ignoringErrors([&] {
        const QString text = sFilePath.trimmed();
        // StrictMode refuses a malformed address rather than repairing it; a file path or any
        // other scheme opens nothing.
        const QUrl url(text, QUrl::StrictMode);
        if (text.isEmpty() || !url.isValid())
            return;
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            return;
        platform::shell().openWebAddress(url.toString());
    });
}

bool mbIsRobotsReply(const QString &sFilePath)
{
    auto proc = kModule.procedure("mbIsRobotsReply");
    bool result = false;
    proc.run([&] {
        QFile file(sFilePath);
        // An empty name or a file that will not open raises FileNotFound, which the procedure
        // reports, and the result stays False.
        if (sFilePath.trimmed().isEmpty() || !file.open(QIODevice::ReadOnly))
            vbrt::raise(vbrt::errnum::FileNotFound);
        // Only the beginning matters, and a setup may be large.
        const QString item = firstItem(QString::fromLatin1(file.readLine(4096))).toUpper();
        result = item.startsWith(QLatin1String("<HTML")) || item.startsWith(QLatin1String("<!DOCTYPE"));
    });
    return result;
}

SetupKind SetupKindOf(const QString &sFileName)
{
    const QString sName = sFileName.toUpper();
    // "..exe" or ".setup.exe" would be saved as a hidden file and offered for Install.
    if (sName.isEmpty() || !sName.front().isLetterOrNumber())
        return SetupKind::None;
    // Examples: SETUP.EXE gives Exe, DATA.ZIP gives Zip, SETUP.MSI gives None.
    const auto endsIn = [&](QLatin1String ending) { return sName.size() > ending.size() && sName.endsWith(ending); };
    if (endsIn(QLatin1String(".EXE")))
        return SetupKind::Exe;
    if (endsIn(QLatin1String(".ZIP")))
        return SetupKind::Zip;
    return SetupKind::None;
}

QString DownloadPath(const QString &sURL, Download kind)
{
    const QString sName = platform::lastPathSegment(sURL);
    // Information names match exactly and in lower case, so UPDATE.TXT gives "".
    const bool bAllowed = kind == Download::Setup
        ? SetupKindOf(sName) != SetupKind::None
        : sName == QLatin1String("update.txt") || sName == QLatin1String("mgi.txt");
    return bAllowed ? platform::safeChildPath(platform::programFolder(), sName) : QString();
}

void RemoveFile(const QString &sFilePath)
{
    common::ignoringErrors([&] {
        if (!sFilePath.trimmed().isEmpty())
            QFile::remove(sFilePath);
    });
}

void CopyDownloadedFile(const QString &sSource, const QString &sDestination)
{
    common::ignoringErrors([&] {
        if (sSource.trimmed().isEmpty() || sDestination.trimmed().isEmpty())
            return;
        const QFileInfo source(sSource);
        // A missing, empty or non-file source is dropped before anything is read.
        if (!source.isFile() || source.size() == 0 || source.fileName().isEmpty())
            return;
        // The name must be the one a directory search finds, as the original's test was.
        const QString found = platform::Dir(sSource);
        if (found.compare(source.fileName(), Qt::CaseInsensitive) != 0)
            return;
        // Ended is checked just before the read, so a program told to end copies nothing.
        if (mbIsRobotsReply(sSource) || Ended())
            return;
        QFile in(sSource);
        if (!in.open(QIODevice::ReadOnly))
            return;
        platform::writeWholeFile(sDestination, in.readAll());
    });
}

QString FileSha256(const QString &sFilePath)
{
    QFile file(sFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the whole file from the device; a read failure gives "" rather than a partial
    // digest.
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

void WaitWhile(const std::function<bool()> &condition)
{
    // WaitForMoreEvents sleeps until an event arrives, so the condition is tested again only after
    // events; it should change through them.
    while (condition() && !Ended())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void UnloadAllForms()
{
    ProgramState &state = program();
    // ended is set before the windows close, so any step that checks Ended during unloadForms
    // already sees it.
    state.ended = true;
    state.busy = false;
    if (state.unloadForms)
        state.unloadForms();
    // Without an installed endProcess the event loop is left with code 0; with no application
    // object nothing more happens.
    if (state.endProcess) {
        state.endProcess();
    } else if (QCoreApplication::instance()) {
        QCoreApplication::exit(0);
    }
}

bool Ended()
{
    return program().ended;
}

} // namespace ovlivupd
