#include "ovcalc/clsCalcMain.h"
#include "ovcalc/clsCalcLinkTimeSlices.h"
#include "ovcalc/clsCalcSimple.h"
#include "tests/ovcalc/CalcFixtures.h"

#include "common/ovComFuncs.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

using namespace ovcalc;

// Random plan texts, times and amounts through the whole engine: nothing may crash or hang,
// every charge comes back in whole cents, and every plan the engine writes reads back to the
// same text.
class TestCalcFuzz : public QObject
{
    Q_OBJECT

private:
    // A fixed seed makes every run draw the same values, so a failure shows up again on the next
    // run.
    QRandomGenerator m_random { 20260314 };

    int pick(int below) { return static_cast<int>(m_random.bounded(below)); }
    // Both ends are included: pick returns 0 to high - low, so between(1, 300) yields 1 to 300.
    int between(int low, int high) { return low + pick(high - low + 1); }
    // pick(100) gives 0 to 99, so chance(85) is true for 85 of the 100 values, chance(0) is never
    // true and chance(100) is always true.
    bool chance(int percent) { return pick(100) < percent; }

    QString oneOf(const QStringList &choices) { return choices.at(pick(static_cast<int>(choices.size()))); }

    // Produces noise of 0 to maxLength characters, both ends included, and it can contain the ',',
    // '=', '@' and 'I' characters that split plan lines and rows.
    QString chaos(int maxLength)
    {
        static const QString alphabet = QStringLiteral("0123456789.,=@Ii -eE+abc:/");
        QString text;
        const int length = pick(maxLength + 1);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(pick(static_cast<int>(alphabet.size())));
        return text;
    }

    QString number()
    {
        // One draw in ten gives an awkward literal (overflowing, malformed or empty), one a small
        // signed integer, one noise, and the other seven a value from 0 to 999.99 in hundredths.
        switch (pick(10)) {
        case 0:
            return oneOf({ QStringLiteral("1e300"), QStringLiteral("-1e300"), QStringLiteral("1e400"),
                QStringLiteral("99999999999"), QStringLiteral("-2147483648"), QStringLiteral("1,234.5"),
                QStringLiteral("abc"), QString(), QStringLiteral(" "), QStringLiteral("1.2.3") });
        case 1:
            return QString::number(between(-50, 50));
        case 2:
            return chaos(6);
        default:
            return QString::number(pick(100000) / 100.0);
        }
    }

    QString minutes(int previous)
    {
        // Six draws in eight continue upward, 1 to 300 past the previous end; the rest give edge
        // literals or any value from -100 to 3000.
        switch (pick(8)) {
        case 0:
            return oneOf({ QStringLiteral("0"), QStringLiteral("1440"), QStringLiteral("1439"), QStringLiteral("-30"),
                QStringLiteral("2000000000"), QStringLiteral("40000"), QStringLiteral("x") });
        case 1:
            return QString::number(between(-100, 3000));
        default:
            return QString::number(previous + between(1, 300));
        }
    }

