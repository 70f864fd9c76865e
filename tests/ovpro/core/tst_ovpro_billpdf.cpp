#include "common/ovComFuncs.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOW_Member.h"
#include "ovpro/core/modOV_CodeShare.h"

#include "ovdblib/clsOVRegPrint.h"
#include "ovprint/widgets/QtPrintServices.h"
#include "platform/vbrt/Convert.h"

#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QTest>

using consoletest::Console;
using testsupport::pdfLines;

namespace {

// The station panel's log string of a finished session: station, times, the goods pane's
// amounts (blank where nothing was sold) and the rate plan with its charge and the total.
QString panelLogString(const ovpro::clsOW_Member &station, const QString &plan, double timeCharge, const QString &sign)
{
    QStringList amounts;
    double goods = 0;
    for (const auto &item : *station.POSs()) {
        const double amount = item->Calculate(item->Qty());
        amounts << (item->Qty() < 1 ? QString() : vbrt::CStr(amount));
        goods += item->Qty() < 1 ? 0 : amount;
    }
    return QStringLiteral("PC %1, %2,%3,%4|")
               .arg(station.PCIndex())
               .arg(station.StartTime(), station.EndTime(), station.TotalTime())
        + amounts.join(QLatin1Char(',')) + QLatin1Char('|') + plan + QLatin1Char(':') + sign + vbrt::CStr(timeCharge)
        + QStringLiteral(", ") + sign + vbrt::CStr(timeCharge + goods);
}

} // namespace

class TestBillPdf : public QObject
{
    Q_OBJECT

private slots:
    // A session worked on station 3, from the hall's own goods and rate plan, printed on the
    // program's printer: no printer is set up here, so the bill is a PDF in the bills folder.
    void workedSessionPrintsToPdf()
    {
        Console hall;
        hall.exec(QStringLiteral("DELETE FROM Goods"));
        hall.exec(QStringLiteral("INSERT INTO Goods (Goods_ID,Goods_Caption,Goods_Rate) VALUES(?,?,?)"),
            { 1, QStringLiteral("Coffee"), 1.2 });
        hall.exec(QStringLiteral("INSERT INTO Goods (Goods_ID,Goods_Caption,Goods_Rate) VALUES(?,?,?)"),
            { 2, QStringLiteral("Sandwich"), 3.45 });
        hall.exec(QStringLiteral("INSERT INTO Goods (Goods_ID,Goods_Caption,Goods_Rate) VALUES(?,?,?)"),
            { 3, QStringLiteral("Console hire"), 617.25 });
        hall.exec(QStringLiteral("DELETE FROM CalcNames"));
        // 1.80 an hour by the minute.
        hall.exec(QStringLiteral("INSERT INTO CalcNames (CalcName, CalcData) VALUES (?, ?)"),
            { QStringLiteral("Standard"), QStringLiteral("0,1=1I60I1.8I1I60I0.03I60") });
        const QString bills = hall.env.path(QStringLiteral("bills"));
        hall.setup.createPrintServices = [bills] { return ovprint::makeQtPrintServices(bills); };

        auto &root = hall.root();
        const auto settings = root.OV_RegSettings()->OVRegItem();
        settings->setUsePrint(true);
        settings->setAskBeforePrint(true);
        // The printer chosen once is no longer installed: the bill goes to the current printer.
        settings->OVPrint()->setDefaultPrinter(QStringLiteral("Counter printer"));
        settings->OVPrint()->setReceiptPrefix(QStringLiteral("R"));
        settings->OVPrint()->setReceiptNo(99);
        const QString sign = root.OV_Options()->Strings()->Sign();

        ovpro::clsOW_Member station;
        station.setPCIndex(3);
        station.BuildPOSCollection(root.OV_Options()->OVDBLib()->ValuesCollection());
        station.SetGoodsQty(QStringLiteral("2,0,2"));
        station.setStartTime(QStringLiteral("14:05"));
        station.setEndTime(QStringLiteral("15:35"));
        station.setTotalTime(QStringLiteral("1:30"));
        const double timeCharge = root.OVCalculation()->DeriveSpanCharge(
            QStringLiteral("Standard"), station.StartTime(), common::GetMinutesFromTime(station.TotalTime()));
        QCOMPARE(timeCharge, 2.7);
        const QString logString = panelLogString(station, QStringLiteral("Standard"), timeCharge, sign);
        QCOMPARE(logString, QStringLiteral("PC 3, 14:05,15:35,1:30|2.4,,1234.5|Standard:\u00a32.7, \u00a31239.6"));

        hall.env.messageBox.expect(platform::vb::ResultYes);
        ovpro::DoPrint(root, logString);

        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QCOMPARE(hall.env.messageBox.last().text, QStringLiteral("Do you want to print a bill?"));
        const QStringList printed = QDir(bills).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
        QCOMPARE(printed.size(), 1);
        const QString pdf = QDir(bills).filePath(printed.first());
        if (const QString keep = qEnvironmentVariable("OVPRO_BILL_PDF"); !keep.isEmpty()) {
            QFile::remove(keep);
            QFile::copy(pdf, keep);
        }
        QCOMPARE(pdfLines(pdf),
            (QStringList { "Date:14/12/2026 10:00:00", "PC 3", "Receipt No: R100", "Start time: 14:05",
                "End time:15:35", "Total time:1:30", "--------------", "Coffee:\u00a32.40",
                "Console hire:\u00a31234.50", "--------------", "Standard:\u00a32.7", "______________",
                "Total: \u00a31239.6" }));
        // The counter went on and was saved with the console's print settings.
        QCOMPARE(settings->OVPrint()->ReceiptNo(), 100);
        ovdblib::clsOVRegPrint stored;
        stored.GetPrintSettings(settings->OVPrint()->Registry_Path());
        QCOMPARE(stored.ReceiptNo(), 100);
    }
};

ORVANE_TEST_MAIN(TestBillPdf)
#include "tst_ovpro_billpdf.moc"
