#pragma once

#include <QByteArray>
#include <QString>

// Text encodings of the suite's files. Our own files are UTF-8 without a byte-order mark; logs
// written by the Windows programs are Windows-1252, so every reader falls back to it when the
// bytes are not valid UTF-8 (a "£" in an old log stays a "£"). What goes to the guard program on
// the client PCs stays Windows-1252 both ways: that peer reads its 8-bit code page.
namespace platform {

enum class TextEncoding {
    Utf8, // written as UTF-8; read as UTF-8, or Windows-1252 when the bytes are not UTF-8
    Windows1252, // the guard's code page, both ways
};

// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is dropped), else Windows-1252.
QString decodeText(const QByteArray &bytes);

// Windows-1252 both ways. Characters the code page lacks become "?", one per character.
QByteArray toWindows1252(const QString &text);
QString fromWindows1252(const QByteArray &bytes);

QByteArray encodeText(const QString &text, TextEncoding encoding);
QString decodeText(const QByteArray &bytes, TextEncoding encoding);

} // namespace platform
