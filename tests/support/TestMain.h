#pragma once

#include <QTest>

#include <map>
#include <string>

// The tests of a folder are built into one executable, which runs the suite named by its first
// argument: one link and one set of precompiled headers per folder instead of per suite, while
// each suite still runs in a process of its own. A test file ends with one of
//
//     ORVANE_TEST_MAIN(TestStationGrid)            // an application of the widest kind linked
//     ORVANE_TEST_GUILESS_MAIN(TestChargeEngine)   // a QCoreApplication
//
// where a stand-alone test would end with QTEST_MAIN or QTEST_GUILESS_MAIN; the suite's name is
// its file's name ("tst_stationgrid"). Everything else a test file declares stays in an
// anonymous namespace, so that two suites of one folder never share a helper by accident.
namespace testsupport {

using SuiteMain = int (*)(int argc, char *argv[]);

// The suites linked into this executable, by name.
std::map<std::string, SuiteMain> &registeredSuites();

struct SuiteRegistration
{
    SuiteRegistration(const char *file, SuiteMain main);
};

} // namespace testsupport

// What Qt's own main does for a suite, as a function the folder's main calls by name.
#define ORVANE_TEST_MAIN_WRAPPER(TestObject, ...)                                                                      \
    namespace {                                                                                                        \
    int runSuite(int argc, char *argv[])                                                                               \
    {                                                                                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                             \
        __VA_ARGS__                                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }                                                                                                                  \
    const testsupport::SuiteRegistration suiteRegistration(__FILE__, runSuite);                                        \
    }

#define ORVANE_TEST_MAIN(TestObject) ORVANE_TEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define ORVANE_TEST_GUILESS_MAIN(TestObject) ORVANE_TEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
