#pragma once

#include "ovdblib/clsHookItem.h"
#include "platform/vbrt/Collection.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace ovdblib {

// The hook list: one record per hook point, keyed by the point's decimal text. The data
// service builds a new list on every load; the console runs hooks with ExecuteHook.
//
// Hook line (column HookData): point, program path, wait ("4,/opt/hooks/go.sh,1"). A path
// holding "," cannot be stored, the line would split inside it.
class clsHooks
{
public:
    clsHooks();

    // Owner window handed to the shell; 0 until the holder sets it.
    void setHandle(int32_t v) { m_handle = v; }
    int32_t Handle() const { return m_handle; }

    vbrt::CollectionPtr<clsHookItem> Hooks() const { return m_hooks; }
    void setHooks(vbrt::CollectionPtr<clsHookItem> v) { m_hooks = std::move(v); }

    // The field separator of a hook line.
    QString TOKEN() const { return QStringLiteral(","); }

    int16_t Count() const;

    // A new, empty collection.
    void Reset();

    // Parses one hook line and adds or replaces its record. A blank line, or one whose point
    // reads as 0, adds nothing and still gives true; a line of fewer than three fields is
    // reported and gives false.
    bool CreateHookItem(const QString &sLine);

    // Display text of a hook point; "" for anything else.
    QString ConvertEHookToStr(EHookID enuHookId) const;

    // Adds the record, replacing the one of the same point (the new one goes last). False for
    // a record of point 0.
    bool AddOverWrite(const std::shared_ptr<clsHookItem> &objHook);

    // Runs the program of a hook point: with Wait 1 it returns once the program has ended,
    // the event loop running meanwhile (so other hooks may run before it returns); otherwise
    // it starts the program and returns. False for point 0 or an empty path. A point without
    // a record raises 5 to the caller.
    bool ExecuteHook(EHookID enuHookId);

    // "<point>,<path>,<wait>".
    QString CreateLine(const clsHookItem &objHI) const;

private:
    void mExecAndWait(const QString &commandLine);
    bool mbIsTrue(const QString &text) const;

    int32_t m_handle = 0;
    vbrt::CollectionPtr<clsHookItem> m_hooks;
};

} // namespace ovdblib
