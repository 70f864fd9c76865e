#include "tests/support/TestMain.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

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

namespace {

// What this program prints when run on the suite with Qt Test's "-datatags" (which ends the
// process once it has listed them): one line per test function and table row. False when it
// could not be run or did not end well.
bool listRows(const char *program, const char *suite, std::string &listed)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Qt Test ends the listing run with exit(), its objects still held: in a build with the
        // leak checker, that is no leak of the suite's, and a report would only lose the list.
        const char *checker = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(checker ? checker : "") + ":detect_leaks=0").c_str(), 1);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        char datatags[] = "-datatags";
        char *arguments[] = { const_cast<char *>(program), const_cast<char *>(suite), datatags, nullptr };
        ::execv("/proc/self/exe", arguments);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0) {
        if (got > 0)
            listed.append(buffer, static_cast<size_t>(got));
        else if (errno != EINTR)
            break;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Qt Test's names of what to run, from the lines "Class function[ row]" of its list: a row as
// "function:row", a function without a table (or with a table of the whole suite) by its name.
std::vector<std::string> runnableRows(const std::string &listed)
{
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < listed.size()) {
        size_t end = listed.find('\n', start);
        if (end == std::string::npos)
            end = listed.size();
        const std::string line = listed.substr(start, end - start);
        start = end + 1;
        const size_t function = line.find(' ');
        if (function == std::string::npos)
            continue;
        const size_t row = line.find(' ', function + 1);
        std::string name = line.substr(function + 1, row == std::string::npos ? std::string::npos : row - function - 1);
        const std::string tag = row == std::string::npos ? std::string() : line.substr(row + 1);
        if (!tag.empty() && tag.find("__global__") == std::string::npos)
            name += ':' + tag;
        if (rows.empty() || rows.back() != name)
            rows.push_back(name);
    }
    return rows;
}

} // namespace

// Runs one suite: "tests_panes tst_ucPOS -v2 addsAUnit". The suite sees the program's name and
// the Qt Test arguments, as if it were a program of its own.
//
// "--shard K/N" right after the suite's name runs every N-th of its test functions and table rows,
// from the K-th: a long suite is registered as N tests (orvane_add_test SHARDS), each well inside
// its time limit however many cores are busy, and a function or row added later lands in one of
// them without a word in the build. Neighbouring rows of a table, which cost alike, go to
// different parts.
int main(int argc, char *argv[])
{
    const auto &suites = testsupport::registeredSuites();
    const auto found = argc > 1 ? suites.find(argv[1]) : suites.end();
    if (found == suites.end()) {
        std::fprintf(
            stderr, "usage: %s SUITE [--shard K/N] [Qt Test arguments]\nsuites:\n", argc > 0 ? argv[0] : "tests");
        for (const auto &suite : suites)
            std::fprintf(stderr, "  %s\n", suite.first.c_str());
        return 2;
    }
    std::vector<char *> arguments { argv[0] };
    int first = 2;
    std::vector<std::string> rows;
    if (argc > 3 && std::strcmp(argv[2], "--shard") == 0) {
        int part = 0;
        int parts = 0;
        std::string listed;
        if (std::sscanf(argv[3], "%d/%d", &part, &parts) != 2 || part < 1 || part > parts) {
            std::fprintf(stderr, "--shard takes K/N with 1 <= K <= N, not %s\n", argv[3]);
            return 2;
        }
        if (!listRows(argv[0], argv[1], listed)) {
            std::fprintf(stderr, "the rows of %s could not be listed\n", argv[1]);
            return 1;
        }
        const std::vector<std::string> all = runnableRows(listed);
        for (size_t i = static_cast<size_t>(part - 1); i < all.size(); i += static_cast<size_t>(parts))
            rows.push_back(all[i]);
        if (rows.empty()) {
            // Qt Test runs every function when none is named.
            std::printf("%s, part %d of %d: no row falls to it\n", argv[1], part, parts);
            return 0;
        }
        first = 4;
    }
    for (int i = first; i < argc; ++i)
        arguments.push_back(argv[i]);
    for (std::string &row : rows)
        arguments.push_back(row.data());
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return found->second(count, arguments.data());
}
