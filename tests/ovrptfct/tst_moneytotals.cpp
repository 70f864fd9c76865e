// A busy month of 3,000 sessions whose amounts, added up as doubles, drift off the cent
// ("7020.00000000032"): every money figure of the reports is the exact sum, in the preview, in
// the text export and, as a number in the format shown, in the workbook.

#include "tests/ovrptfct/HallFixture.h"
#include "tests/platform/ReadBack.h"

#include "tests/support/TestMain.h"

#include <QTest>

#include <algorithm>
#include <map>

using namespace hallfixture;
using namespace ovrptfct;

namespace {

// 1,000 sessions a day over three days gives the 3,000 sessions behind the "3000 users" footer
// key.
constexpr int kPerDay = 1000;
// Category of session i is kCategories[i % 3].
const char *const kCategories[] = { "Normal", "Student", "Guest" };

// Session i of a day, amounts in cents: PCs 1-7 in turn, a charge of 3.51 with goods of 1.02
// and 1.22, or a charge of 1.17 with goods of 0 and 1.22.
struct Session
{
    int pc;
    QString category;
    // All amounts are in whole cents, so the test's own sums are exact.
    qint64 charge;
    qint64 goods1;
    qint64 goods2;

    // Goods are the sum of the two goods amounts, and total is charge plus goods.
    qint64 goods() const { return goods1 + goods2; }
    qint64 total() const { return charge + goods(); }
};

Session sessionOf(int i)
{
    // Even sessions total 351 + 102 + 122 = 575 cents; odd sessions total 117 + 0 + 122 = 239
    // cents.
    const bool big = i % 2 == 0;
    // The PC is i % 7 + 1, which cycles through PCs 1 to 7.
    return { i % 7 + 1, QLatin1String(kCategories[i % 3]), big ? 351 : 117, big ? 102 : 0, 122 };
}

// The plain text of an amount: no grouping, no trailing zeros ("1007.37", "743.7", "7020").
QString plain(qint64 cents)
{
    // Whole part, then two cent digits when non-zero, then trailing zeros trimmed. For example,
    // 74370 cents gives "743.70", then "743.7". Because the loop runs only while a point is
    // present, 702000 stays "7020".
    QString text = QString::number(cents / 100);
    const qint64 rest = cents % 100;
    if (rest != 0)
        text += QLatin1Char('.') + QString::number(rest).rightJustified(2, QLatin1Char('0'));
    while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

// "#,##0.00"
QString grouped(qint64 cents)
{
    QString whole = QString::number(cents / 100);
    // Commas are inserted from the right every three digits: "1234567" gets one at 4, then one at
    // 1, giving "1,234,567".
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    return whole + QLatin1Char('.') + QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
}

QString amount(qint64 cents)
{
    // Dollar text with two cent digits, for example 351 becomes "$3.51", used for the session
    // records.
    return QStringLiteral("$") + QString::number(cents / 100) + QLatin1Char('.')
        + QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
}

// The three days: 26 and 27 October end with their end totals; 28 October was cut short
// before one was written, so its total is the sum of its sessions.
QList<QStringList> busyDays()
{
    QList<QStringList> days;
    for (int d = 0; d < 3; ++d) {
        // The first record of each day is its date line.
        QStringList records { date(QDateTime(QDate(2005, 10, 26 + d), QTime(8, 0, 0))) };
        qint64 takings = 0;
        for (int i = 0; i < kPerDay; ++i) {
            const Session s = sessionOf(i);
            takings += s.total();
            // The goods are written as two numbers joined by a comma, such as "1.02,1.22" or
            // "0,1.22"; the member is M1 to M5 by i % 5.
            records << text(session(s.pc, "09:00", "10:00", "1:00",
                QString::number(s.goods1 / 100.0) + QLatin1Char(',') + QString::number(s.goods2 / 100.0), s.category,
                amount(s.charge), amount(s.total()), QStringLiteral("M%1").arg(i % 5 + 1)));
        }
        // Only the first two days get an End Total line, so the report has to total the third day
        // from its sessions.
        if (d < 2)
            records << text(QStringLiteral("End Total ") + plain(takings));
        days << records;
    }
    return days;
}

// A figure of a report: in the band of the section whose key field holds the key (the one band
// of the section when there is no key field), the field shows the text. In the exports the
// band's line or row is the one that holds the key; a workbook holds the figure as that number
// in the format shown.
struct Figure
{
    // The band section to search, the field holding the key (empty when the section has one band),
    // the key text, the figure's field, its exact cents and whether it prints grouped.
    QString section;
    QString keyField;
    QString key;
    QString field;
    qint64 cents;
    bool isGrouped;

    // The text expected in the preview and the text export.
    QString shown() const { return isGrouped ? grouped(cents) : plain(cents); }
    // The number format the workbook cell must carry.
    QString format() const { return isGrouped ? QStringLiteral("#,##0.00") : QStringLiteral("General"); }
};

} // namespace

// Registers QList<Figure> so it can serve as a QTest data column.
Q_DECLARE_METATYPE(QList<Figure>)

class TestMoneyTotals : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Hall> hall;

private slots:
    void initTestCase()
    {
        // One Hall serves every data row; it is built once in initTestCase with the three busy
        // days.
        hall = std::make_unique<Hall>(busyDays());
        hall->setGoods({ "Coffee", "Tea" });
    }
    void cleanupTestCase() { hall.reset(); }

