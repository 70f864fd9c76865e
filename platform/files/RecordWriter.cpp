/*
 * Writes one record per printLine on a VbFile already open for writing, quoting text and framing
 * dates with #.
 */
#include "platform/files/RecordWriter.h"

#include "platform/files/VbFile.h"

namespace platform {

RecordWriter::RecordWriter(VbFile &file)
    : m_file(file)
{ }

void RecordWriter::write(const QString &text)
{
    m_file.printLine(textRecord(text));
}

void RecordWriter::write(const QDateTime &when)
{
    m_file.printLine(dateRecord(when));
}

QString RecordWriter::textRecord(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString RecordWriter::dateRecord(const QDateTime &when)
{
    const QTime time = when.time();
    // Milliseconds are not checked, so 00:00:00.500 still writes the date alone; other times use
    // the 24-hour form.
    const bool midnight = time.hour() == 0 && time.minute() == 0 && time.second() == 0;
    const QString text = midnight ? when.date().toString(QStringLiteral("yyyy-MM-dd"))
                                  : when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QLatin1Char('#') + text + QLatin1Char('#');
}

} // namespace platform
