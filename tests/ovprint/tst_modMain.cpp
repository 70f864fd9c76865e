/*
 * Tests the free functions of modMain that take a bill string apart and format it. A bill has
 * three sections separated by '|': times, goods and user charges, each a comma list. GetTimeArray,
 * GetGoodsArray and GetUserArray pick out those sections, and GetAllignedString joins a list back
 * together. CetTwoFileds and mRemoveDescription split one entry at a separator, and
 * GetNextReceiptNo advances the receipt counter kept in the settings. A missing section is
 * reported through the environment's message box fake. The receipt tests check the counter both in
 * memory and after the settings are reloaded.
 */
#include "BillFixture.h"

#include "ovprint/modMain.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <limits>

using namespace ovprint;

class TestModMain : public QObject
{
    Q_OBJECT

private slots:
    void splitsTheThreeSections()
    {
        testsupport::TestEnvironment env;
        const QString data = BillFixture::bill();
        // Entries are not trimmed here: the time section keeps the leading space of " 14:05".
        QCOMPARE(GetTimeArray(data),
            QStringList(
                { QStringLiteral("PC 3"), QStringLiteral(" 14:05"), QStringLiteral("15:35"), QStringLiteral("1:30") }));
        // An amount of 1000 or more, written without grouping, stays one goods entry.
        QCOMPARE(GetGoodsArray(data, false),
            QStringList({ QStringLiteral("Coffee:\u00a31.20"), QStringLiteral("Cake:\u00a31234.50") }));
        // With true, only the amount after each goods entry's colon is kept.
        QCOMPARE(
            GetGoodsArray(data, true), QStringList({ QStringLiteral("\u00a31.20"), QStringLiteral("\u00a31234.50") }));
        QCOMPARE(GetUserArray(data),
            QStringList({ QStringLiteral("Standard %10:\u00a32.70"), QStringLiteral(" \u00a31238.40") }));
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void emptyGoodsSectionGivesAnEmptyList()
    {
        testsupport::TestEnvironment env;
        // An empty middle section between two bars gives an empty list, not a list holding one
        // empty entry, and joining it gives an empty string.
        const QString data = QStringLiteral("PC 1,10:00,11:00,1:00||Standard:\u00a32.00, \u00a32.00");
        QVERIFY(GetGoodsArray(data, false).isEmpty());
        QCOMPARE(GetAllignedString(GetGoodsArray(data, false), 2, true), QString());
        QCOMPARE(GetUserArray(data).size(), 2);
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void missingSectionIsReported_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("place");
        // section chooses the function to call: 0 GetTimeArray, 1 GetGoodsArray, 2 GetUserArray.
        // place is the routine name that the error text must contain.
        QTest::newRow("no third section")
            << QStringLiteral("PC 1,a,b,c|x:1") << 2 << QStringLiteral("modMain:GetUserArray");
        QTest::newRow("no second section")
            << QStringLiteral("PC 1,a,b,c") << 1 << QStringLiteral("modMain:GetGoodsArray");
        // With empty data, even the first section is missing.
        QTest::newRow("empty data") << QString() << 0 << QStringLiteral("modMain:GetTimeArray");
    }

    void missingSectionIsReported()
    {
        QFETCH(QString, data);
        QFETCH(int, section);
        QFETCH(QString, place);
        testsupport::TestEnvironment env;
        // Each call returns an empty list and shows exactly one critical message. Its text starts
        // with the error number 9 and a CRLF and also names the routine.
        const QStringList list = section == 0 ? GetTimeArray(data)
            : section == 1                    ? GetGoodsArray(data, true)
                                              : GetUserArray(data);
        QVERIFY(list.isEmpty());
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(env.messageBox.last().title, QStringLiteral("OVPrint"));
        QCOMPARE(env.messageBox.last().icon(), platform::vb::Critical);
        QVERIFY2(
            env.messageBox.last().text.startsWith(QStringLiteral("9\r\n")), qPrintable(env.messageBox.last().text));
        QVERIFY(env.messageBox.last().text.contains(place));
    }

    void joinsLists_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("newLine");
        QTest::addColumn<QString>("joined");
        // Elements are trimmed. An empty or blank element is dropped in mode 2 but kept as an
        // empty field in mode 1, and newLine picks \n instead of a comma as the joiner.
        const QStringList goods { QString(), QStringLiteral(" Tea:1.00 "), QStringLiteral("  "),
            QStringLiteral("Cake:2.50") };
        QTest::newRow("mode 2, line feeds: empty elements skipped")
            << goods << 2 << true << QStringLiteral("Tea:1.00\nCake:2.50");
        QTest::newRow("mode 1, commas: empty elements kept, blanks removed")
            << goods << 1 << false << QStringLiteral(",Tea:1.00,,Cake:2.50");
        QTest::newRow("mode 1, line feeds") << goods << 1 << true << QStringLiteral("\nTea:1.00\n\nCake:2.50");
        const QStringList empties { QString(), QStringLiteral(" "), QString() };
        QTest::newRow("all empty, mode 2") << empties << 2 << false << QString();
        // Three empty elements in mode 1 give just the two separators, ",,".
        QTest::newRow("all empty, mode 1") << empties << 1 << false << QStringLiteral(",,");
        QTest::newRow("empty list") << QStringList() << 1 << true << QString();
        // Any mode other than 1 or 2 gives an empty string, whatever the list holds.
        QTest::newRow("unknown mode") << goods << 3 << true << QString();
    }

