#pragma once

#include "ovdblib/clsOVRegPrint.h"
#include "ovprint/FlexPrintEngine.h"
#include "platform/AppPaths.h"
#include "platform/grid/FlexGridModel.h"
#include "tests/support/TestEnvironment.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// A fresh world with the console's print settings loaded from a temporary store, and a worked
// session as the console hands it to the bill printer: two goods, one of them above 1000, and a
// discounted rate plan.
struct BillFixture
{
    static QString app() { return QStringLiteral("Quenlaris\\Orvane\\P"); }

    static QString bill()
    {
        return QStringLiteral("PC 3, 14:05,15:35,1:30|Coffee:\u00a31.20,Cake:\u00a31234.50|Standard %10:\u00a32.70, "
                              "\u00a31238.40");
    }

    // What the text bill of bill() shows, line by line, at 10:00:00 on 14/12/2026 (the fake
    // clock) with receipt number A-42.
    static QStringList billLines()
    {
        return {
            QStringLiteral("Date:14/12/2026 10:00:00"),
            QStringLiteral("PC 3"),
            QStringLiteral("Receipt No: A-42"),
            QStringLiteral("Start time: 14:05"),
            QStringLiteral("End time:15:35"),
            QStringLiteral("Total time:1:30"),
            QStringLiteral("--------------"),
            QStringLiteral("Coffee:\u00a31.20"),
            QStringLiteral("Cake:\u00a31234.50"),
            QStringLiteral("--------------"),
            QStringLiteral("Standard %10:\u00a32.70"),
            QStringLiteral("______________"),
            QStringLiteral("Total: \u00a31238.40"),
        };
    }

    // The cell map of a template as the receipt set-up saves it: map row -> template cell.
    static void saveCellMap(const QString &templateName, const std::map<int, QString> &cells)
    {
        platform::FlexGridModel grid;
        ovprint::FlexPrintEngine::SetUpMapGrid(grid);
        for (const auto &[row, cell] : cells)
            grid.setTextMatrix(row, ovprint::FlexPrintEngine::colCell, cell);
        grid.SaveGrid(platform::joinPath(platform::dllFolder(), ovprint::FlexPrintEngine::MapFileName(templateName)),
            platform::flexFileCommaText);
    }

    BillFixture()
    {
        settings->GetPrintSettings(app());
        settings->setReceiptNo(41);
        settings->setReceiptPrefix(QStringLiteral("A-"));
        settings->SavePrintSettings(app());
    }

    // The settings as a restarted console would read them.
    std::shared_ptr<ovdblib::clsOVRegPrint> reloaded() const
    {
        auto fresh = std::make_shared<ovdblib::clsOVRegPrint>();
        fresh->GetPrintSettings(app());
        return fresh;
    }

    testsupport::TestEnvironment env;
    std::shared_ptr<ovdblib::clsOVRegPrint> settings = std::make_shared<ovdblib::clsOVRegPrint>();
};
