// Every report of the factory written out as its user would keep it: exported through
// Report_Save to ".xls" (read back with openpyxl) and ".rtf" (read back with unrtf), and printed
// to PDF (read back with pdftotext). With ORVANE_SHOT_DIR set, the PDF and a picture of its
// first page are kept there to be looked at.

#include "tests/ovrptfct/HallFixture.h"
#include "tests/platform/ReadBack.h"

#include "platform/report/PageRenderer.h"

#include <QFile>
#include "tests/support/TestMain.h"

#include <QTest>

using namespace hallfixture;
using namespace ovrptfct;

namespace {

// Builds every report type through a Hall fixture holding three goods and two members, then checks
// that what the user would keep still carries the report's texts. Each row of the first test
// writes the same built report three ways: Report_Save picks spreadsheet or RTF from the file
// ending, and the run layout is printed to PDF. Each file is read back through an outside tool and
// searched with containsAll, which stops at the first missing piece and names it. The second test
// opens the spreadsheet cell by cell to check that figures are stored as numbers with a number
// format while times, PCs, dates and words stay text. In both tests, built must run before
// Report_Save, because the factory saves the report it last handed out.
bool containsAll(const QString &text, const QStringList &expected, QString *missing)
{
    for (const QString &piece : expected) {
        if (!text.contains(piece)) {
            *missing = piece;
            return false;
        }
    }
    return true;
}

} // namespace

class TestReportExports : public QObject
{
    Q_OBJECT

private:
    // Made fresh in init for every test row, so the recorded message boxes and the factory's
    // current report never carry over from an earlier row.
    std::unique_ptr<Hall> hall;

    // The report of that type built (and, for those laid out at showing, shown).
    report::BandReport *built(int type, int sort)
    {
        hall->current = hall->factory->GetReport(type);
        // The null check comes first, so CreateReport is never called on a type the factory
        // refused; either failure gives nullptr, which the callers' QVERIFY turns into a failed
        // row.
        if (!hall->current || !hall->current->CreateReport(sort))
            return nullptr;
        hall->current->ShowReport();
        return hall->current->CurrentReport();
    }

private slots:
    void init()
    {
        // The comma in "Tea, large" is kept so the billing row can check that a text with a comma
        // survives as one cell ("Tea, large ="). Only the second member is given the extra date
        // argument; the valid and expired membership rows expect Mary and Nina respectively.
        hall = std::make_unique<Hall>();
        hall->setGoods({ "Coffee", "Tea, large", "Crisps" });
        hall->addMember(QStringLiteral("M17"), QStringLiteral("Mary"), QStringLiteral("Major"));
        hall->addMember(QStringLiteral("M20"), QStringLiteral("Nina"), QStringLiteral("Night"), "01/02/2026");
    }
    void cleanup() { hall.reset(); }

