#include "common/modErrorHandling.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <cstddef>

// The charge engine runs the error idiom in its inner loops, so a procedure that succeeds must
// not allocate: the place and step texts are made only for a report. Every allocation of this
// program is counted through malloc (operator new ends there too) while a switch is on.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVANE_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define ORVANE_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef ORVANE_COUNTS_ALLOCATIONS
#define ORVANE_COUNTS_ALLOCATIONS 1
#endif

#if ORVANE_COUNTS_ALLOCATIONS
namespace {
bool g_counting = false;
long g_allocations = 0;
} // namespace

extern "C" void *__libc_malloc(std::size_t size);
extern "C" void *malloc(std::size_t size)
{
    if (g_counting)
        ++g_allocations;
    return __libc_malloc(size);
}
#endif

class TestProcedureCost : public QObject
{
    Q_OBJECT

private slots:
    void aProcedureThatSucceedsAllocatesNothing_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("label and procedure") << 0;
        QTest::newRow("literal label and procedure") << 1;
        QTest::newRow("place written out whole") << 2;
    }

    void aProcedureThatSucceedsAllocatesNothing()
    {
#if !ORVANE_COUNTS_ALLOCATIONS
        QSKIP("the sanitizers keep their own allocator");
#else
        QFETCH(int, form);
        testsupport::TestEnvironment env;
        const QString label = QStringLiteral("clsCalcDayTime");
        double sum = 0;
        g_allocations = 0;
        g_counting = true;
        for (int i = 0; i < 100; ++i) {
            common::Procedure proc = form == 0
                ? common::Procedure(common::Deliverable::OVCalc, common::Place(label, "Calculate"))
                : form == 1 ? common::Procedure(common::Deliverable::OVCalc, common::Place("clsCalcMain", "Calculate"))
                            : common::Procedure(common::Deliverable::OVCalc, QStringLiteral("clsCalcMain:Calculate"));
            proc.run([&] {
                proc.step("01");
                sum += i;
                proc.step("02");
            });
        }
        g_counting = false;
        QCOMPARE(g_allocations, 0L);
        QCOMPARE(sum, 4950.0);
        QCOMPARE(env.messageBox.calls.size(), 0);
#endif
    }

    // The texts a report shows are still the place and step in force.
    void aFailureStillReportsThePlaceAndStep()
    {
        testsupport::TestEnvironment env;
        env.messageBox.expect(platform::vb::ResultOK);
        const QString label = QStringLiteral("clsCalcDayTime");
        common::Procedure proc(common::Deliverable::OVCalc, common::Place(label, "Calculate"));
        proc.run([&] {
            proc.step("03");
            vbrt::raise(vbrt::errnum::Overflow);
        });
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(env.messageBox.last().text, QStringLiteral("6\r\n03/clsCalcDayTime:Calculate\r\nOverflow"));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestProcedureCost)
#include "tst_procedurecost.moc"
