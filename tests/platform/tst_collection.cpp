/*
 * Exercises vbrt::Collection<QString> through its public calls and checks the rules the tests
 * expect. Keys match without regard to case. A duplicate key raises 457, and a missing key or a
 * 1-based position outside the elements raises 5. Elements are held by shared pointer. Most slots
 * build a small collection, call add, addOverWrite, remove, item, keyAt or contains, and compare
 * the result or the caught VbError number. The random slot sends the same operations to the
 * collection and to NaiveCollection, then compares errors, values, counts and the key=value
 * listings.
 */
#include "platform/vbrt/Collection.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

using Coll = vbrt::Collection<QString>;

// Wraps Latin-1 text in a new shared_ptr, the form add takes. Each call makes a separate object,
// so two collections see one value only when a test passes the same pointer to both.
static std::shared_ptr<QString> text(const char *s)
{
    return std::make_shared<QString>(QString::fromLatin1(s));
}

namespace {

// What the collection must behave like: a plain list scanned for every key, keys compared
// without regard to case.
struct NaiveCollection
{
    struct Entry
    {
        QString value;
        QString key;
    };
    // Entries are kept in the order added. An entry with an empty key can only be reached by
    // position.
    std::vector<Entry> entries;

    // Linear scan giving the 0-based index of the first keyed entry equal to key ignoring case, or
    // -1. Entries with an empty key are skipped, so looking up "" always gives -1 and unkeyed adds
    // never collide.
    int indexOfKey(const QString &key) const
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].key.isEmpty() && entries[i].key.compare(key, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }
};

// The error number an operation raised, 0 when it raised none.
template <typename F> int errorOf(F &&operation)
{
    // Only VbError is caught here; any other exception leaves the test as a failure.
    try {
        operation();
    } catch (const vbrt::VbError &e) {
        return e.number();
    }
    return 0;
}

// Walks positions 1..count and writes key=value pairs in the same form as the model's describe, so
// one string comparison checks order, keys and values together.
QString describe(const Coll &c)
{
    QStringList parts;
    for (int i = 1; i <= c.count(); ++i)
        parts << c.keyAt(i) + QLatin1Char('=') + *c.item(i);
    return parts.join(QLatin1Char(','));
}

QString describe(const NaiveCollection &c)
{
    QStringList parts;
    for (const auto &e : c.entries)
        parts << e.key + QLatin1Char('=') + e.value;
    return parts.join(QLatin1Char(','));
}

} // namespace

class TestCollection : public QObject
{
    Q_OBJECT

private slots:
    void keysIgnoreCaseAndDuplicatesRaise457()
    {
        // The key is stored as "PC 1" but found as "pc 1". The second add, with "Pc 1", raises 457
        // and must leave the count at 1.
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
        // Rows with byKey set use only key; the other rows use only position, here 0 or one past
        // the two elements added below.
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
        // Key "2" is added first, so position 1 holds "second" while key "1" finds "first". An int
        // argument selects by position and a QString by key.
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
        // Key "1" already exists, so its entry is dropped and the replacement appended. The count
        // stays 2 and key "1" moves from position 1 to 2.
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
        QCOMPARE(seen, (QStringList { "a", "b", "c" }));
        // After "b" is removed by key in other case and "a" at position 1, "c" is renumbered to
        // position 1.
        c.remove(QStringLiteral("K"));
        c.remove(1);
        QCOMPARE(*c.item(1), QStringLiteral("c"));
    }