    QString rowText(int position, int &end)
    {
        // In 85 of 100 rows the row number is the row's own position; the rest get duplicates,
        // zero, a negative, a large number or nothing.
        const QString number = chance(85) ? QString::number(position)
                                          : oneOf({ QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("-1"),
                                              QStringLiteral("99"), QStringLiteral("40000"), QString() });
        const QString endText = minutes(end);
        // The next row's end builds on this one, and a text that is not a number reads as 0, which
        // restarts the climb.
        end = static_cast<int>(endText.toDouble());
        const QString slice = chance(70) ? QString::number(between(0, 300))
                                         : oneOf({ QStringLiteral("0"), QStringLiteral("-5"),
                                             QStringLiteral("2000000000"), QStringLiteral("1"), QString::number(end) });
        // Seven fields in this order: row number, noise, amount, one of 0, 1, 1.0, 2 or empty,
        // slice, noise, end.
        QStringList fields { number, chaos(4), this->number(),
            oneOf({ QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2"), QString() }),
            slice, chaos(4), endText };
        // Now and then the row is cut to 0 to 6 fields or given an eighth, so rows with too few or
        // too many fields are tried as well.
        if (chance(5))
            fields = fields.mid(0, pick(7));
        if (chance(5))
            fields << chaos(5);
        const bool oldForm = chance(30);
        QString text = fields.join(oldForm ? QLatin1Char(',') : QLatin1Char('I'));
        return text;
    }

    QString planLine()
    {
        // One line in five is pure noise.
        if (chance(20))
            return chaos(80);
        // Commas and equals signs are stripped from a noise name, so the name alone cannot move
        // the points where the line splits.
        QString name = chance(80) ? QStringLiteral("P%1").arg(pick(50))
                                  : chaos(8).remove(QLatin1Char(',')).remove(QLatin1Char('='));
        const QString type = chance(85) ? QString::number(pick(3))
                                        : oneOf({ QStringLiteral("3"), QStringLiteral("-1"), QStringLiteral("1.5"),
                                            QStringLiteral("x"), QString() });
        QStringList rows;
        // Usually 0 to 11 rows, and one line in twenty gets up to 59; zero rows still forms a line
        // that ends in '='.
        const int count = chance(5) ? pick(60) : pick(12);
        int end = 0;
        for (int i = 1; i <= count; ++i)
            rows << rowText(i, end);
        QString line = name + QLatin1Char(',') + type + QLatin1Char(',') + number() + QLatin1Char('=')
            + rows.join(QLatin1Char('@'));
        // The dropped '=' and the extra '=' with noise below give lines with one part too few or
        // too many.
        if (chance(3))
            line.remove(QLatin1Char('='));
        if (chance(3))
            line += QLatin1Char('=') + chaos(10);
        return line;
    }

    QString timeText()
    {
        // Four draws in six give a well-formed HH:MM with hours 0 to 24 and minutes 0 to 59, so a
        // value such as 24:30 can occur; the rest are edge texts or noise.
        switch (pick(6)) {
        case 0:
            return oneOf({ QStringLiteral("24:00"), QStringLiteral("00:00"), QStringLiteral("24:01"), QString(),
                QStringLiteral("1200"), QStringLiteral("-5:00"), QStringLiteral("99999999:00"), QStringLiteral("9:99"),
                QStringLiteral("1:30:45"), QStringLiteral("abc") });
        case 1:
            return chaos(6);
        default:
            return common::TwoDigits(pick(25)) + QLatin1Char(':') + common::TwoDigits(pick(60));
        }
    }

    // The minutes of a session: none, below none, about a day, many days, beyond any panel.
    qint64 spanMinutes()
    {
        // The literals go through toLongLong, and the last one reaches the largest qint64.
        switch (pick(6)) {
        case 0:
            return oneOf({ QStringLiteral("0"), QStringLiteral("-30"), QStringLiteral("1439"), QStringLiteral("1440"),
                             QStringLiteral("1441"), QStringLiteral("2880"), QStringLiteral("32767"),
                             QStringLiteral("9223372036854775807") })
                .toLongLong();
        case 1:
            return between(0, 20000);
        default:
            return between(1, 1500);
        }
    }

    double amount()
    {
        // One draw in eight is an edge value read from text (including the texts inf and nan), one
        // is 0 to -9.99, and six are 0 to 199.99.
        switch (pick(8)) {
        case 0:
            return oneOf({ QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("1e15"), QStringLiteral("1e300"),
                             QStringLiteral("inf"), QStringLiteral("nan") })
                .toDouble();
        case 1:
            return -pick(1000) / 100.0;
        default:
            return pick(20000) / 100.0;
        }
    }

    int minute()
    {
        // A tenth of the time this gives int limits or values outside 0 to 1439; otherwise it
        // gives -100 to 1500.
        if (chance(10))
            return oneOf({ QStringLiteral("-1"), QStringLiteral("1440"), QStringLiteral("2147483647"),
                             QStringLiteral("-2147483648"), QStringLiteral("5000") })
                .toInt();
        return between(-100, 1500);
    }

    // Joins the plan's header values and item values with '=', the shape planLine produces, so the
    // result can be fed back to CreateCalcElement.
    static QString lineOf(const CalcNamePtr &plan)
    {
        return plan->GetValues() + QLatin1Char('=') + plan->GetCalcItemsValues();
    }

private slots:
    // A thousand plans: inside a test function's time cap in the sanitizer build on a busy
    // machine.
    void randomPlansTimesAndAmounts()
    {
        testsupport::TestEnvironment env;
        int plans = 0;
        for (int round = 0; round < 1000; ++round) {
            // A fresh engine each round keeps one line's plan from affecting the next.
            clsCalcMain engine;
            const QString line = planLine();
            engine.CreateCalcElement(line);
            QVERIFY(engine.CalcNames());
            // A line the engine refuses leaves no plan; only accepted lines are counted and
            // exercised.
            if (engine.CalcNames()->count() == 0)
                continue;
            ++plans;
            const CalcNamePtr plan = engine.CalcNames()->item(1);

            // Written and read again, the plan writes the same text.
            const QString written = lineOf(plan);
            // Only a plan with rows is reparsed; the copy must give exactly one plan with
            // identical text, and a failure prints the random line that caused it.
            if (!plan->CalcItems()->isEmpty()) {
                clsCalcMain copy;
                copy.CreateCalcElement(written);
                QCOMPARE(copy.CalcNames()->count(), 1);
                QVERIFY2(lineOf(copy.CalcNames()->item(1)) == written, qPrintable(line));
            }

            for (int i = 0; i < 3; ++i) {
                // Nothing is checked from these calls; they only have to return, whatever minutes
                // and amounts they get.
                plan->Calculate(minute(), minute());
                double value = amount();
                plan->DeriveTime(value, minute());

                const double charge = engine.DeriveSpanCharge(plan->Name(), timeText(), spanMinutes());
                // Non-finite charges pass; a finite charge must equal itself rounded to two
                // places, that is, whole cents.
                if (std::isfinite(charge))
                    QCOMPARE(common::RoundValue(charge, 2), charge);
                double paid = amount();
                int32_t start = minute();
                engine.DeriveTimeFromCharge(plan->Name(), paid, start);
            }
            // Every round, including refused input and odd arguments, must leave the pointer at
            // platform::PointerDefault.
            QCOMPARE(env.pointer.screen(), platform::PointerDefault);
        }
        qInfo("%d plans, %lld error boxes", plans, static_cast<long long>(env.messageBox.calls.size()));
        // At least 100 of the 1000 lines must give a plan, so the generator is not producing only
        // rejects.
        QVERIFY(plans > 100);
    }

    // The minute search counts from 1 up to the first count whose charge reaches the amount;
    // checked against counting one by one on random by-minute rows.
    void minuteSearchAgreesWithCountingEveryMinute()
    {
        testsupport::TestEnvironment env;
        for (int round = 0; round < 2000; ++round) {
            QStringList rows;
            const int count = between(1, 5);
            int end = 0;
            for (int i = 1; i <= count; ++i) {
                end += between(1, 200);
                // Four slices in five equal the row's end; the rest fall between 1 and the end.
                const int slice = chance(80) ? end : between(1, end);
                // %2 appears twice and end fills both, so i 1, end 45, price 3.5, flag 1 and slice
                // 45 give 1I45I3.5I1I45I0I45.
                rows << QStringLiteral("%1I%2I%3I%4I%5I0I%2")
                            .arg(i)
                            .arg(end)
                            .arg(pick(2000) / 100.0)
                            .arg(chance(80) ? 1 : 0)
                            .arg(slice);
            }
            const bool linked = chance(50);
            // Half the rounds use the linked model and half the simple one, both behind ICalcName.
            std::unique_ptr<ICalcName> plan;
            if (linked)
                plan = std::make_unique<clsCalcLinkTimeSlices>();
            else
                plan = std::make_unique<clsCalcSimple>();
            QVERIFY(plan->CreateCalcItems(rows.join(QLatin1Char('@'))));
            // The offer runs from 0 to 24.99; when no row's charge reaches it, the round is
            // skipped below.
            const double offered = pick(2500) / 100.0;

            // The row and the count as the rate model describes them.
            CalcItemPtr row;
            // Takes the first row, in list order, whose charge reaches the offer.
            for (const CalcItemPtr &candidate : *plan->CalcItems()) {
                if (candidate->Charge() >= offered) {
                    row = candidate;
                    break;
                }
            }
            if (!row || !row->By1Minute())
                continue;
            int expected = 0;
            double charge = 0.0;
            // Counts up until the row's charge for that many minutes reaches the offer; an offer
            // of 0 never enters the loop, so expected stays 0 and the price is 0.
            while (charge < offered) {
                ++expected;
                charge = row->Calculate(expected);
            }

            // A linked plan takes what a span of those minutes costs, which an earlier row may
            // price (the simple model takes the row's own charge).
            const double price = linked && expected > 0 ? plan->Calculate(0, expected) : charge;
            double value = offered;
            // DeriveTime returns the minute count and rewrites the amount in place to what those
            // minutes cost, rounded to cents.
            QCOMPARE(plan->DeriveTime(value, 0), expected);
            QCOMPARE(value, common::RoundValue(price, 2));
        }
        // Across all 2000 rounds, no message box may appear.
        QVERIFY(env.messageBox.calls.isEmpty());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestCalcFuzz)
#include "tst_ovcalc_fuzz.moc"
