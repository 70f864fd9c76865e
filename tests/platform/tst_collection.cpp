#include "platform/vbrt/Collection.h"

#include <QTest>

using Coll = vbrt::Collection<QString>;

static std::shared_ptr<QString> text(const char *s)
{
    return std::make_shared<QString>(QString::fromLatin1(s));
}

class TestCollection : public QObject
{
    Q_OBJECT

private slots:
    void keysIgnoreCaseAndDuplicatesRaise457()
    {
        Coll c;
        c.add(text("one"), QStringLiteral("PC 1"));
        QCOMPARE(*c.item(QStringLiteral("pc 1")), QStringLiteral("one"));
        try {
            c.add(text("again"), QStringLiteral("Pc 1"));
            QFAIL("no error");
        } catch (const vbrt::VbError &e) {
            QCOMPARE(e.number(), 457);
        }
        QCOMPARE(c.count(), 1);
    }

    void missingKeyOrPositionRaises5_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("position");
        QTest::newRow("missing key") << true << "PC 9" << 0;
        QTest::newRow("position 0") << false << "" << 0;
        QTest::newRow("past the end") << false << "" << 3;
    }

    void missingKeyOrPositionRaises5()
    {
        QFETCH(bool, byKey);
        QFETCH(QString, key);
        QFETCH(int, position);
        Coll c;
        c.add(text("a"), QStringLiteral("1"));
        c.add(text("b"), QStringLiteral("2"));
        try {
            if (byKey)
                c.item(key);
            else
                c.item(position);
            QFAIL("no error");
        } catch (const vbrt::VbError &e) {
            QCOMPARE(e.number(), 5);
        }
    }

    // Keys "1", "2" must never be read as positions.
    void keysThatLookLikeNumbersStayKeys()
    {
        Coll c;
        c.add(text("second"), QStringLiteral("2"));
        c.add(text("first"), QStringLiteral("1"));
        QCOMPARE(*c.item(QStringLiteral("1")), QStringLiteral("first"));
        QCOMPARE(*c.item(1), QStringLiteral("second"));
    }

    void addOverWriteMovesTheReplacementToTheEnd()
    {
        Coll c;
        c.add(text("a"), QStringLiteral("1"));
        c.add(text("b"), QStringLiteral("2"));
        c.addOverWrite(text("a2"), QStringLiteral("1"));
        QCOMPARE(c.count(), 2);
        QCOMPARE(*c.item(2), QStringLiteral("a2"));
        QCOMPARE(c.keyAt(2), QStringLiteral("1"));
    }

    void elementsAreSharedBetweenHolders()
    {
        auto shared = text("x");
        Coll a;
        Coll b;
        a.add(shared, QStringLiteral("k"));
        b.add(shared, QStringLiteral("k"));
        *a.item(1) = QStringLiteral("changed");
        QCOMPARE(*b.item(QStringLiteral("K")), QStringLiteral("changed"));
    }

    void iteratesInInsertionOrder()
    {
        Coll c;
        c.add(text("a"));
        c.add(text("b"), QStringLiteral("k"));
        c.add(text("c"));
        QStringList seen;
        for (const auto &item : c)
            seen << *item;
        QCOMPARE(seen, (QStringList{"a", "b", "c"}));
        c.remove(QStringLiteral("K"));
        c.remove(1);
        QCOMPARE(*c.item(1), QStringLiteral("c"));
    }
};

QTEST_GUILESS_MAIN(TestCollection)
#include "tst_collection.moc"
