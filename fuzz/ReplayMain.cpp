// Feeds every file of the given files and folders to the named target's fuzz entry point, once
// each: the seed corpus as a test, and a crash input found by the fuzzer when one is named.
//
//     fuzz_replay records fuzz/corpus/records crash-1234

#include "fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

int feed(fuzzsupport::Entry entry, const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    entry(reinterpret_cast<const uint8_t *>(content.data()), content.size());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    const auto &entries = fuzzsupport::replayEntries();
    const auto found = argc > 1 ? entries.find(argv[1]) : entries.end();
    if (found == entries.end()) {
        std::fprintf(stderr, "usage: %s TARGET FILE-OR-FOLDER...\ntargets:\n", argc > 0 ? argv[0] : "fuzz_replay");
        for (const auto &entry : entries)
            std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    int inputs = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto &entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file())
                    inputs += feed(found->second, entry.path());
        } else if (std::filesystem::is_regular_file(path)) {
            inputs += feed(found->second, path);
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 1;
        }
    }
    std::printf("%d inputs replayed\n", inputs);
    // A replay that ran nothing has lost its corpus.
    return inputs > 0 ? 0 : 1;
}
