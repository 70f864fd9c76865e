/*
 * Builds the reports of the console's configuration from the main data service. CreateReport
 * ignores the sort and the range, replaces the data object and loads it through mbGetRecords.
 * ShowReport makes a new layout from that data with the subclass's makeLayout and hands the
 * document to the factory's viewer. The layout exists only after ShowReport, so CurrentReport
 * returns null between CreateReport and the first ShowReport.
 */
#include "ovrptfct/MainDataReport.h"

#include "common/modErrorHandling.h"
#include "ovdblib/clsMain.h"
#include "ovrptfct/ReportLayout.h"
#include "ovrptfct/clsRPTFactory.h"
#include "platform/Services.h"
#include "platform/report/IReportViewer.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

namespace ovrptfct {

MainDataReport::MainDataReport(clsRPTFactory &factory, const char *moduleLabel)
    : m_factory(factory)
    , m_module(common::Deliverable::OVRptFct, moduleLabel)
{ }

MainDataReport::~MainDataReport() = default;

bool MainDataReport::CreateReport(int, const QDate &, const QDate &)
{
    common::Procedure proc = procedure("IOVReports_CreateReport");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        // Cleared first, together with the old layout, so a failed load leaves ShowReport doing
        // nothing and CurrentReport returning null.
        m_loaded = false;
        m_layout.reset();
        m_data = std::make_unique<ovdblib::clsMain>();
        proc.step("02");
        m_loaded = mbGetRecords();
        if (!m_loaded)
            platform::MsgBox(QStringLiteral("Cannot connect to the Orvane System database"), platform::vb::Critical,
                QStringLiteral("OVRptFct"));
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return m_loaded;
}

bool MainDataReport::mbGetRecords()
{
    common::Procedure proc = procedure("mbGetRecords");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // The three collections load in this order, and the first one that fails ends the step
        // with false; the settings strings must be loaded before item 9 is read below.
        if (!m_data->Get_ValuesCollection())
            return;
        proc.step("02");
        if (!m_data->Get_UsersCollection())
            return;
        proc.step("03");
        if (!m_data->Get_StringDataCollection())
            return;
        proc.step("04");
        // A stored count that is no whole number is reported, not rounded: "2.5" would have
        // dropped the records of every station above 2.
        const QString stored = m_data->StringDataCollection()->item(9)->StringDesc();
        const std::optional<int16_t> stations = ovdblib::clsMain::StationCount(stored);
        if (!stations)
            vbrt::raise(vbrt::errnum::InvalidProcedureCall,
                QStringLiteral("The number of PCs stored (\"%1\") is not a whole number from %2 to %3: no PC record "
                               "was changed.")
                    .arg(stored)
                    .arg(ovdblib::clsMain::MinStations)
                    .arg(ovdblib::clsMain::MaxStations));
        // Set only once the stored count was accepted, and before Get_PCItems, whose result is the
        // result of the whole step.
        m_data->setArrMax(*stations);
        proc.step("05");
        result = m_data->Get_PCItems();
    });
    return result;
}

void MainDataReport::ShowReport()
{
    common::Procedure proc = procedure("IOVReports_ShowReport");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        if (!m_loaded)
            return;
        // A fresh layout is made on every call and replaces the one from the previous call.
        m_layout = makeLayout();
        proc.step("02");
        const report::Document &document = m_layout->Run();
        // false opens the preview without waiting; with no viewer the layout is still run and kept
        // for CurrentReport.
        if (report::IReportViewer *viewer = m_factory.viewer())
            viewer->showReport(document, false);
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

report::BandReport *MainDataReport::CurrentReport()
{
    platform::pointer().setScreen(platform::PointerHourglass);
    report::BandReport *layout = m_layout.get();
    platform::pointer().setScreen(platform::PointerDefault);
    return layout;
}

} // namespace ovrptfct
