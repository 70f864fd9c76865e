#include "platform/report/BandLog.h"

#include "platform/vbrt/VbError.h"

namespace report {

QString LoggedBand::field(const QString &name) const
{
    const int i = names.indexOf(name);
    if (i < 0)
        throw vbrt::VbError(vbrt::errnum::InvalidProcedureCall, section + QStringLiteral(" has no field ") + name);
    return texts.at(i);
}

namespace {

// The bands of the section, or every band when none is named; a band of another section is left
// unread (a long report's log is read for its footer).
QList<LoggedBand> logOf(const Document &document, const QString *section)
{
    QList<LoggedBand> log;
    for (int p = 0; p < document.pages.size(); ++p) {
        for (const PlacedBand &band : document.pages.at(p).bands) {
            if (section && band.section != *section)
                continue;
            LoggedBand entry;
            entry.section = band.section;
            entry.kind = band.kind;
            entry.page = p + 1;
            for (qsizetype i = 0; i < band.controls.size(); ++i) {
                if (band.controls.at(i).kind != Control::Field)
                    continue;
                entry.names.append(band.controls.at(i).name);
                entry.texts.append(band.shown.at(i).text);
            }
            log.append(entry);
        }
    }
    return log;
}

} // namespace

QList<LoggedBand> bandLog(const Document &document)
{
    return logOf(document, nullptr);
}

QList<LoggedBand> bandLog(const Document &document, const QString &section)
{
    return logOf(document, &section);
}

} // namespace report
