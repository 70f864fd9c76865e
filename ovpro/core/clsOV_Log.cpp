#include "ovpro/core/clsOV_Log.h"

#include "common/modErrorHandling.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/RecordWriter.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/VbError.h"

#include <QDateTime>
#include <QFileInfo>

namespace ovpro {
namespace {

using common::Deliverable;

void defaultPointer()
{
    platform::pointer().setScreen(platform::PointerDefault);
}

void openForAppend(platform::VbFile &file, const QString &path)
{
    try {
        file.openForAppend(path);
    } catch (const vbrt::VbError &e) {
        if (e.number() != vbrt::errnum::FileAlreadyOpen)
            throw;
        // Some other part of the console still holds the file: close everything and try again.
        platform::VbFile::Reset();
        file.openForAppend(path);
    }
}

bool fileIsThere(const QString &path)
{
    // Between writes the main file is read-only and hidden, so each kind is looked for.
    return !platform::Dir(path, platform::vb::Normal).isEmpty() || !platform::Dir(path, platform::vb::Hidden).isEmpty()
        || !platform::Dir(path, platform::vb::ReadOnly).isEmpty();
}

} // namespace

clsOV_Log::clsOV_Log(QObject *parent)
    : QObject(parent)
{ }

void clsOV_Log::Initialize(const QString &sExtension, const QString &sDateFormat, bool bPrint)
{
    m_extension = sExtension;
    m_dateFormat = sDateFormat;
    m_print = bPrint;
}

bool clsOV_Log::IsEmptyValue(const QVariant &vData)
{
    if (!vData.isValid() || vData.isNull())
        return true;
    switch (vData.typeId()) {
    case QMetaType::QString:
        return vData.toString().isEmpty();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Short:
        return vData.toDouble() == 0.0;
    default:
        return false;
    }
}

QString clsOV_Log::GetLogFileName()
{
    QVariant nothing;
    return GetLogFileName(nothing);
}

QString clsOV_Log::TodaysName() const
{
    return vbrt::Format(platform::clock().now(), m_dateFormat) + m_extension;
}

QString clsOV_Log::GetLogFileName(QVariant &vData)
{
    const QString newName = TodaysName();
    if (m_rememberedName.isEmpty())
        m_rememberedName = newName;
    if (m_rememberedName.compare(newName, Qt::CaseInsensitive) != 0) {
        const QString oldName = m_rememberedName;
        m_rememberedName = newName;
        emit FileNameChanged(oldName, newName, vData);
    }
    return newName;
}

QString clsOV_Log::mTodaysFile(const QString &sFolder, QVariant &vPending)
{
    // The path is worked out after the name query returns: whatever a handler of the change
    // of date wrote does not move the write this call is making.
    const QString name = GetLogFileName(vPending);
    const QString path = platform::joinPath(sFolder, name);
    if (!fileIsThere(path))
        CreateFile(sFolder, QString());
    return path;
}

QString clsOV_Log::mPath(const QString &sFolder, const QString &sFileName, QVariant &vPending)
{
    return sFileName.isEmpty() ? mTodaysFile(sFolder, vPending) : platform::joinPath(sFolder, sFileName);
}

bool clsOV_Log::WriteLog(const QString &sFolder, const QVariant &vData, const QString &sFileName)
{
    common::Procedure proc(Deliverable::OVPro, common::Place("clsLog", "mbCreateFile"));
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    QVariant pending = vData;
    proc.run(
        [&] {
            proc.step("01");
            const QString path = mPath(sFolder, sFileName, pending);
            proc.step("02");
            platform::VbFile file;
            openForAppend(file, path);
            proc.step("03");
            if (!IsEmptyValue(pending)) {
                // Each record starts a line of its own, also after a line a power cut broke off.
                file.finishLastLine();
                if (m_print) {
                    file.printLine(pending.typeId() == QMetaType::QDateTime ? vbrt::GeneralDate(pending.toDateTime())
                                                                            : pending.toString());
                } else {
                    platform::RecordWriter writer(file);
                    if (pending.typeId() == QMetaType::QDateTime)
                        writer.write(pending.toDateTime());
                    else
                        writer.write(pending.toString());
                }
                // The day's books: the record is on the disk itself before anything that counts
                // on it (the recovery file losing its note, the exit removing it) goes on.
                file.flushToDisk();
            }
            proc.step("04");
            file.close();
            result = true;
            defaultPointer();
        },
        [&](const vbrt::VbError &) {
            defaultPointer();
            return false;
        });
    return result;
}

bool clsOV_Log::CreateFile(const QString &sFolder, const QString &sFileName)
{
    common::Procedure proc(Deliverable::OVPro, common::Place("clsLog", "CreateFile"));
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    QString path;
    proc.run(
        [&] {
            proc.step("01");
            path = platform::joinPath(sFolder, sFileName.isEmpty() ? GetLogFileName() : sFileName);
            proc.step("02");
            platform::VbFile file;
            file.openForOutput(path);
            file.close();
            result = true;
            defaultPointer();
        },
        [&](const vbrt::VbError &e) {
            defaultPointer();
            proc.report(e.number(), e.description() + QStringLiteral("\r\n") + path);
            return true;
        });
    return result;
}

void clsOV_Log::SetFileAttribute(const QString &sFolder, int16_t nAttributes, const QString &sFileName)
{
    QVariant nothing;
    const QString path = mPath(sFolder, sFileName, nothing);
    // The writer changes the marks of the files it writes and of nothing else: a folder that
    // stands where the day's file should be keeps its permissions (the write to it fails and is
    // reported).
    if (QFileInfo(path).isDir())
        return;
    platform::SetAttr(path, nAttributes);
}

} // namespace ovpro
