#pragma once

#include "ovlogimp/IProgressWindow.h"
#include "ovlogimp/clsConnection.h"
#include "ovlogimp/clsItemDateRange.h"
#include "ovlogimp/oveDBAction.h"
#include "platform/vbrt/Collection.h"

#include <QDate>
#include <QString>

#include <memory>

namespace ovlogimp {

class clsItemLogFile;

// The log import as the rest of the suite uses it: imports daily log files into the reports
// database, lists the imported dates and removes one.
//
//     ovlogimp::clsLogAnalysis import(ovlogimp_widgets::progressWindowFactory());
//     import.Initialize(path);
//     if (import.ProcessLogFile(logPath) && !import.UncategorisedLines().isEmpty()) ...
//
// Each day is written in one transaction: an import that fails or is cut short leaves the
// database as it was before it began.
class clsLogAnalysis
{
public:
    // The progress window is made by the factory at Initialize; none given: no window.
    explicit clsLogAnalysis(ProgressWindowFactory progressWindow = {});
    ~clsLogAnalysis();
    clsLogAnalysis(const clsLogAnalysis &) = delete;
    clsLogAnalysis &operator=(const clsLogAnalysis &) = delete;

    // The records of the latest import that fitted no line kind, each behind a CR LF.
    const QString &UncategorisedLines() const { return m_uncategorised; }
    oveDBAction WhatDBAction() const { return m_action; }
    bool IsConnected() const;
    clsConnection *DBConnection() const { return m_connection.get(); }
    // One date record per imported date, keyed by its LogDate as "dd/mm/yyyy".
    const vbrt::Collection<clsItemDateRange> &HistoryLogDates() const { return m_history; }

    // Reloads HistoryLogDates; empty while the database is not open.
    void GetHistoryDates();
    bool ProcessLogFile(const QString &sFilePath);
    // The latest ProcessLogFile gave False because the operator answered No to updating a day
    // imported before: the file was passed over, nothing failed.
    bool UpdateDeclined() const { return m_updateDeclined; }
    // sDateImported (optional) receives when the date was imported.
    bool IsAlreadyImported(const QString &sFileName, QString *sDateImported = nullptr);
    bool DeleteLogDate(const QString &sDate);
    void Initialize(const QString &sDBPath = {});

    // The log date IsAlreadyImported matched last; a re-import takes its date from it.
    QDate matchedLogDate() const { return m_matchedLogDate; }

private:
    bool mbReadRecords(const QStringList &records);

    ProgressWindowFactory m_progressFactory;
    std::unique_ptr<clsConnection> m_connection;
    std::unique_ptr<IProgressWindow> m_progress;
    std::unique_ptr<clsItemLogFile> m_logFile;
    vbrt::Collection<clsItemDateRange> m_history;
    QString m_uncategorised;
    oveDBAction m_action = enuUnspecified;
    bool m_updateDeclined = false;
    QDate m_matchedLogDate;
};

} // namespace ovlogimp