    // Every operation, in a long random mix, against the plain scanned list: same elements in
    // the same order, same answers, same errors. The keys repeat in other cases and scripts
    // whose case rules differ (a final sigma, the German sharp s, which is not "SS").
    void behavesLikeAScannedList()
    {
        // The empty key stands for an unkeyed add. " pc 1", with its leading blank, must stay
        // distinct from "pc 1", and "1", "2" and "10" are keys that look like positions.
        const QStringList keys { "", "PC 1", "pc 1", "Pc 2", "PC 2", "1", "2", "10", "Ärger", "äRGER", "ΣΑΣ", "σας",
            "ß", "SS", "ss", " pc 1" };
        // A fixed seed makes every run repeat the same sequence of operations, so a failure can be
        // replayed.
        QRandomGenerator random(20261214);
        Coll c;
        NaiveCollection model;
        for (int round = 0; round < 20000; ++round) {
            const QString key = keys.at(int(random.bounded(keys.size())));
            // Positions range from 0 to count+1, so both invalid ends occur alongside valid
            // positions.
            const int position = int(random.bounded(int(model.entries.size()) + 2));
            const QString value = QString::number(round);
            int expected = 0;
            int actual = 0;
            QString expectedValue;
            QString actualValue;
            // bounded(9) yields 0..8. Cases 0 and 1 make add twice as likely as the other
            // operations. The default, 8, clears both lists about once in fifty visits, which
            // keeps sizes small.
            switch (random.bounded(9)) {
            case 0:
            case 1:
                if (!key.isEmpty() && model.indexOfKey(key) >= 0)
                    expected = 457;
                else
                    model.entries.push_back({ value, key });
                actual = errorOf([&] { c.add(text(qPrintable(value)), key); });
                break;
            case 2:
                // Models addOverWrite: any entry with the key is erased first. The append is then
                // refused with 457 only if a match still remains.
                if (!key.isEmpty() && model.indexOfKey(key) >= 0)
                    model.entries.erase(model.entries.begin() + model.indexOfKey(key));
                if (!key.isEmpty() && model.indexOfKey(key) >= 0)
                    expected = 457;
                else
                    model.entries.push_back({ value, key });
                actual = errorOf([&] { c.addOverWrite(text(qPrintable(value)), key); });
                break;
            case 3: {
                const int i = model.indexOfKey(key);
                if (i < 0)
                    expected = 5;
                else
                    model.entries.erase(model.entries.begin() + i);
                actual = errorOf([&] { c.remove(key); });
                break;
            }
            case 4:
                // Positions are 1-based, so position p erases model index p-1. Position 0 and
                // count+1 expect 5.
                if (position < 1 || position > int(model.entries.size()))
                    expected = 5;
                else
                    model.entries.erase(model.entries.begin() + (position - 1));
                actual = errorOf([&] { c.remove(position); });
                break;
            case 5: {
                const int i = model.indexOfKey(key);
                if (i < 0)
                    expected = 5;
                else
                    expectedValue = model.entries[size_t(i)].value;
                actual = errorOf([&] { actualValue = *c.item(key); });
                break;
            }
            case 6:
                if (position < 1 || position > int(model.entries.size()))
                    expected = 5;
                else
                    expectedValue = model.entries[size_t(position - 1)].key;
                actual = errorOf([&] { actualValue = c.keyAt(position); });
                break;
            case 7:
                // contains never raises, and the empty key is never found.
                QCOMPARE(c.contains(key), !key.isEmpty() && model.indexOfKey(key) >= 0);
                break;
            default:
                if (random.bounded(50) == 0) {
                    model.entries.clear();
                    c.clear();
                }
                break;
            }
            QCOMPARE(actual, expected);
            QCOMPARE(actualValue, expectedValue);
            QCOMPARE(c.count(), int(model.entries.size()));
            // The full listing is compared every 16th round, which checks order and keys regularly
            // without slowing every round.
            if (round % 16 == 0)
                QCOMPARE(describe(c), describe(model));
        }
        QCOMPARE(describe(c), describe(model));
        // A copy keeps its own keys.
        Coll copy = c;
        // Clearing the copy must leave the original's elements and keys as they were.
        copy.clear();
        QCOMPARE(describe(c), describe(model));
    }

    // The console keys its PC records and every reply of a sweep by name: in a hall of
    // thousands every key is found in any case, in the order added (the speed of it is a measure
    // of bench/).
    void manyKeysAreAllFound()
    {
        constexpr int n = 10000;
        Coll c;
        // Keys "PC 1".."PC 10000" are looked up in reverse order with two other casings. A
        // non-null item pointer counts as found.
        for (int i = 1; i <= n; ++i)
            c.add(text("x"), QStringLiteral("PC %1").arg(i));
        int found = 0;
        for (int i = n; i >= 1; --i)
            found += c.contains(QStringLiteral("pc %1").arg(i)) && c.item(QStringLiteral("Pc %1").arg(i)) ? 1 : 0;
        QCOMPARE(found, n);
        // keyAt gives back the key in the case it was added with.
        QCOMPARE(c.keyAt(n), QStringLiteral("PC %1").arg(n));
    }
};

// Entry point from the shared test support header. The moc include supplies the Q_OBJECT code for
// a class defined in a .cpp file.
ORVANE_TEST_GUILESS_MAIN(TestCollection)
#include "tst_collection.moc"
