#pragma once

#include <cstdint>

namespace ovdblib {

// The suite's programs as the settings root knows them; only the console's and the reports
// program's settings are read and written through it.
enum enuOVPrograms : int32_t {
    eOrvane = 1,
    eMemDatabase = 2,
    eWardenCP = 3,
    eReports = 4,
};

} // namespace ovdblib
