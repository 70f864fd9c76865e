#pragma once

#include "ovlogimp/IProgressWindow.h"

#include <QString>

#include <functional>
#include <memory>

namespace ovdblib {
class clsMain;
}
namespace ovlogimp {
class clsConnection;
class clsLogAnalysis;
} // namespace ovlogimp
namespace ovrptfct {
class clsRPTFactory;
}
namespace report {
class IReportViewer;
}

namespace ovreports {

// The reports program's service object: where the reports database is, and the three library
// objects the main window works through (the log import, the report factory and the main data
// service), each made on first use. Made once, before the logon; making it settles the reports
// database path, asking when the stored file is not there.
class clsRPTMain
{
public:
    struct Setup
    {
        // The import's progress window; empty: none shown.
        ovlogimp::ProgressWindowFactory progressWindow;
        // Where the factory shows its reports; null: not shown.
        report::IReportViewer *viewer = nullptr;
        // Ends the program when the main data service cannot be made.
        std::function<void()> endProgram;
    };

    clsRPTMain();
    explicit clsRPTMain(Setup setup);
    ~clsRPTMain();
    clsRPTMain(const clsRPTMain &) = delete;
    clsRPTMain &operator=(const clsRPTMain &) = delete;

    // The reports database in use.
    QString DBPath() const { return m_dbPath; }
    // The currency sign of the last GetOVDBLibSettings ("" before, and for a stored sign the
    // sign rule refuses).
    QString MoneySign() const { return m_moneySign; }
    // The log import's connection to the reports database.
    ovlogimp::clsConnection *DBConnection();

    // Made and initialised on the reports database at the first read.
    std::shared_ptr<ovrptfct::clsRPTFactory> OVReportFactory();
    void setOVReportFactory(std::shared_ptr<ovrptfct::clsRPTFactory> factory) { m_factory = std::move(factory); }
    std::shared_ptr<ovlogimp::clsLogAnalysis> OVLogImport();
    void setOVLogImport(std::shared_ptr<ovlogimp::clsLogAnalysis> import) { m_logImport = std::move(import); }
    // Made at the first read; null when it could not be made (the program is then ending).
    std::shared_ptr<ovdblib::clsMain> OV_DBService();
    void setOV_DBService(std::shared_ptr<ovdblib::clsMain> service) { m_dbService = std::move(service); }

    // What became of a daily log handed to ImportLogFile.
    enum class ImportResult {
        Imported,
        // The day was imported before and the operator chose not to update it.
        Skipped,
        // Not imported; the operator has been told.
        Failed,
    };

    // Imports one daily log through the log import made by an earlier OVLogImport; sBadLines gets
    // the lines that fitted no line kind.
    ImportResult ImportLogFile(const QString &sFilePath, QString &sBadLines);
    bool GetOVDBLibSettings();
    // Points the factory and the log import at another reports database. False when that
    // database does not open (the sign-on has said why) or after a run-time error: the program
    // then goes on with the database it had.
    bool ConnectToDatabase(const QString &sDBPath);
    // Stores DBPath as the reports program's setting.
    void SaveDBPath();

    // The program folder's "Reports/ovrpt.mdb".
    static QString DefaultDBPath();

private:
    void mInitialize();
    std::unique_ptr<ovlogimp::clsLogAnalysis> mNewLogImport() const;
    std::unique_ptr<ovrptfct::clsRPTFactory> mNewFactory() const;

    Setup m_setup;
    std::shared_ptr<ovrptfct::clsRPTFactory> m_factory;
    std::shared_ptr<ovlogimp::clsLogAnalysis> m_logImport;
    std::shared_ptr<ovdblib::clsMain> m_dbService;
    QString m_moneySign;
    QString m_dbPath;
};

} // namespace ovreports
