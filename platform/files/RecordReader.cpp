/*
 * Wraps a VbFile open for input and returns one record per call, either a whole line with its
 * outer quotes stripped or one Input # field; readAll opens, reads until eof and closes.
 */
#include "platform/files/RecordReader.h"

#include "platform/files/VbFile.h"

namespace platform {

RecordReader::RecordReader(VbFile &file, Mode mode)
    : m_file(file)
    , m_mode(mode)
{ }

bool RecordReader::atEnd() const
{
    return m_file.eof();
}

QString RecordReader::read()
{
    return m_mode == Mode::Line ? unquoteLine(m_file.lineInput()) : m_file.input();
}

QStringList RecordReader::readAll(const QString &path, Mode mode, TextEncoding encoding)
{
    VbFile file;
    file.openForInput(path, encoding);
    RecordReader reader(file, mode);
    QStringList records;
    while (!reader.atEnd())
        records.append(reader.read());
    file.close();
    return records;
}

QString RecordReader::unquoteLine(const QString &line)
{
    QString text = line;
    // Each end is checked on its own, so a lone quote yields an empty text.
    if (text.startsWith(QLatin1Char('"')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('"')))
        text.chop(1);
    return text;
}

} // namespace platform
