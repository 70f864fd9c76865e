#include "tests/support/TestMain.h"

#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace testsupport {

std::map<std::string, SuiteMain> &registeredSuites()
{
    static std::map<std::string, SuiteMain> suites;
    return suites;
}

SuiteRegistration::SuiteRegistration(const char *file, SuiteMain main)
{
    const std::string name = QFileInfo(QString::fromUtf8(file)).completeBaseName().toStdString();
    if (!registeredSuites().emplace(name, main).second) {
        std::fprintf(stderr, "two test suites are named %s\n", name.c_str());
        std::abort();
    }
}

} // namespace testsupport

// Runs one suite: "tests_panes tst_ucPOS -v2 addsAUnit". The suite sees the program's name and
// the Qt Test arguments, as if it were a program of its own.
int main(int argc, char *argv[])
{
    const auto &suites = testsupport::registeredSuites();
    const auto found = argc > 1 ? suites.find(argv[1]) : suites.end();
    if (found == suites.end()) {
        std::fprintf(stderr, "usage: %s SUITE [Qt Test arguments]\nsuites:\n", argc > 0 ? argv[0] : "tests");
        for (const auto &suite : suites)
            std::fprintf(stderr, "  %s\n", suite.first.c_str());
        return 2;
    }
    std::vector<char *> arguments { argv[0] };
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return found->second(count, arguments.data());
}
