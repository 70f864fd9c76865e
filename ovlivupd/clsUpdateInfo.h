#pragma once

#include <QList>
#include <QString>

#include <memory>

// One entry of the update information file "update.txt". An entry line reads
//     <Versions=old versions=setup address=instructions[=sha256:<64 hex digits>]>
// Lines that are not tag lines ("<" ... ">") are skipped; a tag line with another key still makes
// an entry, with every field empty, that never matches a version.
namespace ovlivupd {

class clsUpdateInfo
{
public:
    // The versions the update applies to.
    QString OldVersions() const { return m_oldVersions; }
    // The full address of the setup file.
    QString WebUpdateLocation() const { return m_webUpdateLocation; }
    // Special instructions for a setup that cannot be launched directly ("" when it can).
    QString Instructions() const { return m_instructions; }
    // The setup's SHA-256 from the entry's "sha256:" piece, in lower case; "" without one. Only a
    // setup whose bytes match it is ever made runnable.
    QString Sha256() const { return m_sha256; }

    // False for a line that is not a tag line; otherwise fills the fields and gives True. A
    // "Versions" line with fewer than four pieces, or a tag with nothing inside, raises 9
    // ("Subscript out of range") for the reader's handler to report.
    bool ProcessLine(const QString &sLine);

    // True when OldVersions lists sVersion as a whole version: OldVersions is cut at every
    // character other than a digit or "." and one piece must equal sVersion (3.8.1 is not found
    // in "3.8.10").
    bool AppliesTo(const QString &sVersion) const;

private:
    QString m_oldVersions;
    QString m_webUpdateLocation;
    QString m_instructions;
    QString m_sha256;
};

using UpdateEntries = QList<std::shared_ptr<clsUpdateInfo>>;

// The lines of the update information text: split at CR LF when it holds one, else at LF. Raises 5
// for a text that holds neither.
QStringList UpdateInfoLines(const QString &sText);

// The entries of a whole text, in file order; raises as UpdateInfoLines and ProcessLine do.
UpdateEntries ParseUpdateInfo(const QString &sText);

// The first entry, in file order, that applies to the version; null when none does.
std::shared_ptr<clsUpdateInfo> EntryForVersion(const UpdateEntries &entries, const QString &sVersion);

} // namespace ovlivupd
