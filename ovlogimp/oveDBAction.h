#pragma once

namespace ovlogimp {

// What an import does to the rows of one log date.
enum oveDBAction {
    enuUnspecified = 0,
    enuInsert = 1, // first import
    enuUpdate = 2, // re-import
    enuDelete = 3, // never used by the import
};

} // namespace ovlogimp
