#pragma once

#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsMemberItem.h"
#include "patronstore/report/IReport.h"

#include <memory>

namespace report {
class IReportViewer;
}

namespace patronstore {

class acrAllMembers;
class acrMember;

// What the three reports share: showing, printing and saving the layout Create made.
class MemberReport : public IReport
{
public:
    MemberReport(HostPtr host, report::IReportViewer *viewer, const char *className);
    ~MemberReport() override;

    void Show(bool bModal = false) override;
    void PrintIt() override;
    void SaveIt(const QString &sFullPath) override;
    report::BandReport *CurrentReport() override;

protected:
    // The layout or 91 when Create has not made one.
    report::BandReport &layout() const;
    QString place(const char *procedure) const;

    HostPtr m_host;
    report::IReportViewer *m_viewer;
    const char *m_className;
    std::unique_ptr<report::BandReport> m_layout;
};

// "Member Account Details": each member with its account's transactions.
class clsRTransactions : public MemberReport
{
public:
    clsRTransactions(HostPtr host, report::IReportViewer *viewer);
    QString Name() const override { return QStringLiteral("Member Account Details"); }
    enumReportTypes ReportType() const override { return ertMemberDetails; }
    bool Create(int eSort = ersUnspecified, const std::optional<QString> &memberID = std::nullopt) override;

    // The query Create runs, with its bound values.
    static QString sqlText(int eSort, const std::optional<QString> &memberID, QVariantList *params);

private:
    MemberCollection m_members;
};

// The two member lists: members whose due date lies after today (valid) or before it
// (expired); a member due today is in neither.
class MemberListReport : public MemberReport
{
public:
    MemberListReport(HostPtr host, report::IReportViewer *viewer, const char *className, bool expired);
    bool Create(int eSort = ersUnspecified, const std::optional<QString> &memberID = std::nullopt) override;

    static QString sqlText(
        enumReportTypes type, int eSort, const std::optional<QString> &memberID, QVariantList *params);

private:
    bool m_expired;
};

class clsRValidMembers : public MemberListReport
{
public:
    clsRValidMembers(HostPtr host, report::IReportViewer *viewer);
    QString Name() const override { return QStringLiteral("Valid Memberships"); }
    enumReportTypes ReportType() const override { return ertValidMembers; }
};

class clsRDueMembers : public MemberListReport
{
public:
    clsRDueMembers(HostPtr host, report::IReportViewer *viewer);
    QString Name() const override { return QStringLiteral("Expired Memberships"); }
    enumReportTypes ReportType() const override { return ertDueMembers; }
};

// The member factory's report calls. They live beside the reports, as the factory's library
// needs no painting: GetReport gives a new report of the type, none for any other value;
// PrintMember previews (modal when asked) or prints the statement of one member.
std::unique_ptr<IReport> GetReport(const HostPtr &host, int eWhatReport, report::IReportViewer *viewer);
void PrintMember(
    const HostPtr &host, const MemberPtr &objMember, bool bModal, bool bToPrinter, report::IReportViewer *viewer);

} // namespace patronstore
