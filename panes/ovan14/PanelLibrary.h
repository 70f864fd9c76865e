#pragma once

#include <memory>

namespace ovcalc {
class clsCalcMain;
}

namespace ovan14 {

// What every post-paid panel of one process shares: the charge engine. Setting the engine on
// any panel sets it for all of them. The host creates one of these and hands it to each panel
// it makes (the console's panel and the test bench's share one), so closing one panel leaves
// the others pricing; the engine is let go only when the last panel goes.
class PanelLibrary
{
public:
    PanelLibrary();
    ~PanelLibrary();
    PanelLibrary(const PanelLibrary &) = delete;
    PanelLibrary &operator=(const PanelLibrary &) = delete;

    const std::shared_ptr<ovcalc::clsCalcMain> &engine() const { return m_engine; }
    void setEngine(std::shared_ptr<ovcalc::clsCalcMain> engine);

    // The panels that use it now.
    int panels() const { return m_panels; }
    void attach();
    void detach();

private:
    std::shared_ptr<ovcalc::clsCalcMain> m_engine;
    int m_panels = 0;
};

} // namespace ovan14
