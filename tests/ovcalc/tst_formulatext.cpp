/*
 * Checks that FormulaText, a charge trace built from amounts, per-minute terms, an ellipsis and
 * appended pieces, reads back through text() exactly as the same steps on plain strings joined by
 * " + " would. One slot covers fixed cases, including empty pieces that still leave a separator
 * and a trace appended to itself. The other slot runs four traces and four strings through random
 * steps and compares the touched pair after every step.
 */
#include "ovcalc/FormulaText.h"
#include "platform/vbrt/Convert.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

using ovcalc::FormulaText;

// The trace writes its text only when read; whatever way it was put together, the text must be
// the one that building the strings at once gives.
class TestFormulaText : public QObject
{
    Q_OBJECT

private slots:
    void joinsLikeText_data()
    {
        // case_ picks a branch of the switch below; 0 falls to default and leaves the trace empty.
        QTest::addColumn<int>("case_");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0 << "";
        // Joining two empty traces still leaves the separator between them.
        QTest::newRow("empty and empty") << 1 << " + ";
        QTest::newRow("amount and empty") << 2 << "2.5 + ";
        QTest::newRow("empty and per minute") << 3 << " + 30 * 0.05";
        // appendRepeated with 2 adds two more copies, each after its own separator.
        QTest::newRow("repeated, ellipsis, rest") << 4 << "1 + 1 + 1 + ... + 0.5";
        QTest::newRow("empty repeated") << 5 << " +  + ";
        // Appending a trace to itself must use its contents as they were before the call, giving
        // the pair twice.
        QTest::newRow("appended to itself") << 6 << "2 + 3 + 2 + 3";
    }

    void joinsLikeText()
    {
        QFETCH(int, case_);
        QFETCH(QString, text);
        FormulaText f;
        switch (case_) {
        case 1:
            f.append(FormulaText());
            break;
        case 2:
            f = FormulaText::amount(2.5);
            f.append(FormulaText());
            break;
        case 3:
            f.append(FormulaText::perMinute(30, 0.05));
            break;
        case 4:
            f = FormulaText::amount(1);
            f.appendRepeated(FormulaText::amount(1), 2);
            f.append(FormulaText::ellipsis());
            f.append(FormulaText::amount(0.5));
            break;
        case 5:
            f.appendRepeated(FormulaText(), 2);
            break;
        case 6:
            f = FormulaText::amount(2);
            f.append(FormulaText::amount(3));
            f.append(f);
            break;
        default:
            break;
        }
        QCOMPARE(f.text(), text);
    }

    // Random ways of putting traces together, against the same steps on plain strings.
    void anyCompositionReadsAsTheStringsWould()
    {
        // A fixed seed makes every run take the same 20000 steps, so a failure can be replayed.
        QRandomGenerator random(20261214);
        std::vector<FormulaText> traces(4);
        std::vector<QString> texts(4);
        for (int round = 0; round < 20000; ++round) {
            const auto i = size_t(random.bounded(4));
            const auto j = size_t(random.bounded(4));
            // Values are multiples of 1/8, which doubles hold exactly, so no comparison rests on
            // rounding.
            const double value = random.bounded(1000) / 8.0;
            // Minutes run from -50 to 449, so negative counts are tried too.
            const int minutes = int(random.bounded(500)) - 50;
            // bounded(7) yields 0 to 6, and both 5 and 6 fall to the default append, making append
            // the most frequent step.
            switch (random.bounded(7)) {
            case 0:
                traces[i] = FormulaText::amount(value);
                texts[i] = vbrt::CStr(value);
                break;
            case 1:
                traces[i] = FormulaText::perMinute(minutes, value);
                texts[i] = QString::number(minutes) + QStringLiteral(" * ") + vbrt::CStr(value);
                break;
            case 2:
                traces[i].clear();
                texts[i].clear();
                break;
            case 3: {
                // times runs from 0 to 3, and 0 must leave the trace unchanged.
                const int times = int(random.bounded(4));
                traces[i].appendRepeated(traces[j], times);
                // texts[j] is copied first because i may equal j, and the repeats must use the
                // text as it was; the trace is held to the same result.
                const QString other = texts[j];
                for (int t = 0; t < times; ++t)
                    texts[i] = texts[i] + QStringLiteral(" + ") + other;
                break;
            }
            case 4:
                // After a copy, each slot is still compared with its own string whenever it is
                // next touched, so a change leaking between copies shows up.
                traces[i] = traces[j];
                texts[i] = texts[j];
                break;
            default:
                traces[i].append(traces[j]);
                texts[i] = texts[i] + QStringLiteral(" + ") + texts[j];
                break;
            }
            // Both sides are reset past 2000 characters, so repeated self-appends cannot grow
            // without bound.
            if (texts[i].size() > 2000) {
                traces[i].clear();
                texts[i].clear();
            }
            // Only slot i changed in this step, so only it is compared.
            QCOMPARE(traces[i].text(), texts[i]);
        }
    }
};

ORVANE_TEST_GUILESS_MAIN(TestFormulaText)
#include "tst_formulatext.moc"
