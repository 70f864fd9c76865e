#pragma once

#include "platform/report/ReportDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

// The band log: a printed report read back as data, for tests. Each printed band gives its
// section, its page and the names and texts of its fields, in the order the layout holds them.
namespace report {

struct LoggedBand
{
    QString section;
    Section::Kind kind = Section::Detail;
    int page = 1;
    QStringList names;
    QStringList texts;

    // The text of the named field; raises 5 for a name the band does not hold.
    QString field(const QString &name) const;
};

QList<LoggedBand> bandLog(const Document &document);

// Only the bands of one section.
QList<LoggedBand> bandLog(const Document &document, const QString &section);

} // namespace report
