#include "dbgate/clsSignOn.h"

#include "common/modErrorHandling.h"
#include "platform/Services.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace dbgate {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kInstallMdac = QStringLiteral("Please install MDAC_TYP.EXE from a Orvane's website.");

void showExclamation(const QString &first, const QString &second, const QString &title)
{
    platform::MsgBox(first + kCrLf + second, platform::vb::Exclamation | platform::vb::OKOnly, title);
}

// SQLite's own words for a file another connection holds locked (SQLITE_BUSY once the wait
// for the lock has run out, SQLITE_LOCKED): the file is there and is a database.
bool isLocked(const vbrt::VbError &e)
{
    return e.number() == vbrt::errnum::E_FAIL && e.description().contains(QLatin1String("locked"), Qt::CaseInsensitive);
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

} // namespace

void clsSignOn::setDBPath(const QString &path)
{
    m_connected = false;
    m_inUse = false;
    m_path = path;
    if (mbSet_DBConnection())
        m_connected = true;
    else
        platform::pointer().setScreen(platform::PointerDefault);
}

bool clsSignOn::mbSet_DBConnection()
{
    common::Procedure proc(m_owner, QStringLiteral("clsSignOn:mbSet_DBConnection"));
    bool result = false;

    // The ladder: each failure of one kind moves to the next provider and opens again; the
    // third failure of a kind explains itself to the operator. The two counts are separate,
    // so alternating failures may try a provider twice.
    auto onError = [&](const vbrt::VbError &e) {
        if (e.number() == vbrt::errnum::ProviderNotFound) {
            m_providerMissingCount = 0;
            showExclamation(QStringLiteral("Microsoft.Jet.OLEDB is not installed."), kInstallMdac, title());
            return true;
        }
        if (isLocked(e)) {
            m_failCount = 0;
            m_inUse = true;
            showExclamation(QStringLiteral("The database is in use by another program."),
                QStringLiteral("Please try again when that program has finished with it."), title());
            return true;
        }
        if (e.number() == vbrt::errnum::E_FAIL) {
            m_failCount = 0;
            showExclamation(QStringLiteral("Unrecognized database format"), kInstallMdac, title());
            return true;
        }
        if (e.number() == vbrt::errnum::CannotCreateObject) {
            showExclamation(QStringLiteral("Couldn't find Microsoft Data Access components."),
                QStringLiteral("Please install MDAC_TYP v2.0"), title());
            return true;
        }
        return false;
    };

    proc.run(
        [&] {
            platform::HourglassScope hourglass;
            proc.step("00");
            if (!mbIsFileExist(m_path))
                return;
            m_providerMissingCount = 0;
            m_failCount = 0;

            proc.step("01");
            m_connection = std::make_shared<db::Connection>();
            m_connection->setProvider(QString::fromLatin1(db::ProviderJet351));

            proc.step("02");
            for (;;) {
                try {
                    m_connection->Open(m_foundPath, QString(), QString(), -1);
                    break;
                } catch (const vbrt::VbError &e) {
                    const QString next = [&] {
                        int *counter = nullptr;
                        if (e.number() == vbrt::errnum::ProviderNotFound)
                            counter = &m_providerMissingCount;
                        else if (e.number() == vbrt::errnum::E_FAIL)
                            counter = &m_failCount;
                        // Every provider would wait for the same lock.
                        if (!counter || *counter >= 2 || isLocked(e))
                            return QString();
                        ++*counter;
                        return QString::fromLatin1(*counter == 1 ? db::ProviderJet350 : db::ProviderJet40);
                    }();
                    if (next.isEmpty())
                        throw;
                    m_connection->setProvider(next);
                }
            }
            result = true;
        },
        onError);
    return result;
}

bool clsSignOn::mbIsFileExist(const QString &path)
{
    common::Procedure proc(m_owner, QStringLiteral("clsSignOn:mbIsFileExist"));
    proc.step(QString());
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        QString fileName;
        QString folder;
        QString drive;
        // A bare file name has no folder to split off; it names a file in the working folder.
        if (!path.isEmpty() && std::none_of(path.cbegin(), path.cend(), isSeparator)) {
            fileName = path;
            folder = QDir::currentPath();
        } else {
            ExtractAll(path, fileName, folder, drive);
        }

        // The original file system matched names without regard to case; here the folder is
        // searched for such a name, and the entry found is the file that gets opened.
        QString found;
        const QString normalised = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QFileInfo exact(normalised);
        if (!fileName.isEmpty() && exact.isFile()) {
            found = exact.fileName();
            m_foundPath = normalised;
        } else if (!fileName.isEmpty()) {
            const QFileInfo parent(exact.absolutePath());
            const QStringList entries
                = QDir(parent.absoluteFilePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
            for (const QString &entry : entries) {
                if (entry.compare(fileName, Qt::CaseInsensitive) == 0) {
                    found = entry;
                    m_foundPath = parent.absoluteFilePath() + QLatin1Char('/') + entry;
                    break;
                }
            }
        }

        if (found.toUpper() != fileName.toUpper() || fileName.isEmpty()) {
            platform::MsgBox(QStringLiteral("Could not find ") + fileName + QStringLiteral(" file in: ") + kCrLf
                    + folder + QStringLiteral(" location."),
                platform::vb::Critical | platform::vb::OKOnly, title());
            result = false;
        } else {
            result = true;
        }
    });
    return result;
}

bool clsSignOn::ExtractAll(const QString &fullPath, QString &fileName, QString &folder, QString &drive)
{
    common::Procedure proc(m_owner, QStringLiteral("clsSignOn:ExtractAll"));
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("00");
        if (fullPath.isEmpty())
            return;
        proc.step("01");
        // Position of the last separator counted from the end (1 when the path ends with one).
        qsizetype fromEnd = 0;
        for (qsizetype i = fullPath.size() - 1; i >= 0; --i) {
            if (isSeparator(fullPath.at(i))) {
                fromEnd = fullPath.size() - i;
                break;
            }
        }
        proc.step("02");
        folder = fullPath.left(fullPath.size() - fromEnd);
        proc.step("03");
        drive = fullPath.left(3);
        proc.step("04");
        if (fromEnd < 1)
            vbrt::raise(vbrt::errnum::InvalidProcedureCall);
        fileName = fullPath.right(fromEnd - 1);
        result = true;
    });
    return result;
}

} // namespace dbgate
