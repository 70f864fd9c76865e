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

namespace ovpro {
namespace {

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

QString clsOV_Log::TodaysName() const
{
    return vbrt::Format(platform::clock().now(), m_dateFormat) + m_extension;
}

QString clsOV_Log::GetLogFileName()
{
    const QString newName = TodaysName();
    if (m_rememberedName.isEmpty())
        m_rememberedName = newName;
    if (m_rememberedName.compare(newName, Qt::CaseInsensitive) != 0) {
        const QString oldName = m_rememberedName;
        m_rememberedName = newName;
        emit FileNameChanged(oldName, newName);
    }
    return newName;
}

bool clsOV_Log::WriteLog(const QString &sFolder, const QVariant &vData, const QString &sFileName)
{
    return mWrite(platform::joinPath(sFolder, sFileName), [&](const QString &path) {
        platform::VbFile file;
        openForAppend(file, path);
        if (!IsEmptyValue(vData)) {
            // Each record starts a line of its own, also after a line a power cut broke off.
            file.finishLastLine();
            if (m_print) {
                file.printLine(
                    vData.typeId() == QMetaType::QDateTime ? vbrt::GeneralDate(vData.toDateTime()) : vData.toString());
            } else {
                platform::RecordWriter writer(file);
                if (vData.typeId() == QMetaType::QDateTime)
                    writer.write(vData.toDateTime());
                else
                    writer.write(vData.toString());
            }
            // The day's books: the record is on the disk itself before anything that counts on
            // it (the recovery file losing its note, the exit removing it) goes on.
            file.flushToDisk();
        }
        file.close();
    });
}

bool clsOV_Log::CreateFile(const QString &sFolder, const QString &sFileName)
{
    return mWrite(platform::joinPath(sFolder, sFileName), [](const QString &path) {
        platform::VbFile file;
        file.openForOutput(path);
        file.close();
    });
}

bool clsOV_Log::mWrite(const QString &sPath, const std::function<void(const QString &)> &write)
{
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    try {
        write(sPath);
        result = true;
    } catch (const vbrt::VbError &e) {
        m_lastFaultPath = sPath;
        m_lastFaultError = e.number();
    }
    defaultPointer();
    return result;
}

void clsOV_Log::SetFileAttribute(const QString &sFolder, int16_t nAttributes, const QString &sFileName)
{
    const QString path = platform::joinPath(sFolder, sFileName);
    // The writer changes the marks of the files it writes and of nothing else: a folder or a pipe
    // that stands where the day's file should be keeps its permissions (the write to it fails and
    // is told).
    if (platform::VbFile::isNoFile(path))
        return;
    platform::SetAttr(path, nAttributes);
}

bool clsOV_Log::IsThere(const QString &sFolder, const QString &sFileName)
{
    const QString path = platform::joinPath(sFolder, sFileName);
    return !platform::Dir(path, platform::vb::Normal).isEmpty() || !platform::Dir(path, platform::vb::Hidden).isEmpty()
        || !platform::Dir(path, platform::vb::ReadOnly).isEmpty();
}

void clsOV_Log::WhileWritable(const QString &sFolder, const QString &sFileName, const std::function<void()> &write)
{
    if (IsThere(sFolder, sFileName))
        common::ignoringErrors([&] { SetFileAttribute(sFolder, 0, sFileName); });
    const auto hide = [&] { common::ignoringErrors([&] { SetFileAttribute(sFolder, 3, sFileName); }); };
    try {
        write();
    } catch (...) {
        hide();
        throw;
    }
    hide();
}

} // namespace ovpro
