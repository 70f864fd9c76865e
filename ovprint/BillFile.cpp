/*
 * Builds a time-stamped PDF path in a folder it creates if missing, counting up from " (2)" until
 * the name is free.
 */
#include "ovprint/BillFile.h"

#include "platform/Services.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/VbError.h"

#include <QDir>

namespace ovprint {

QString NewBillFile(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        vbrt::raise(vbrt::errnum::PathNotFound);
    // In this Format pattern "nn" is minutes, and "mm" after the year is the month.
    const QString stamp = vbrt::Format(platform::clock().now(), QStringLiteral("yyyy-mm-dd hh-nn-ss"));
    QString name = QStringLiteral("Bill ") + stamp + QStringLiteral(".pdf");
    for (int n = 2; dir.exists(name); ++n)
        name = QStringLiteral("Bill ") + stamp + QStringLiteral(" (%1).pdf").arg(n);
    return dir.filePath(name);
}

} // namespace ovprint
