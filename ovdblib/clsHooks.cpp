/*
 * Keeps the hook records in a collection keyed by point number, reads and writes the
 * comma-separated hook lines, and starts a point's program. CreateHookItem splits a line into
 * point, path and wait, names the point with ConvertEHookToStr and stores the record through
 * AddOverWrite. CreateLine writes the same three fields back. ExecuteHook looks a record up by the
 * same decimal key and either waits for its program or only starts it.
 */
#include "ovdblib/clsHooks.h"

#include "common/modErrorHandling.h"
#include "platform/ProgramCommand.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"

namespace ovdblib {

clsHooks::clsHooks()
    : m_hooks(vbrt::makeCollection<clsHookItem>())
{ }

int16_t clsHooks::Count() const
{
    if (!m_hooks)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return static_cast<int16_t>(m_hooks->count());
}

void clsHooks::Reset()
{
    m_hooks = vbrt::makeCollection<clsHookItem>();
}

bool clsHooks::CreateHookItem(const QString &sLine)
{
    common::Procedure proc(common::Deliverable::OVDBLib, QStringLiteral("clsHooks:CreateHookItem"));
    bool result = false;
    proc.run([&] {
        proc.step("00");
        // A list whose collection was set to null through setHooks gets a fresh one, so the line
        // can still be stored.
        if (!m_hooks)
            m_hooks = vbrt::makeCollection<clsHookItem>();

        proc.step("01");
        if (!sLine.trimmed().isEmpty()) {
            proc.step("03");
            const QStringList fields = sLine.split(TOKEN());
            auto item = std::make_shared<clsHookItem>();

            proc.step("04");
            // The point and wait fields go through Val, so a field of text reads as 0. A wait of 0
            // means the program is not waited for.
            item->setHookID(static_cast<EHookID>(vbrt::CLng(vbrt::Val(vbrt::field(fields, 0)))));

            proc.step("05");
            item->setAppExecPath(vbrt::field(fields, 1));

            proc.step("06");
            item->setWait(vbrt::CInt(vbrt::Val(vbrt::field(fields, 2))));

            proc.step("07");
            // The description is not part of the line; it is rebuilt from the point on every
            // parse.
            item->setDescription(ConvertEHookToStr(item->HookID()));

            proc.step("08");
            AddOverWrite(item);
        }
        // The result is true even when AddOverWrite skipped a line of point 0.
        result = true;
    });
    return result;
}

QString clsHooks::ConvertEHookToStr(EHookID enuHookId) const
{
    switch (enuHookId) {
    case hiAfterOVStart:
        return QStringLiteral("After OV Start");
    case hiBeforeOVEnd:
        return QStringLiteral("Before OV End");
    case hiBeforeStart:
        return QStringLiteral("Before PC-panel Start");
    case hiAfterStart:
        return QStringLiteral("After PC-panel Start");
    case hiBeforeEnd:
        return QStringLiteral("Before PC-panel End");
    case hiAfterEnd:
        return QStringLiteral("After PC-panel End");
    case hiBeforeSave:
        return QStringLiteral("Before PC-panel Save");
    case hiAfterSave:
        return QStringLiteral("After PC-panel Save");
    case hiBeforeClear:
        return QStringLiteral("Before PC-panel Clear");
    case hiAfterClear:
        return QStringLiteral("After PC-panel Clear");
    default:
        return {};
    }
}

bool clsHooks::AddOverWrite(const std::shared_ptr<clsHookItem> &objHook)
{
    common::Procedure proc(common::Deliverable::OVDBLib, QStringLiteral("clsHooks:AddOverWrite"));
    bool result = false;
    proc.run([&] {
        proc.step("00");
        if (!objHook || !m_hooks)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // A line without a leading number reads as point 0: nothing to key it by.
        if (objHook->HookID() == hiUnidentified)
            return;

        proc.step("02");
        // The key is the point's decimal text, the same key that ExecuteHook looks up.
        m_hooks->addOverWrite(objHook, QString::number(objHook->HookID()));
        result = true;
    });
    return result;
}

bool clsHooks::ExecuteHook(EHookID enuHookId)
{
    if (enuHookId == hiUnidentified)
        return false;
    if (!m_hooks)
        vbrt::raise(vbrt::errnum::ObjectNotSet);

    const auto hook = m_hooks->item(QString::number(enuHookId));
    const QString path = hook->AppExecPath();
    if (path.isEmpty())
        return false;

    // Wait is turned into text and tested, so only 1 counts as waiting; 0 or any other number
    // starts the program without waiting.
    if (mbIsTrue(QString::number(hook->Wait()))) {
        mExecAndWait(path);
    } else {
        // The shell's "Open" of the original, without the shell: the result was never looked at.
        platform::startConfigured(path);
    }
    return true;
}

QString clsHooks::CreateLine(const clsHookItem &objHI) const
{
    // Wait is written as its number, so the line reads back through CreateHookItem into the same
    // three fields. The description is left out.
    return QString::number(objHI.HookID()) + TOKEN() + objHI.AppExecPath() + TOKEN() + QString::number(objHI.Wait());
}

void clsHooks::mExecAndWait(const QString &commandLine)
{
    // A program that cannot start ends the wait at once, and nothing is reported.
    platform::runConfiguredAndWait(commandLine);
}

bool clsHooks::mbIsTrue(const QString &text) const
{
    // Case is ignored for "true" and "Y".
    return text.toLower() == QLatin1String("true") || text == QLatin1String("1")
        || text.toUpper() == QLatin1String("Y");
}

} // namespace ovdblib
