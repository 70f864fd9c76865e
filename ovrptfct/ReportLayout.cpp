#include "ovrptfct/ReportLayout.h"

#include "common/modErrorHandling.h"
#include "ovrptfct/modRPTFunc.h"

namespace ovrptfct {

ReportLayout::ReportLayout(clsRPTFactory &factory, QString moduleLabel)
    : m_factory(factory)
    , m_label(std::move(moduleLabel))
{ }

void ReportLayout::setRPTSort(const QString &sort)
{
    control(QStringLiteral("fldSortBy")).text = sort;
}

QString ReportLayout::place(const char *procedure) const
{
    return m_label + QLatin1Char(':') + QLatin1String(procedure);
}

void ReportLayout::pageFooterFormat(int page)
{
    common::ignoringErrors([&] {
        FillPageFooter(page, control(QStringLiteral("fldPrintedAt")), control(QStringLiteral("fldPage")),
            control(QStringLiteral("fldVersion")));
    });
}

void ReportLayout::reportEnd()
{
    common::ignoringErrors([&] {
        if (m_rows.State() != 0)
            m_rows.Close();
    });
}

} // namespace ovrptfct
