#include "ovrptfct/ReportClass.h"

#include "common/modErrorHandling.h"
#include "ovlogimp/clsConnection.h"
#include "ovrptfct/ReportLayout.h"
#include "ovrptfct/clsRPTFactory.h"
#include "ovrptfct/modRPTFunc.h"
#include "platform/Services.h"
#include "platform/db/Connection.h"
#include "platform/report/IReportViewer.h"

namespace ovrptfct {

ReportClass::ReportClass(clsRPTFactory &factory, QString moduleLabel)
    : m_factory(factory)
    , m_label(std::move(moduleLabel))
{ }

ReportClass::~ReportClass() = default;

QString ReportClass::place(const char *procedure) const
{
    return m_label + QLatin1Char(':') + QLatin1String(procedure);
}

bool ReportClass::CreateReport(int eSort, const QDate &from, const QDate &to)
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("IOVReports_CreateReport"));
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        m_sort = eSort;
        m_from = from;
        m_to = to;
        m_connected = m_factory.RPTConnection() && m_factory.RPTConnection()->IsConnected();
        proc.step("02");
        if (!m_connected) {
            platform::MsgBox(QStringLiteral("Cannot connect to the Orvane Report database"), platform::vb::Critical,
                QStringLiteral("OVRptFct"));
            return;
        }
        result = mbGetRecords();
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

QString ReportClass::sqlText(QVariantList *params) const
{
    // The range is bound, never written into the text.
    QString where = QStringLiteral(" Where 1=1 ");
    if (m_from.isValid()) {
        where += QStringLiteral(" AND ") + dateColumn() + QStringLiteral(" >= ?");
        params->append(m_from);
    }
    if (m_to.isValid()) {
        where += QStringLiteral(" AND ") + dateColumn() + QStringLiteral(" <= ?");
        params->append(m_to);
    }
    return selectFrom() + where + groupBy() + orderBy(m_sort);
}

bool ReportClass::mbGetRecords()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("mbGetRecords"));
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        m_layout.reset();
        QVariantList params;
        const QString sql = sqlText(&params);
        proc.step("02");
        db::Recordset rows = m_factory.RPTConnection()->DBConnection()->query(sql, params, db::adOpenDynamic);
        proc.step("03");
        if (rows.Bof() && rows.Eof()) {
            platform::MsgBox(QStringLiteral("No records found."), platform::vb::Information,
                common::errorTitle(common::Deliverable::OVRptFct));
            rows.Close();
            result = true;
            return;
        }
        proc.step("04");
        m_layout = makeLayout(std::move(rows));
        // The header names the sort from the start, so an export made without a preview shows
        // it too.
        m_layout->setRPTSort(GetSortCaption(m_sort));
        result = true;
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

void ReportClass::ShowReport()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("IOVReports_ShowReport"));
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        if (!m_connected || !m_layout)
            return;
        if (!m_layout->hasRun())
            m_layout->setRPTSort(GetSortCaption(m_sort));
        proc.step("02");
        const report::Document &document = m_layout->Run();
        if (report::IReportViewer *viewer = m_factory.viewer())
            viewer->showReport(document, false);
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

report::BandReport *ReportClass::CurrentReport()
{
    platform::pointer().setScreen(platform::PointerHourglass);
    report::BandReport *layout = m_layout.get();
    platform::pointer().setScreen(platform::PointerDefault);
    return layout;
}

} // namespace ovrptfct
