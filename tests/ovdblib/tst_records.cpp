/*
 * Tests two record classes: a goods line's charge and the write rules of a PC record. The goods
 * test sets a stored quantity and then asks for a charge with a different count. The PC test is
 * table-driven: each row names a member, the text written to it and the text expected back. The
 * slot picks the matching setter and getter pair for that member.
 */
#include "ovdblib/clsIPCItem.h"
#include "ovdblib/clsPOSItem.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace ovdblib;

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void goodsLineChargesTheGivenQuantity()
    {
        // SetValues takes 1.5 as the price and "Cola" as the name; the third argument is not read
        // back in this test.
        clsPOSItem item;
        item.SetValues(1.5, QStringLiteral("Cola"), 3);
        // The quantity of 7 is set only to show that Calculate ignores it.
        item.setQty(7);
        // The charge uses the count passed in, not the stored quantity: 1.5 × 3 = 4.5, not 1.5 × 7
        // = 10.5.
        QCOMPARE(item.Calculate(3), 4.5);
    }

    void pcRecordWriteRules_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("stored");
        // Blank or empty addresses store as the all-zero dotted address, while a real address
        // keeps its surrounding blanks.
        QTest::newRow("blank address") << "IPAddress"
                                       << "   "
                                       << "000.000.000.000";
        QTest::newRow("empty address") << "IPAddress"
                                       << ""
                                       << "000.000.000.000";
        QTest::newRow("address kept untrimmed") << "IPAddress"
                                                << " 10.0.0.1 "
                                                << " 10.0.0.1 ";
        // Empty or blank network paths store as the drive root.
        QTest::newRow("empty net path") << "NetPath"
                                        << ""
                                        << "C:\\";
        QTest::newRow("blank net path") << "NetPath"
                                        << "  "
                                        << "C:\\";
        // Only a fully empty bookmark becomes a single space; blanks are kept as written.
        QTest::newRow("empty bookmark") << "Bookmark"
                                        << ""
                                        << " ";
        QTest::newRow("blank bookmark kept") << "Bookmark"
                                             << "   "
                                             << "   ";
        QTest::newRow("identifier unchanged") << "PCID"
                                              << "PC 3"
                                              << "PC 3";
    }

    void pcRecordWriteRules()
    {
        QFETCH(QString, member);
        QFETCH(QString, written);
        QFETCH(QString, stored);
        clsPCItem pc;
        // Writes and reads go through the clsIPCItem reference, so the rules are checked as a
        // caller holding that interface sees them.
        clsIPCItem &item = pc;
        // The member column selects the setter and getter pair; any name not matched falls through
        // to PCID.
        if (member == QLatin1String("IPAddress")) {
            item.setIPAddress(written);
            QCOMPARE(item.IPAddress(), stored);
        } else if (member == QLatin1String("NetPath")) {
            item.setNetPath(written);
            QCOMPARE(item.NetPath(), stored);
        } else if (member == QLatin1String("Bookmark")) {
            item.setBookmark(written);
            QCOMPARE(item.Bookmark(), stored);
        } else {
            item.setPCID(written);
            QCOMPARE(item.PCID(), stored);
        }
    }
};

ORVANE_TEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
