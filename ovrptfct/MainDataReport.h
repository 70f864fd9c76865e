#pragma once

#include "common/modErrorHandling.h"
#include "ovrptfct/IOVReports.h"

#include <QString>

#include <memory>

namespace ovdblib {
class clsMain;
}

namespace ovrptfct {

class clsRPTFactory;
class FactoryLayout;

// What the two reports of the console's configuration share: they read the main data service,
// not the reports database. CreateReport loads the goods, billing categories, settings strings
// and stations (the stations brought to the configured number); ShowReport lays out what was
// loaded. The sort order and the range play no part.
class MainDataReport : public IOVReports
{
public:
    // moduleLabel: a string literal, the place the reports name.
    MainDataReport(clsRPTFactory &factory, const char *moduleLabel);
    ~MainDataReport() override;

    void ShowReport() override;
    report::BandReport *CurrentReport() override;
    bool CreateReport(int eSort = enuRPT_SortUnspecified, const QDate &from = {}, const QDate &to = {}) override;

protected:
    virtual std::unique_ptr<FactoryLayout> makeLayout() = 0;

    ovdblib::clsMain &data() const { return *m_data; }
    clsRPTFactory &factory() const { return m_factory; }
    // name: a string literal.
    common::Procedure procedure(const char *name) const { return m_module.procedure(name); }

private:
    bool mbGetRecords();

    clsRPTFactory &m_factory;
    common::Module m_module;
    std::unique_ptr<ovdblib::clsMain> m_data;
    bool m_loaded = false;
    std::unique_ptr<FactoryLayout> m_layout;
};

} // namespace ovrptfct