    void everyReportReadsBack_data()
    {
        // The sort value goes straight to CreateReport, name is the file stem shared by all three
        // exports and the kept pictures, and every text in the list must turn up in each of the
        // three read-backs.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("texts");
        // The sort values match GetSortCaption in the factory tests: 0 Unspecified, 1 PC Number, 2
        // User Category, 8 Log Date, 13 MemberID.
        QTest::newRow("billing options") << int(enuRPT_Billing) << 0 << "billing"
                                         << QStringList { "Billing and Service Options", "Example3", "Use Day time",
                                                "Rate Per Minute", "Additional Services", "Tea, large =" };
        QTest::newRow("guard connections") << int(enuRPT_WardenConfig) << 0 << "guards"
                                           << QStringList { "Warden Configuration", "Network Path", "PC 10",
                                                  "000.000.000.000", "Screen Warden is not used." };
        QTest::newRow("customer sessions") << int(enuRPT_UserSessions) << 8 << "sessions"
                                           << QStringList { "Customers Sessions", "Night", "25:30", "9 users",
                                                  "System Efficiency [TotalPaid/PCCount] =" };
        QTest::newRow("PC summary") << int(enuRPT_PCSummary) << 1 << "pcsummary"
                                    << QStringList { "PC Summary", "Time Spent [hrs.]", "PC 6", "26.50",
                                           "Productivity= TotalPaid/TotalHoursSpent" };
        QTest::newRow("customer summary") << int(enuRPT_UserSummary) << 2 << "customersummary"
                                          << QStringList { "Customers Summary", "Student", "25.50", "Night" };
        QTest::newRow("staff sign-on") << int(enuRPT_Shifts) << 8 << "staff"
                                       << QStringList { "Staff Sign On/Off", "Bob", "22:01:05", "28/Oct/05" };
        QTest::newRow("goods summary") << int(enuRPT_GoodsSummary) << 0 << "goods"
                                       << QStringList { "Goods Summary", "Tea, large", "Crisps", "8.25" };
        QTest::newRow("income history") << int(enuRPT_IncomeHistory) << 8 << "income"
                                        << QStringList { "Income History", "28/Oct/2005", "24.75",
                                               "Total Money:", "39.90", "Productivity [Money/Time]:" };
        QTest::newRow("members sessions")
            << int(enuRPT_ActiveMembers) << 8 << "members"
            << QStringList { "Active Members Sessions", "Mary Major", "Nina Night", "4 users", "28:00" };
        QTest::newRow("valid memberships")
            << int(enuRPT_ValidMembers) << 13 << "valid" << QStringList { "Valid Memberships", "Mary", "MemberID" };
        QTest::newRow("expired memberships")
            << int(enuRPT_ExpiredMembers) << 13 << "expired" << QStringList { "Expired Memberships", "Nina" };
        QTest::newRow("members statement")
            << int(enuRPT_MembersStatement) << 13 << "statement" << QStringList { "Member Statement", "Mary", "Nina" };
    }
    void everyReportReadsBack()
    {
        QFETCH(int, type);
        QFETCH(int, sort);
        QFETCH(QString, name);
        QFETCH(QStringList, texts);
        // If any one tool is missing, the whole row is skipped rather than half checked.
        if (readback::python().isEmpty() || !readback::have(QStringLiteral("unrtf"))
            || !readback::have(QStringLiteral("pdftotext")))
            QSKIP("python3-openpyxl, unrtf and poppler-utils are needed (scripts/deps.sh installs them)");
        report::BandReport *layout = built(type, sort);
        QVERIFY(layout);
        QString missing;

        // Cells within a row and rows themselves are joined with newlines. A piece without a
        // newline can therefore only match inside a single cell and never across two neighbouring
        // ones.
        const QString workbook = hall->env.path(name + QStringLiteral(".xls"));
        hall->factory->Report_Save(workbook);
        QString error;
        QStringList cells;
        for (const QStringList &row : readback::workbookRows(workbook, &error))
            cells << row.join(QLatin1Char('\n'));
        // The error is checked after the loop because workbookRows still returns a list, possibly
        // empty, when it fails.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // On failure, missing holds the first expected text not found, which becomes the message.
        QVERIFY2(containsAll(cells.join(QLatin1Char('\n')), texts, &missing), qPrintable(missing));

        const QString rtf = hall->env.path(name + QStringLiteral(".rtf"));
        // The same Report_Save call writes RTF here only because of the ".rtf" ending.
        hall->factory->Report_Save(rtf);
        QVERIFY2(containsAll(readback::rtfAsText(rtf), texts, &missing), qPrintable(missing));

        const QString pdf = hall->env.path(name + QStringLiteral(".pdf"));
        // The PDF does not go through Report_Save: the layout returned by built is run and
        // rendered by writePdf, so a false return fails the row.
        QVERIFY(report::writePdf(layout->Run(), pdf));
        QVERIFY2(containsAll(readback::pdfAsText(pdf), texts, &missing), qPrintable(missing));
        // Report_Save reports a failed or impossible save in a message box, so zero calls means
        // all three exports went through.
        QCOMPARE(hall->env.messageBox.calls.size(), 0);

        // Kept files are extras: neither the copy nor the pdftoppm result is checked. With
        // -singlefile and pages 1 to 1 at 110 dpi, pdftoppm writes one PNG named after the stem.
        if (qEnvironmentVariableIsSet("ORVANE_SHOT_DIR")) {
            const QString shots = qEnvironmentVariable("ORVANE_SHOT_DIR");
            QFile::copy(pdf, shots + QLatin1Char('/') + name + QStringLiteral(".pdf"));
            readback::run(QStringLiteral("pdftoppm"),
                { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-f"),
                    QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                    shots + QLatin1Char('/') + name });
        }
    }