    void figuresAreExactSums_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QList<Figure>>("figures");

        // Expected sums are accumulated in integer cents across all three days, so they are exact
        // where double sums drift.
        qint64 charge = 0, goods = 0, paid = 0, goods1 = 0, goods2 = 0;
        // std::map keeps PCs and categories in key order when the figures are built.
        std::map<int, qint64> pcCharge, pcPaid;
        std::map<QString, qint64> categoryCharge, categoryPaid;
        qint64 lastDay = 0;
        for (int d = 0; d < 3; ++d) {
            for (int i = 0; i < kPerDay; ++i) {
                const Session s = sessionOf(i);
                charge += s.charge;
                goods += s.goods();
                paid += s.total();
                goods1 += s.goods1;
                goods2 += s.goods2;
                pcCharge[s.pc] += s.charge;
                pcPaid[s.pc] += s.total();
                categoryCharge[s.category] += s.charge;
                categoryPaid[s.category] += s.total();
                // lastDay collects only the third day, the one without an End Total.
                if (d == 2)
                    lastDay += s.total();
            }
        }
        // A footer, found in the exports by a text of its own.
        const auto footer = [](const QString &key, const QString &field, qint64 cents, bool isGrouped = false) {
            // A footer figure has no key field and matches the GroupFooter1 band. Its key is text
            // printed only in that footer, which lets the export line or row be found.
            return Figure { QStringLiteral("GroupFooter1"), QString(), key, field, cents, isGrouped };
        };
        const auto totals = [&](const QString &key) {
            return QList<Figure> { footer(key, "fldE_TotalCharge", charge), footer(key, "fldE_TotalGoods", goods),
                footer(key, "fldE_TotalPaid", paid) };
        };
        // Both sessions reports check the charge, goods and paid totals in a footer found by "3000
        // users".
        QTest::newRow("customer sessions") << int(enuRPT_UserSessions) << int(enuRPT_ByLogDate) << totals("3000 users");
        QTest::newRow("members sessions") << int(enuRPT_ActiveMembers) << int(enuRPT_ByLogDate) << totals("3000 users");

        const QString summaryFooter = QStringLiteral("Productivity= TotalPaid/TotalHoursSpent");
        QList<Figure> pcs = totals(summaryFooter);
        for (const auto &[pc, cents] : pcCharge) {
            const QString key = QStringLiteral("PC %1").arg(pc);
            // Each PC's goods are derived as paid minus charge.
            pcs << Figure { "Detail", "fldPCNo", key, "fldCharge", cents, false }
                << Figure { "Detail", "fldPCNo", key, "fldTotalGoods", pcPaid[pc] - cents, false }
                << Figure { "Detail", "fldPCNo", key, "fldTotalPaid", pcPaid[pc], false };
        }
        QTest::newRow("PC summary") << int(enuRPT_PCSummary) << int(enuRPT_ByPCNumber) << pcs;

        QList<Figure> categories = totals(summaryFooter);
        for (const auto &[category, cents] : categoryCharge) {
            categories << Figure { "Detail", "fldUserCategory", category, "fldCharge", cents, false }
                       << Figure { "Detail", "fldUserCategory", category, "fldTotalGoods",
                              categoryPaid[category] - cents, false }
                       << Figure { "Detail", "fldUserCategory", category, "fldTotalPaid", categoryPaid[category],
                              false };
        }
        QTest::newRow("customer summary") << int(enuRPT_UserSummary) << int(enuRPT_ByUserCategory) << categories;

