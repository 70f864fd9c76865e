// The lines of a daily log through the log import: each record, read as the import reads it,
// classified and taken apart by the line records (date line, end total, session line with its
// goods, staff lines) against a real reports database. Each input's rows are rolled back.

#include "fuzz/FuzzSupport.h"

#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsItemLogFile.h"
#include "ovlogimp/clsLogAnalysis.h"
#include "platform/db/Connection.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/VbError.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    testsupport::TestEnvironment &env = fuzzsupport::environment();
    static ovlogimp::clsLogAnalysis *import = [&env] {
        const QString database = env.path(QStringLiteral("ovrpt.mdb"));
        ovlogimp::CreateNewReportsDatabase(database);
        auto *made = new ovlogimp::clsLogAnalysis;
        made->Initialize(database);
        return made;
    }();
    const QString path = env.path(QStringLiteral("26-10-2005.txt"));
    if (!fuzzsupport::writeInput(path, fuzzsupport::bytes(data, size)))
        return 0;
    db::Connection &connection = *import->DBConnection()->DBConnection();
    connection.BeginTrans();
    try {
        ovlogimp::clsItemLogFile file(*import);
        platform::VbFile input;
        input.openForInput(path);
        qint16 line = 0;
        while (!input.eof() && line < 2000) {
            const QString record = input.inputOnLine();
            if (record.trimmed().isEmpty())
                continue;
            file.ProcessLine(record, ++line);
        }
        file.DBUpdateALL(ovlogimp::enuInsert);
    } catch (const vbrt::VbError &) { }
    connection.RollbackTrans();
    return 0;
}
