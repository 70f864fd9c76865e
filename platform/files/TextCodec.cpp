/*
 * Converts between file bytes and QString as UTF-8 or Windows-1252, one 32-entry table serving
 * 0x80–0x9F both ways; every other byte up to 0xFF is the code point of the same value.
 */
#include "platform/files/TextCodec.h"

#include <QStringDecoder>

namespace platform {
namespace {

// 0x80-0x9F of Windows-1252. The five bytes the code page leaves undefined map to the control
// character of the same value, as Windows itself converts them, so they survive a round trip.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

char encodeOne(char32_t code)
{
    // ASCII and 0xA0–0xFF keep their value as the byte; anything else is looked up in the table,
    // and an unmatched character becomes '?'.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == code)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    // One invalid sequence anywhere sends the whole buffer through Windows-1252, so no part of it
    // is decoded as UTF-8.
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

QString fromWindows1252(const QByteArray &bytes)
{
    // One QChar per byte, so the text is exactly as long as the input.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

QByteArray toWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        // A surrogate pair is joined into one code point first, so a character beyond the 16-bit
        // range gives one '?' rather than two.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        bytes.append(encodeOne(code));
    }
    return bytes;
}

QByteArray encodeText(const QString &text, TextEncoding encoding)
{
    return encoding == TextEncoding::Windows1252 ? toWindows1252(text) : text.toUtf8();
}

QString decodeText(const QByteArray &bytes, TextEncoding encoding)
{
    return encoding == TextEncoding::Windows1252 ? fromWindows1252(bytes) : decodeText(bytes);
}

} // namespace platform
