#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// What the customer would see: the text of a PDF as pdftotext reads it, one entry per non-blank
// line. The layout mode keeps a line of hyphens from being read as a word broken at the line
// end; ligatures the font draws ("ff") are read back as their letters.
inline QStringList pdfLines(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0)
        return { QStringLiteral("pdftotext failed on ") + path };
    QStringList lines;
    for (const QString &line : QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString shown = line.normalized(QString::NormalizationForm_KC).trimmed();
        if (!shown.isEmpty())
            lines.append(shown);
    }
    return lines;
}

} // namespace testsupport