        // Income history checks the third day's Detail total and the grouped total money in the
        // footer.
        QTest::newRow("income history") << int(enuRPT_IncomeHistory) << int(enuRPT_ByLogDate)
                                        << QList<Figure> { { "Detail", "fldLogDate", "28/Oct/2005", "fldTotal", lastDay,
                                                               false },
                                               footer("Total Money:", "fldE_TotalPaid", paid, true) };
        // Goods summary prints each goods total grouped, with the "#,##0.00" format in the
        // workbook.
        QTest::newRow("goods summary") << int(enuRPT_GoodsSummary) << int(enuRPT_SortUnspecified)
                                       << QList<Figure> { { "Detail", "fldGoodsName", "Coffee", "fldGoodsTotal", goods1,
                                                              true },
                                              { "Detail", "fldGoodsName", "Tea", "fldGoodsTotal", goods2, true } };
    }
    void figuresAreExactSums()
    {
        QFETCH(int, type);
        QFETCH(int, sort);
        QFETCH(QList<Figure>, figures);
        // The workbook can only be read back through Python with openpyxl, so the row is skipped
        // without it.
        if (readback::python().isEmpty())
            QSKIP("python3-openpyxl is needed to read the workbook back (scripts/deps.sh installs it)");
        QVERIFY(hall->build(type, sort));
        // The viewer list is cleared so that the last shown document is this row's preview.
        hall->viewer.shown.clear();
        hall->current->ShowReport();
        QCOMPARE(hall->viewer.shown.size(), 1);
        const report::Document &preview = hall->viewer.shown.last();

        const QString textFile = hall->env.path(QStringLiteral("report.txt"));
        // The report is saved to a .txt path and then a .xls path. The text file is split into
        // lines at CRLF and into fields at tabs.
        hall->factory->Report_Save(textFile);
        QFile file(textFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QStringList> lines;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")))
            lines << line.split(QLatin1Char('\t'));

        const QString workbook = hall->env.path(QStringLiteral("report.xls"));
        hall->factory->Report_Save(workbook);
        QString error;
        const QList<QList<readback::WorkbookCell>> sheet = readback::workbookCells(workbook, &error);
        QVERIFY2(!sheet.isEmpty(), qPrintable(error));
        QCOMPARE(hall->env.messageBox.calls.size(), 0);

        for (const Figure &figure : figures) {
            const QString what = figure.field + QLatin1Char(' ') + figure.key;
            bool seen = false;
            for (const report::LoggedBand &band : report::bandLog(preview, figure.section)) {
                // With a key field, only bands whose key matches are checked; without one, every
                // band of the section is checked.
                if (!figure.keyField.isEmpty() && band.field(figure.keyField) != figure.key)
                    continue;
                QCOMPARE(band.field(figure.field), figure.shown());
                seen = true;
            }
            QVERIFY2(seen, qPrintable(what));

            seen = false;
            for (const QStringList &fields : lines) {
                // In the text export, every line that contains the key must also contain the shown
                // amount as a separate field.
                if (!fields.contains(figure.key))
                    continue;
                QVERIFY2(fields.contains(figure.shown()), qPrintable(what + QLatin1Char('|') + fields.join('|')));
                seen = true;
            }
            QVERIFY2(seen, qPrintable(what));

            seen = false;
            for (const QList<readback::WorkbookCell> &row : sheet) {
                // In the workbook, only rows with a cell equal to the key are checked; each must
                // hold a numeric cell equal to the amount.
                if (std::none_of(row.cbegin(), row.cend(),
                        [&](const readback::WorkbookCell &c) { return c.value == QJsonValue(figure.key); }))
                    continue;
                const auto cell = std::find_if(row.cbegin(), row.cend(), [&](const readback::WorkbookCell &c) {
                    // The comparison is exact: a total that drifted off the cent, such as
                    // 7020.00000000032, does not equal cents / 100.0 and fails.
                    return c.value.isDouble() && c.value.toDouble() == figure.cents / 100.0;
                });
                QVERIFY2(cell != row.cend(), qPrintable(what));
                // The matching cell must carry "#,##0.00" for grouped figures and "General" for
                // the others.
                QCOMPARE(cell->format, figure.format());
                seen = true;
            }
            QVERIFY2(seen, qPrintable(what));
        }
    }
};

ORVANE_TEST_MAIN(TestMoneyTotals)
#include "tst_moneytotals.moc"
