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

QList<LoggedBand> bandLog(const Document &document)
{
    QList<LoggedBand> log;
    for (int p = 0; p < document.pages.size(); ++p) {
        for (const PlacedBand &band : document.pages.at(p).bands) {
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

QList<LoggedBand> bandLog(const Document &document, const QString &section)
{
    QList<LoggedBand> picked;
    for (const LoggedBand &band : bandLog(document))
        if (band.section == section)
            picked.append(band);
    return picked;
}

} // namespace report
