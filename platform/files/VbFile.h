#pragma once

#include "platform/files/TextCodec.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QFileDevice;

// One open file of VB's Open / Print # / Line Input # / Input # / EOF / Close statements, with
// the run time's error numbers:
//   52 blank or impossible name, or a statement on a closed file;
//   53 missing file opened for input;
//   54 a statement the open mode does not allow;
//   55 a path opened for output or append while some VbFile has it open (also re-opening an
//      open VbFile);
//   62 reading past the end;
//   75 anything but a regular file opened (isNoFile: a folder, a pipe, a socket, a device, a link to
//      nothing: none of them is waited on), a read-only file opened for writing, permission
//      refused;
//   76 missing folder.
// The file closes when the object goes away; Reset() closes every open one, as VB's Reset did.
namespace platform {

struct OpenFileTable;

class VbFile
{
public:
    VbFile();
    ~VbFile();
    VbFile(const VbFile &) = delete;
    VbFile &operator=(const VbFile &) = delete;

    // Open For Output: creates the file or empties it.
    void openForOutput(const QString &path, TextEncoding encoding = TextEncoding::Utf8);
    // Open For Output for a file that is rewritten whole and must survive a crash: the lines go
    // to a new file that replaces the old one only when close() succeeds. Going away without
    // close() leaves the old file as it was.
    void openForRewrite(const QString &path, TextEncoding encoding = TextEncoding::Utf8);
    // Open For Append: creates a missing file.
    void openForAppend(const QString &path, TextEncoding encoding = TextEncoding::Utf8);
    // Open For Input. With Utf8 the bytes are read as UTF-8, or as Windows-1252 when they are
    // not valid UTF-8. maxBytes >= 0 reads only the file's first maxBytes bytes, for files from
    // outside whose size nobody vouches for.
    void openForInput(const QString &path, TextEncoding encoding = TextEncoding::Utf8, qint64 maxBytes = -1);

    // Open For Binary Access Read: the file's bytes as they are, read where the caller says
    // (getBytes).
    void openForBinary(const QString &path);
    // Something that is not a regular file stands at the path (a folder, a pipe, a socket, a
    // device, a link to nothing): no statement opens it. Nothing there, or a file, is not.
    static bool isNoFile(const QString &path);

    bool isOpen() const;
    QString path() const;

    // Print #n, text: the text and CR LF. In Output and Append the line is on disk whole or not
    // at all: when the disk refuses part of it (61 disk full, 57 any other failure) the file is
    // cut back to where the line began.
    void printLine(const QString &text);
    // In Append: when the file does not end with a line end (its last line was cut short, as a
    // power cut leaves it), writes one, so the next line starts on a line of its own and the
    // cut line stays as it is. Raises as printLine does.
    void finishLastLine();
    // Put #n in Output and Append: the bytes as they are, with no line end of their own (the rest
    // of a line a crash cut short). Whole or not at all, as printLine.
    void putBytes(const QByteArray &bytes);
    // In Append: the file is cut back to that length (no longer than it is), so the next write
    // goes on from there: a line the other files of the books could not take is taken back, and
    // what a power cut left after the last byte written is dropped. Raises 57 when the file
    // cannot be cut.
    void cutBack(qint64 length);
    // In Output and Append: what was written reaches the disk itself (fdatasync), so it survives
    // a power cut, not only the program's end. Raises 61 (no room) or 57 when the disk does not
    // confirm it, as the system said.
    void flushToDisk();
    // The end of the books' file at the path put right on the disk itself: opened for append, cut
    // back to that length when one is given (a line taken back, what a power cut left after the
    // last byte written), the bytes put on after it (the rest of a line), synced and closed.
    // Raises as those statements do.
    static void mendEnd(const QString &path, std::optional<qint64> length, const QByteArray &bytes = {});

    // Line Input #n: the next line without its end (CR LF, LF or a lone CR).
    QString lineInput();
    // Input #n, one variable: the next field as raw text. A field ends at "," or a line end; one
    // that starts with a double quote runs to the next double quote (quotes removed, commas and
    // line ends inside kept) and the rest up to the next "," or line end is skipped; an unquoted
    // field has its blanks trimmed. A blank line gives "". Dates keep their "#" marks.
    QString input();
    // Input # kept to one line: as input(), but a field that starts with a double quote and has
    // no closing one on its line ends at the line end, so a line cut short takes nothing of the
    // lines after it.
    QString inputOnLine();
    // Get #n in Binary: up to count bytes from offset on, fewer where the file ends. Raises 57
    // when the file cannot be read there.
    QByteArray getBytes(qint64 offset, qint64 count);
    // EOF(n): nothing left to read.
    bool eof() const;
    // LOF(n): the file's length in bytes.
    qint64 LOF() const;

    // Close #n. For a rewrite this is when the new content replaces the old; raises 75 when
    // that fails (the old file then stays).
    void close();

    // Closes every open VbFile (VB's Reset); errors are ignored.
    static void Reset();

private:
    enum class Mode { Closed, Output, Rewrite, Append, Input, Binary };

    void open(const QString &path, Mode mode, TextEncoding encoding, qint64 maxBytes = -1);
    void write(const QByteArray &bytes);
    QString readField(bool withinLine);
    void requireReading() const;
    void closeQuietly();

    Mode m_mode = Mode::Closed;
    QString m_path;
    QString m_key;
    TextEncoding m_encoding = TextEncoding::Utf8;
    std::unique_ptr<QFileDevice> m_device;
    bool m_restoreHidden = false;
    QString m_text;
    qsizetype m_pos = 0;
    qint64 m_inputLength = 0;
    // The table of the context the file was opened in.
    OpenFileTable *m_table = nullptr;

    friend struct OpenFileTable;
};

} // namespace platform
