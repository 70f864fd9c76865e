#pragma once

#include "ovcalc/clsCalcMain.h"
#include "ovpro/config/frmOV_RatesForm.h"
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QStringList>

#include <memory>

// The rate-plan editor over a charge engine of its own, with a window that records what the
// editor asks of it. Three plans, one per rate model:
//  - "Std" (simple): 1.00 flat up to 30 minutes, 1.80 by the minute up to 60, 3.00 flat up to
//    120; minimum 0.50;
//  - "Day" (day time): by the minute 2.00 over 00:00-08:00 and 3.00 over 08:00-18:00, 4.00 flat
//    over 18:00-24:00; no minimum;
//  - "Link" (linked time slices): 0.50 flat up to 15 minutes, then 0.90 and 1.50 by the minute
//    up to 30 and 60; minimum 0.50.
namespace ratestest {

using ovpro::config::frmOV_RatesForm;

inline const QString kStd
    = QStringLiteral("Std,0,0.5=1I30I1I0I30I0.0333I30@2I60I1.8I1I60I0.03I60@3I120I3I0I120I0.025I120");
inline const QString kDay
    = QStringLiteral("Day,1,0=1I480I2I1I480I0.0042I480@2I1080I3I1I600I0.005I1080@3I1440I4I0I360I0.0111I1440");
inline const QString kLink
    = QStringLiteral("Link,2,0.5=1I15I0.5I0I15I0I15@2I30I0.9I1I30I0.03I30@3I60I1.5I1I60I0.025I60");

class Editor
{
public:
    // The engine holds the plan of the line (and the other plans given); the editor is opened
    // on the plan of the line.
    explicit Editor(const QString &line, const QStringList &others = {})
    {
        engine->CreateCalcElement(QString());
        engine->CreateCalcElement(line);
        for (const QString &other : others)
            engine->CreateCalcElement(other);
        plan = engine->GetCalcName(line.section(QLatin1Char(','), 0, 0));
        // A plan read without rows (a new category) is reported as it is read; only what the
        // editor shows counts.
        env.messageBox.calls.clear();
        open();
    }

    // A new editor on the plan the engine holds now under the same name.
    void open()
    {
        form = std::make_unique<frmOV_RatesForm>([this](frmOV_RatesForm &) {
            auto made = std::make_unique<optionstest::ScriptedView>(calls);
            made->script = [this] {
                if (script)
                    script(*form);
            };
            return made;
        });
        opened = form->Initialise(engine->GetCalcName(plan->Name()), engine);
    }

    platform::FlexGridModel &grid() { return form->fgChargeMatrix.grid(); }

    // The grid's rows, each as "number|end|charge|by minute (x or -)|time slice|rate|end in
    // minutes".
    QStringList rows()
    {
        QStringList out;
        for (int r = grid().FixedRows(); r < grid().Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid().Cols(); ++c) {
                if (c == frmOV_RatesForm::ColByMinute)
                    cells << (grid().Cell(platform::flexcpChecked, r, c).toInt() == platform::flexChecked
                            ? QStringLiteral("x")
                            : QStringLiteral("-"));
                else
                    cells << grid().TextMatrix(r, c);
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    QStringList column(int col) { return optionstest::columnTexts(grid(), col); }

    // The operator typing into a cell of a row, the cell current as it is while typed in.
    bool type(int row, int col, const QString &text)
    {
        grid().setRow(row);
        grid().setCol(col);
        return optionstest::editCell(grid(), row, col, text);
    }
    // Add, then the new row's end.
    bool addBand(const QString &end)
    {
        form->cmdAddRow.click();
        return type(grid().Rows() - 1, frmOV_RatesForm::ColEnd, end);
    }

    bool hidden() const { return calls.contains(QStringLiteral("hide")); }

    testsupport::TestEnvironment env;
    std::shared_ptr<ovcalc::clsCalcMain> engine = std::make_shared<ovcalc::clsCalcMain>();
    ovcalc::CalcNamePtr plan;
    QStringList calls;
    // Runs while the editor is shown.
    std::function<void(frmOV_RatesForm &)> script;
    std::unique_ptr<frmOV_RatesForm> form;
    bool opened = false;
};

} // namespace ratestest