    // A spreadsheet takes a report's figures as numbers, shown as the report shows them, so it
    // can add them up; times, PCs, dates and words stay texts. A row is found by a text of its
    // own; its cells are given left to right as "t:<text>" or "n:<text shown>|<number format>"
    // (empty cells left out).
    void workbookFiguresAreNumbers_data()
    {
        // The key is matched against whole text cells, so it must be the full text of one cell in
        // the wanted row.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("cells");
        // A worked reading: "n:20|General" is a number 20 with General format, and "t:25:30" is
        // the text 25:30, so an hours figure like that stays text while a charge becomes a number.
        QTest::newRow("a customer's session") << int(enuRPT_UserSessions) << 8 << "Night"
                                              << QStringList { "t:Night", "t:PC 3", "t:09:00", "t:10:30", "t:25:30",
                                                     "n:0|General", "n:20|General", "n:20|General", "t:28/Oct/2005" };
        QTest::newRow("a PC's summary") << int(enuRPT_PCSummary) << 1 << "PC 3"
                                        << QStringList { "t:PC 3", "n:26.50|#,##0.00", "n:0|General", "n:21.9|General",
                                               "n:21.9|General", "n:0.83|#,##0.00" };
        QTest::newRow("the PC summary's totals")
            << int(enuRPT_PCSummary) << 1 << "Productivity= TotalPaid/TotalHoursSpent"
            << QStringList { "n:33.5|General", "n:8.25|General", "n:31.65|General", "n:39.9|General", "n:1.19|#,##0.00",
                   "t:Productivity= TotalPaid/TotalHoursSpent" };
        QTest::newRow("a day's income") << int(enuRPT_IncomeHistory) << 8 << "28/Oct/2005"
                                        << QStringList { "t:28/Oct/2005", "t:Money:", "n:24.75|General",
                                               "t:Time hrs:", "n:26.50|#,##0.00" };
        QTest::newRow("a rate row of a day-time plan")
            << int(enuRPT_Billing) << 0 << "07:00" << QStringList { "t:07:00", "n:10.00|#,##0.00", "t:07:00", "t:n/a" };
    }
    void workbookFiguresAreNumbers()
    {
        QFETCH(int, type);
        QFETCH(int, sort);
        QFETCH(QString, key);
        QFETCH(QStringList, cells);
        if (readback::python().isEmpty())
            QSKIP("python3-openpyxl is needed (scripts/deps.sh installs it)");
        QVERIFY(built(type, sort));
        const QString workbook = hall->env.path(QStringLiteral("figures.xls"));
        hall->factory->Report_Save(workbook);
        QString error;
        const QList<QList<readback::WorkbookCell>> sheet = readback::workbookCells(workbook, &error);
        // An empty sheet fails the row with the read-back error as its message, which also covers
        // a file that could not be opened.
        QVERIFY2(!sheet.isEmpty(), qPrintable(error));

        QStringList found;
        for (const QList<readback::WorkbookCell> &row : sheet) {
            QStringList described;
            for (const readback::WorkbookCell &cell : row) {
                // Only strings and doubles are described; empty or other cells fall out. General
                // numbers print with up to 15 significant digits, so 21.9 gives "21.9". Any other
                // format prints two decimals, so 26.5 under "#,##0.00" gives "26.50".
                if (cell.value.isString())
                    described << QStringLiteral("t:") + cell.value.toString();
                else if (cell.value.isDouble())
                    described << QStringLiteral("n:%1|%2").arg(cell.format == QLatin1String("General")
                            ? QString::number(cell.value.toDouble(), 'g', 15)
                            : QString::number(cell.value.toDouble(), 'f', 2),
                        cell.format);
            }
            // A row is collected whenever any of its cells is exactly the key text, and its cells
            // are joined with single spaces to match the expected list joined the same way.
            if (described.contains(QStringLiteral("t:") + key))
                found << described.join(QLatin1Char(' '));
        }
        // Comparing against a one-item list means exactly one row may hold the key: a key that
        // appears in two rows, or in none, fails.
        QCOMPARE(found, QStringList { cells.join(QLatin1Char(' ')) });
    }
};

ORVANE_TEST_MAIN(TestReportExports)
#include "tst_reportexports.moc"
