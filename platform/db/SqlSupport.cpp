#include "platform/db/SqlSupport.h"

#include "platform/files/FileFaults.h"
#include "platform/vbrt/VbError.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTime>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::detail {
namespace {

// Qt SQL binds a null QString or QByteArray as NULL and writes dates in its own ISO forms;
// the suite stores "" as "" and dates as the fixed ISO texts its readers expect.
QVariant bindable(const QVariant &value)
{
    if (!value.isValid())
        return value;
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        return text.isNull() ? QVariant(QStringLiteral("")) : value;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return bytes.isNull() ? QVariant(QByteArray("", 0)) : value;
    }
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        return date.isValid() ? QVariant(date.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant();
    }
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        return dateTime.isValid() ? QVariant(dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant();
    }
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        return time.isValid() ? QVariant(time.toString(QStringLiteral("HH:mm:ss"))) : QVariant();
    }
    case QMetaType::Bool:
        return QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

} // namespace

QString engineText(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    static const QRegularExpression nearToken(QStringLiteral("near \".*\": "),
        QRegularExpression::InvertedGreedinessOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression unrecognized(
        QStringLiteral("unrecognized token: \".*\"$"), QRegularExpression::DotMatchesEverythingOption);
    text.replace(nearToken, QString());
    text.replace(unrecognized, QStringLiteral("unrecognized token"));
    return text.trimmed();
}

void raiseSqlError(const QSqlError &error, int nSystemError, const QString &sJournal)
{
    QString text = engineText(error);
    // The database's words for a file it could not open, read or write say nothing of why: the
    // system's reason follows them.
    if (nSystemError != 0 && !sJournal.isEmpty())
        text += QStringLiteral(": the journal ") + QDir::toNativeSeparators(sJournal)
            + QStringLiteral(" cannot be made: ") + platform::SystemFaultReason(sJournal, nSystemError);
    else if (nSystemError != 0
        && (text.contains(QLatin1String("unable to open database file"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("disk I/O error"), Qt::CaseInsensitive)))
        text += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(nSystemError));
    if (text.contains(QLatin1String("no such table"), Qt::CaseInsensitive))
        vbrt::raise(vbrt::errnum::TableNotFound, text);
    if (text.contains(QLatin1String("already exists"), Qt::CaseInsensitive))
        vbrt::raise(vbrt::errnum::TableExists, text);
    vbrt::raise(vbrt::errnum::E_FAIL, text);
}

sqlite3 *engineOf(const QSqlDriver *driver)
{
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

void raiseQueryError(const QSqlQuery &query)
{
    int system = 0;
    QString journal;
    if (sqlite3 *database = engineOf(query.driver()))
        system = systemReason(database, engineText(query.lastError()), &journal);
    raiseSqlError(query.lastError(), system, journal);
}

int systemReason(sqlite3 *database, const QString &sEngineText, QString *pJournal)
{
    const int said = sqlite3_system_errno(database);
    // A journal it cannot make, SQLite tries to open once more, to read it, and keeps what the
    // system said to that ("No such file or directory"), not why the journal could not be made.
    // For a journal not there beside a database that is, the system is asked why no file can be
    // made in that folder, with a file no other program can name: one without a name, or where the
    // file system makes none such, one under a name this call alone has made, gone at once. The
    // journal's own name is another program's to make and remove.
    if (said != ENOENT || !sEngineText.contains(QLatin1String("unable to open database file"), Qt::CaseInsensitive))
        return said;
    const char *file = sqlite3_db_filename(database, "main");
    if (!file || !*file)
        return said;
    const QByteArray journal = QByteArray(file) + "-journal";
    struct stat info
    {
    };
    if (::stat(file, &info) != 0 || ::lstat(journal.constData(), &info) == 0 || errno != ENOENT)
        return said;
    QByteArray folder(file);
    folder.truncate(std::max<qsizetype>(folder.lastIndexOf('/'), 1));
    int made = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (made < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        QByteArray own = journal + ".XXXXXX";
        made = ::mkostemp(own.data(), O_CLOEXEC);
        if (made >= 0)
            ::unlink(own.constData());
    }
    if (made < 0) {
        const int refused = errno;
        if (pJournal)
            *pJournal = QFile::decodeName(journal);
        return refused;
    }
    ::close(made);
    return said;
}

void prepareAndRun(QSqlQuery &query, const QString &sql, const QVariantList &params)
{
    if (!query.prepare(sql))
        raiseQueryError(query);
    for (const QVariant &value : params)
        query.addBindValue(bindable(value));
    if (!query.exec())
        raiseQueryError(query);
}

void prepareOnly(QSqlQuery &query, const QString &sql)
{
    if (!query.prepare(sql))
        raiseQueryError(query);
}

void bindAndRun(QSqlQuery &query, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, bindable(params.at(i)));
    if (!query.exec())
        raiseQueryError(query);
}

} // namespace db::detail
