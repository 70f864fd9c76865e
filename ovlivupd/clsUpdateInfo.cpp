/*
 * Turns update information text into entries. The text is split on CRLF or LF, and each non-empty
 * line is tried as an entry. Only lines wrapped in angle brackets are kept. A "Versions" line
 * fills the entry's fields, and other bracketed lines are kept with empty fields. EntryForVersion
 * returns the first kept entry whose version list holds the given version exactly.
 */
#include "ovlivupd/clsUpdateInfo.h"

#include "platform/vbrt/VbError.h"

#include <QRegularExpression>

namespace ovlivupd {

bool clsUpdateInfo::ProcessLine(const QString &sLine)
{
    // For example, "<Versions=1.0 1.1=u=i>" gives old versions "1.0 1.1", location "u" and
    // instructions "i".
    if (!sLine.startsWith(QLatin1Char('<')) || !sLine.endsWith(QLatin1Char('>')) || sLine.size() < 2)
        return false;
    const QString inner = sLine.mid(1, sLine.size() - 2);
    // "<>" raises instead of being skipped.
    if (inner.isEmpty())
        vbrt::raise(vbrt::errnum::SubscriptOutOfRange);
    const QStringList pieces = inner.split(QLatin1Char('='));
    if (pieces.at(0) != QLatin1String("Versions"))
        return true;
    if (pieces.size() < 4)
        vbrt::raise(vbrt::errnum::SubscriptOutOfRange);
    m_oldVersions = pieces.at(1);
    m_webUpdateLocation = pieces.at(2);
    m_instructions = pieces.at(3);
    // A fifth piece counts only as "sha256:" followed by exactly 64 hex digits; the digits are
    // stored in lowercase, and otherwise the digest stays unset.
    static const QRegularExpression digest(QStringLiteral("^sha256:([0-9A-Fa-f]{64})$"));
    if (pieces.size() > 4) {
        const QRegularExpressionMatch match = digest.match(pieces.at(4).trimmed());
        if (match.hasMatch())
            m_sha256 = match.captured(1).toLower();
    }
    return true;
}

bool clsUpdateInfo::AppliesTo(const QString &sVersion) const
{
    if (sVersion.isEmpty())
        return false;
    // Any run of characters other than digits and dots separates versions, so "1.0, 1.1" gives
    // "1.0" and "1.1". "1.1" then does not match "1.1.0".
    static const QRegularExpression separators(QStringLiteral("[^0-9.]+"));
    const QStringList versions = m_oldVersions.split(separators, Qt::SkipEmptyParts);
    return versions.contains(sVersion);
}

QStringList UpdateInfoLines(const QString &sText)
{
    // CRLF is checked first so no carriage return stays at the end of a line.
    if (sText.contains(QStringLiteral("\r\n")))
        return sText.split(QStringLiteral("\r\n"));
    if (sText.contains(QLatin1Char('\n')))
        return sText.split(QLatin1Char('\n'));
    // Text with no line break, even a single entry line, raises.
    vbrt::raise(vbrt::errnum::InvalidProcedureCall);
}

UpdateEntries ParseUpdateInfo(const QString &sText)
{
    UpdateEntries entries;
    for (const QString &line : UpdateInfoLines(sText)) {
        if (line.isEmpty())
            continue;
        auto entry = std::make_shared<clsUpdateInfo>();
        if (entry->ProcessLine(line))
            entries.append(entry);
    }
    return entries;
}

std::shared_ptr<clsUpdateInfo> EntryForVersion(const UpdateEntries &entries, const QString &sVersion)
{
    for (const auto &entry : entries) {
        if (entry->AppliesTo(sVersion))
            return entry;
    }
    return nullptr;
}

} // namespace ovlivupd