    void joinsLists()
    {
        QFETCH(QStringList, list);
        QFETCH(int, mode);
        QFETCH(bool, newLine);
        QFETCH(QString, joined);
        QCOMPARE(GetAllignedString(list, mode, newLine), joined);
    }

    void splitsTwoFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // The split happens at the first occurrence of the separator, and both halves are trimmed.
        QTest::newRow("category and charge") << QStringLiteral(" Standard %10 : \u00a32.70 ") << QStringLiteral(":")
                                             << QStringLiteral("Standard %10") << QStringLiteral("\u00a32.70");
        QTest::newRow("first separator only")
            << QStringLiteral("a:b:c") << QStringLiteral(":") << QStringLiteral("a") << QStringLiteral("b:c");
        // The search ignores case, so the separator x matches the X in the text.
        QTest::newRow("letters of either case match")
            << QStringLiteral("leftXright") << QStringLiteral("x") << QStringLiteral("left") << QStringLiteral("right");
        // Only one character is skipped after the match, so with "::" the second colon stays at
        // the front of the second field.
        QTest::newRow("only the separator's first character is skipped")
            << QStringLiteral("one::two") << QStringLiteral("::") << QStringLiteral("one") << QStringLiteral(":two");
        // When the separator is absent nothing is written, so both out parameters keep whatever
        // the caller put in them.
        QTest::newRow("not found: both keep their values")
            << QStringLiteral("Standard") << QStringLiteral(":") << QStringLiteral("old1") << QStringLiteral("old2");
    }

    void splitsTwoFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // Preset values, so the not-found row can show that nothing was overwritten.
        QString a = QStringLiteral("old1");
        QString b = QStringLiteral("old2");
        CetTwoFileds(text, a, b, separator);
        QCOMPARE(a, first);
        QCOMPARE(b, second);
    }

    void removesTheDescription_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("amount");
        QTest::newRow("name and amount") << QStringLiteral("Coffee: \u00a31.20 ") << QStringLiteral("\u00a31.20");
        // Everything after the first colon is kept, later colons included, then trimmed; without a
        // colon the result is empty.
        QTest::newRow("first colon") << QStringLiteral("Hot: dog:2") << QStringLiteral("dog:2");
        QTest::newRow("no colon") << QStringLiteral("Coffee") << QString();
    }

    void removesTheDescription()
    {
        QFETCH(QString, item);
        QFETCH(QString, amount);
        QCOMPARE(mRemoveDescription(item), amount);
    }

    void receiptNumbers_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<int>("stored");
        // The stored number is the last one used: 41 becomes 42, prefixed with the settings'
        // prefix.
        QTest::newRow("with prefix") << 41 << QStringLiteral("A-") << QStringLiteral("A-42") << 42;
        QTest::newRow("empty prefix") << 41 << QString() << QStringLiteral("42") << 42;
        QTest::newRow("a new counter") << 0 << QStringLiteral("R") << QStringLiteral("R1") << 1;
        // At the int32 maximum the next number wraps to 0 instead of overflowing, and 0 is both
        // printed and stored.
        QTest::newRow("past the largest number the count starts at 0")
            << std::numeric_limits<int32_t>::max() << QStringLiteral("A-") << QStringLiteral("A-0") << 0;
    }

    void receiptNumbers()
    {
        QFETCH(int, last);
        QFETCH(QString, prefix);
        QFETCH(QString, receipt);
        QFETCH(int, stored);
        BillFixture f;
        f.settings->setReceiptNo(last);
        f.settings->setReceiptPrefix(prefix);
        QCOMPARE(GetNextReceiptNo(f.settings.get()), receipt);
        QCOMPARE(f.settings->ReceiptNo(), stored);
        // Saved at once: a restarted console goes on from here.
        const auto restarted = f.reloaded();
        QCOMPARE(restarted->ReceiptNo(), stored);
        QCOMPARE(restarted->ReceiptPrefix(), prefix);
        QCOMPARE(GetNextReceiptNo(restarted.get()), prefix + QString::number(stored + 1));
        QVERIFY(f.env.messageBox.calls.isEmpty());
    }

    void receiptNumberWithoutSettings()
    {
        testsupport::TestEnvironment env;
        // Without settings there is no counter; the result is "0" and no message is shown.
        QCOMPARE(GetNextReceiptNo(nullptr), QStringLiteral("0"));
        QVERIFY(env.messageBox.calls.isEmpty());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestModMain)
#include "tst_modMain.moc"
