// When the program's bill printer starts LibreOffice Calc: asking whether it is installed starts
// nothing, the template set-up and the first template bill start it. LibreOffice here is a
// stand-in on the program path whose programs only note that they were started, so the moment
// of each start shows without a real Calc (tst_calcbill prints through the real one).
#include "BillFixture.h"
#include "tests/support/ProgramPath.h"
#include "tests/support/widgets/ModalDriver.h"
#include "tests/support/TestMain.h"

#include "ovprint/CalcSpreadsheetApp.h"
#include "ovprint/clsPrintMain.h"
#include "ovprint/widgets/QtPrintServices.h"
#include "ovprint/widgets/frmFlexPrint.h"
#include "platform/AppPaths.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace ovprint;

namespace {

// An installed LibreOffice as the bill printer finds it: "soffice" on the path, "soffice.bin"
// and LibreOffice's own "python" beside it, and, when asked for, the UNO module. Each program
// started appends its name to the cue file and ends.
class StandInOffice
{
public:
    explicit StandInOffice(bool unoModule)
        : m_path({ QStringLiteral("soffice"), QStringLiteral("soffice.bin"), QStringLiteral("python") })
    {
        for (const QString &program : { QStringLiteral("soffice.bin"), QStringLiteral("python") }) {
            QFile script(m_path.path(program));
            if (script.open(QIODevice::WriteOnly | QIODevice::Truncate))
                script.write("#!/bin/sh\necho \"${0##*/}\" >> '" + QFile::encodeName(cue()) + "'\n");
        }
        if (unoModule) {
            m_path.addPlainFile(QStringLiteral("pyuno.so"));
            m_path.addPlainFile(QStringLiteral("uno.py"));
        }
    }

    QString cue() const { return m_path.path(QStringLiteral("started.txt")); }
    QStringList started() const
    {
        QFile file(cue());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    testsupport::ProgramPath m_path;
};

enum class Use { Nothing, PageSetup, Bill };

} // namespace
Q_DECLARE_METATYPE(Use)

class TestCalcStart : public QObject
{
    Q_OBJECT

private slots:
    // The program and its UNO module present is what "installed" means; finding that out starts
    // no program. The application is started by the first use that needs it.
    void calcStartsWithItsFirstUse_data()
    {
        QTest::addColumn<bool>("unoModule");
        QTest::addColumn<Use>("use");
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed, nothing done yet") << true << Use::Nothing << true;
        QTest::newRow("installed, template set-up opened") << true << Use::PageSetup << true;
        QTest::newRow("installed, first template bill") << true << Use::Bill << true;
        QTest::newRow("without its UNO module") << false << Use::Nothing << false;
    }

    void calcStartsWithItsFirstUse()
    {
        QFETCH(bool, unoModule);
        QFETCH(Use, use);
        QFETCH(bool, installed);
        BillFixture f;
        const StandInOffice office(unoModule);
        const QString workbook = platform::joinPath(platform::dllFolder(), QStringLiteral("Bill.xlsx"));
        QFile book(workbook);
        QVERIFY(book.open(QIODevice::WriteOnly));
        book.close();
        BillFixture::saveCellMap(QStringLiteral("Bill.xlsx"), { { 14, QStringLiteral("B2") } });
        f.settings->setTemplate(QStringLiteral("Bill.xlsx"));
        f.settings->setDontUseExcel(false);
        f.settings->setDefaultPrinter(QStringLiteral("Counter printer"));

        clsPrintMain main(makeQtPrintServices(f.env.path(QStringLiteral("bills"))));
        main.setPrintSettings(f.settings);

        QCOMPARE(office.started(), QStringList());
        QCOMPARE(main.IsExcelInstalled(), installed);
        QCOMPARE(CalcApplication::shared()->applicationPid(), 0);

        if (use == Use::PageSetup) {
            auto answer = testsupport::whenModalShows<frmFlexPrint>(
                [](frmFlexPrint *d) { d->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click(); });
            QVERIFY(!main.ShowPageSetup());
        } else if (use == Use::Bill) {
            QVERIFY(main.PrintData(BillFixture::bill()));
        }
        // The stand-in ends at once, so the start fails; the set-up does not mind, the bill reports it.
        QCOMPARE(office.started(), use == Use::Nothing ? QStringList() : QStringList { QStringLiteral("python") });
        QCOMPARE(f.env.messageBox.calls.size(), use == Use::Bill ? 1 : 0);
    }
};

ORVANE_TEST_MAIN(TestCalcStart)
#include "tst_calcstart.moc"
