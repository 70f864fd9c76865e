#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace ovpro {

// The daily log writer: names today's file, creates files, sets their attributes and appends
// one record per call. Every call opens, writes and closes, so a line is in the file when the
// call returns. It notices the change of date and tells its holder through FileNameChanged,
// from inside the call that noticed it.
class clsOV_Log : public QObject
{
    Q_OBJECT

public:
    explicit clsOV_Log(QObject *parent = nullptr);

    // The console sets ".txt", "DD-MM-YYYY" and false (records in quoted form).
    void Initialize(const QString &sExtension, const QString &sDateFormat, bool bPrint);

    // WriteLog, CreateFile and SetFileAttribute work on the file of that name in the folder: the
    // caller names it (LineLogFileName decides which day's), the writer never names one itself.

    // Appends the data as one record; an empty value (none, "" or zero) writes nothing. False
    // when it could not be written: LastFault says which file and why, and the caller tells it.
    bool WriteLog(const QString &sFolder, const QVariant &vData, const QString &sFileName);
    // Creates the file empty (an existing one is emptied). False as WriteLog.
    bool CreateFile(const QString &sFolder, const QString &sFileName);
    // The name of today's file; the first query after the date changed raises FileNameChanged.
    QString GetLogFileName();
    // Raises the run-time error of a missing file or a refused change to the caller. Anything
    // else in the file's place (a folder, a pipe, ...) is left as it is.
    void SetFileAttribute(const QString &sFolder, int16_t nAttributes, const QString &sFileName);
    // The day's main file of that name is there. Between two writes it is read-only and hidden,
    // so each kind is looked for.
    static bool IsThere(const QString &sFolder, const QString &sFileName);
    // Runs what writes the day's main file of that name with the file writable and visible, and
    // leaves it read-only and hidden again, as it stays between writes, whatever the writing met.
    // The marks that cannot be changed are left: the writing then meets a file it cannot write,
    // and tells that.
    void WhileWritable(const QString &sFolder, const QString &sFileName, const std::function<void()> &write);

    // The file the last WriteLog or CreateFile that failed was to write, and the run-time error
    // it met.
    QString LastFaultPath() const { return m_lastFaultPath; }
    int LastFaultError() const { return m_lastFaultError; }

    // The name last worked out ("" before the first query).
    QString RememberedName() const { return m_rememberedName; }
    // The name of today's file as the clock reads now, noticing nothing.
    QString TodaysName() const;

    // Nothing to write: no value, an empty text or zero.
    static bool IsEmptyValue(const QVariant &vData);

signals:
    // Raised when today's file name differs from the one last worked out. The remembered name is
    // already the new one, so a name query made by the handler raises nothing.
    void FileNameChanged(const QString &sOldName, const QString &sNewName);

private:
    // Runs one write of the file at that path with the hourglass shown; a failure is kept for
    // LastFaultPath and gives false.
    bool mWrite(const QString &sPath, const std::function<void(const QString &)> &write);

    QString m_lastFaultPath;
    int m_lastFaultError = 0;
    QString m_extension;
    QString m_dateFormat;
    bool m_print = false;
    QString m_rememberedName;
};

} // namespace ovpro
