// The console's recovery file "arf.dat", as a crash, a full disk or a hand may have left it: read
// record by record the way the console restores it (notes, kept lines and End Totals too), every record checked, and
// the whole input once more as a pre-paid panel's state string.

#include "fuzz/FuzzSupport.h"

#include "ovpro/core/NotedLine.h"
#include "ovpro/core/UnwrittenRecords.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/core/clsShiftLog.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "panes/sessiontext/PanelState.h"
#include "platform/files/RecordReader.h"
#include "platform/vbrt/VbError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    testsupport::TestEnvironment &env = fuzzsupport::environment();
    const QByteArray bytes = fuzzsupport::bytes(data, size);
    const QString path = env.path(QStringLiteral("arf.dat"));
    if (!fuzzsupport::writeInput(path, bytes))
        return 0;
    try {
        for (const QString &record : platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line)) {
            // The notes of a Save under way and the lines files keep are read before the stations.
            (void)ovpro::ReadNoteRecord(record);
            (void)ovpro::UnwrittenDebitWords(record);
            ovpro::ReadKeptLineRecord(record);
            (void)ovpro::clsShiftLog::EndTotalRecordDamaged(record);
            try {
                (void)ovpro::ReadRecoveryRecord(record);
            } catch (const vbrt::VbError &) {
                // A damaged record: the console restores the others and reports it.
            }
        }
    } catch (const vbrt::VbError &) { }
    try {
        (void)panes::checkPanelState(QString::fromUtf8(bytes));
    } catch (const vbrt::VbError &) { }
    return 0;
}
