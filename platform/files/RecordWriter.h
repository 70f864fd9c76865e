#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

class VbFile;

// VB's Write # with one value per record, the form of the console's own files (daily log and
// copy, shift log, "arf.dat", "ovluelog.dat"): a text between double quotes with nothing inside
// doubled or escaped, a date and time as "#yyyy-mm-dd hh:mm:ss#" (24-hour), or "#yyyy-mm-dd#"
// when the time is exactly midnight; CR LF after each record.
class RecordWriter
{
public:
    explicit RecordWriter(VbFile &file);

    void write(const QString &text);
    void write(const QDateTime &when);

    static QString textRecord(const QString &text);
    static QString dateRecord(const QDateTime &when);

private:
    VbFile &m_file;
};

} // namespace platform
