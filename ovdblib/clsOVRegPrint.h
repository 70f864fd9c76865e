#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace platform {
class SettingsBatch;
class SettingsReader;
} // namespace platform

namespace common {
template <typename Object> struct SettingKey;
} // namespace common

namespace ovdblib {

// Bill printing settings and the receipt counter, section "OVPrint" of the console's
// application. The console settings object owns one and the bill printer holds the same
// instance, changing it after its dialogs and with every receipt number and saving it back
// through SavePrintSettings(Registry_Path()).
class clsOVRegPrint
{
public:
    // The application name last passed to GetPrintSettings or SavePrintSettings.
    QString Registry_Path() const { return m_registryPath; }

    // The number of the last receipt issued (key "LastReceiptNumber").
    int32_t ReceiptNo() const { return m_receiptNo; }
    void setReceiptNo(int32_t v) { m_receiptNo = v; }

    QString ReceiptPrefix() const { return m_receiptPrefix; }
    void setReceiptPrefix(const QString &v) { m_receiptPrefix = v; }

    // Bills go out as text, not through the spreadsheet template.
    bool DontUseExcel() const { return m_dontUseExcel; }
    void setDontUseExcel(bool v) { m_dontUseExcel = v; }

    // The spreadsheet bill shows the goods' amounts without their names.
    bool OnlyValues() const { return m_onlyValues; }
    void setOnlyValues(bool v) { m_onlyValues = v; }

    // Spreadsheet lists run one item per line; false: one line, comma-separated.
    bool IsVertical() const { return m_isVertical; }
    void setIsVertical(bool v) { m_isVertical = v; }

    // File name of the spreadsheet template, in the printing library's folder.
    QString Template() const { return m_template; }
    void setTemplate(const QString &v) { m_template = v; }

    // Device name of the printer text bills go to.
    void setDefaultPrinter(const QString &v) { m_defaultPrinter = v; }
    QString DefaultPrinter() const { return m_defaultPrinter; }

    // Both report a failure and stop there; what was read before it stays. A load that finds
    // the same keys spoilt as the load before it does not report them again. A save is one
    // rewrite of the settings file.
    void GetPrintSettings(const QString &sRegPath);
    void SavePrintSettings(const QString &sRegPath);

private:
    // The console settings load and save these together with their own values, through the
    // same read of the file and the same rewrite.
    friend class clsOVRegItem;
    void loadPrintSettings(const QString &sRegPath, const platform::SettingsReader &store);
    void savePrintSettings(const QString &sRegPath, platform::SettingsBatch &batch);
    static std::span<const common::SettingKey<clsOVRegPrint>> keys();

    // A new object holds empty texts, false and 0: the read defaults apply only to a load.
    QString m_defaultPrinter;
    bool m_onlyValues = false;
    bool m_isVertical = false;
    QString m_template;
    QString m_registryPath;
    int32_t m_receiptNo = 0;
    bool m_dontUseExcel = false;
    QString m_receiptPrefix;
    // What the last load reported; empty after a load without a failure.
    QString m_reportedLoadFailure;
};

} // namespace ovdblib
