#pragma once

#include "ovdblib/CurrencySign.h"

#include <QString>

#include <cstdint>

namespace ovpro {

// The settings strings the console works with, as the options object loaded them. A plain bag:
// the options dialog and the start-up change it in place, and nothing is stored until the
// options object's Update_Strings.
class clsOV_Strings
{
public:
    // Folder of the daily log files.
    QString LogFileDefault() const { return m_logFileDefault; }
    void setLogFileDefault(const QString &v) { m_logFileDefault = v; }

    // Folder of the copy of the daily log.
    QString LogFileCopy() const { return m_logFileCopy; }
    void setLogFileCopy(const QString &v) { m_logFileCopy = v; }

    // 1: the copy of the daily log is written.
    int16_t CreateLogFileCopy() const { return m_createLogFileCopy; }
    void setCreateLogFileCopy(int16_t v) { m_createLogFileCopy = v; }

    // Number of stations (PC slots) of the hall.
    int16_t ArrMax() const { return m_arrMax; }
    void setArrMax(int16_t v) { m_arrMax = v; }

    // Currency sign of amounts: the stored one when the sign rule takes it, else none. The bag
    // keeps the stored text as it is, so that writing the strings back changes no sign that
    // the operator did not change.
    QString Sign() const { return ovdblib::UsableCurrencySign(m_sign); }
    QString StoredSign() const { return m_sign; }
    void setSign(const QString &v) { m_sign = v; }

private:
    QString m_logFileDefault;
    QString m_logFileCopy;
    int16_t m_createLogFileCopy = 0;
    int16_t m_arrMax = 0;
    QString m_sign;
};

} // namespace ovpro
