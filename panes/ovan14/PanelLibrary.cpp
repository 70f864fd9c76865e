/*
 * Counts the panels that share one charge engine and releases the engine once the count falls back
 * to zero.
 */
#include "panes/ovan14/PanelLibrary.h"

#include "ovcalc/clsCalcMain.h"

#include <utility>

namespace ovan14 {

PanelLibrary::PanelLibrary() = default;
PanelLibrary::~PanelLibrary() = default;

void PanelLibrary::setEngine(std::shared_ptr<ovcalc::clsCalcMain> engine)
{
    m_engine = std::move(engine);
}

void PanelLibrary::attach()
{
    ++m_panels;
}

void PanelLibrary::detach()
{
    // An extra detach never takes the count below zero.
    if (m_panels > 0)
        --m_panels;
    if (m_panels == 0)
        m_engine.reset();
}

} // namespace ovan14
