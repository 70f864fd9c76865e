#pragma once

#include "platform/files/TextCodec.h"

#include <QString>
#include <QStringList>

namespace platform {

class VbFile;

// Reads back the quoted records of RecordWriter, in one of two ways; each reader of the suite
// uses the one its original used:
//  - Line: one record per line, enclosing double quotes removed, nothing else interpreted, so a
//    quote or comma inside the text stays (the console's own readers, the log report).
//  - Input: VB's Input #, field by field (VbFile::input): a comma outside quotes ends a record,
//    and a text with an inner quote is cut there (the log import).
// Both give a date record as its raw text with the "#" marks, and blank records as "".
class RecordReader
{
public:
    enum class Mode { Line, Input };

    RecordReader(VbFile &file, Mode mode);

    bool atEnd() const;
    // The next record; raises 62 past the end.
    QString read();

    // Opens the file for input, reads every record and closes it. Raises as VbFile does.
    static QStringList readAll(const QString &path, Mode mode, TextEncoding encoding = TextEncoding::Utf8);

    // A line with its enclosing quotes removed.
    static QString unquoteLine(const QString &line);

private:
    VbFile &m_file;
    Mode m_mode;
};

} // namespace platform
