#include "ovdblib/clsOVRegPrint.h"

#include "common/modErrorHandling.h"
#include "platform/Services.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/Convert.h"

namespace ovdblib {
namespace {

// This class has always reported under its former name; halls' support notes quote it.
const QString kPlace = QStringLiteral("clsPrinterSettings");
const QString kSection = QStringLiteral("OVPrint");

QString read(const QString &app, const char *key, const QString &defaultValue)
{
    return platform::GetSetting(app, kSection, QString::fromLatin1(key), defaultValue);
}

void write(const QString &app, const char *key, const QString &value)
{
    platform::SaveSetting(app, kSection, QString::fromLatin1(key), value);
}

} // namespace

void clsOVRegPrint::GetPrintSettings(const QString &sRegPath)
{
    common::Procedure proc(common::Deliverable::OVDBLib, common::Place(kPlace, "GetPrintSettings"));
    proc.run([&] {
        platform::HourglassScope hourglass;
        m_registryPath = sRegPath;
        m_defaultPrinter = read(sRegPath, "DefaultPrinter", QString());
        m_template = read(sRegPath, "Template", QString());
        m_isVertical = vbrt::CBool(read(sRegPath, "IsVertical", vbrt::CStr(true)));
        m_onlyValues = vbrt::CBool(read(sRegPath, "OnlyValues", vbrt::CStr(false)));
        m_receiptNo = vbrt::CLng(read(sRegPath, "LastReceiptNumber", QStringLiteral("0")));
        m_dontUseExcel = vbrt::CBool(read(sRegPath, "DontUseExcel", vbrt::CStr(true)));
        m_receiptPrefix = read(sRegPath, "ReceiptPrefix", m_receiptPrefix);
    });
}

void clsOVRegPrint::SavePrintSettings(const QString &sRegPath)
{
    common::Procedure proc(common::Deliverable::OVDBLib, common::Place(kPlace, "SavePrintSettings"));
    proc.run([&] {
        platform::HourglassScope hourglass;
        m_registryPath = sRegPath;
        write(sRegPath, "DefaultPrinter", m_defaultPrinter);
        write(sRegPath, "Template", m_template);
        write(sRegPath, "IsVertical", vbrt::CStr(m_isVertical));
        write(sRegPath, "OnlyValues", vbrt::CStr(m_onlyValues));
        write(sRegPath, "LastReceiptNumber", QString::number(m_receiptNo));
        write(sRegPath, "DontUseExcel", vbrt::CStr(m_dontUseExcel));
        write(sRegPath, "ReceiptPrefix", m_receiptPrefix);
    });
}

} // namespace ovdblib
