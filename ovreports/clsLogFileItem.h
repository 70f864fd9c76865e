#pragma once

#include <QString>

namespace ovreports {

// One daily log file of the import tab's list.
class clsLogFileItem
{
public:
    // The log's date is already in the reports database.
    bool IsImported() const { return m_isImported; }
    void setIsImported(bool value) { m_isImported = value; }
    // Log folder and file name.
    QString FullPath() const { return m_fullPath; }
    void setFullPath(const QString &value) { m_fullPath = value; }
    // When the date was imported, as the log import says it.
    QString ImportedDate() const { return m_importedDate; }
    void setImportedDate(const QString &value) { m_importedDate = value; }
    // "DD-MM-YYYY.txt".
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &value) { m_fileName = value; }

private:
    bool m_isImported = false;
    QString m_fullPath;
    QString m_importedDate;
    QString m_fileName;
};

} // namespace ovreports
