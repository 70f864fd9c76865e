#include "ovpro/core/clsOneWindow.h"

#include "common/modErrorHandling.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileStatements.h"
#include "platform/files/RecordReader.h"
#include "platform/files/RecordWriter.h"
#include "platform/files/TextCodec.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

#include <QSaveFile>
#include <QStringList>

namespace ovpro {
namespace {

const QString kFileName = QStringLiteral("arf.dat");

const common::Module kModule(common::Deliverable::OVPro, "clsOneWindow");

QString stationRecord(const clsOW_Member &m)
{
    QStringList fields { QString::number(m.PCIndex()), vbrt::CStr(m.LocalDefault()) };
    if (m.LocalDefault()) {
        fields << m.B4StateString() << m.GetGoodsQty() << m.MemberID();
    } else {
        fields << m.StartTime() << m.EndTime() << m.TotalTime() << m.UserName() << m.TotalUser() << m.GetGoodsQty()
               << m.TotalGoods() << m.Total() << m.MemberID();
    }
    return fields.join(QLatin1Char('@'));
}

} // namespace

clsOneWindow::clsOneWindow(clsOV_Main &objMain, SaveFileFactory saveFile)
    : m_objMain(objMain)
    , m_saveFile(std::move(saveFile))
{ }

QString clsOneWindow::ARFilePath()
{
    return platform::joinPath(platform::programFolder(), kFileName);
}

vbrt::CollectionPtr<clsOW_Member> clsOneWindow::OWMembers()
{
    if (!m_colMembers)
        m_colMembers = vbrt::makeCollection<clsOW_Member>();
    return m_colMembers;
}

bool clsOneWindow::CreateOWMembers()
{
    auto proc = kModule.procedure("CreateOWMembers");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        m_colMembers = vbrt::makeCollection<clsOW_Member>();
        proc.step("02");
        const auto options = m_objMain.OV_Options();
        const auto strings = options->Strings();
        if (!strings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const int16_t stations = strings->ArrMax();
        proc.step("03");
        for (int16_t n = 1; n <= stations; ++n) {
            auto member = std::make_shared<clsOW_Member>();
            member->setPCIndex(n);
            member->BuildPOSCollection(options->OVDBLib()->ValuesCollection());
            UpdateNetworkAddress(*member);
            m_colMembers->add(member, QString::number(n));
        }
        result = true;
    });
    return result;
}

void clsOneWindow::UpdateNetworkAddress(clsOW_Member &objMember)
{
    auto proc = kModule.procedure("UpdateNetworkAddress");
    proc.run([&] {
        proc.step("01");
        const auto records = m_objMain.OV_Options()->OVDBLib()->PCItems();
        if (!records)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const auto &record = records->item(GetPCKey(m_objMain, objMember.PCIndex()));
        proc.step("02");
        const bool networkPath = m_objMain.OV_RegSettings()->OVRegItem()->NetworkConnectionMode() == 2;
        objMember.setConnectionStr(networkPath ? record->NetPath() : record->IPAddress());
    });
}

void clsOneWindow::TarnsferOWMember(int16_t nFrom, int16_t nTo)
{
    auto proc = kModule.procedure("TarnsferOWMember");
    proc.run([&] {
        proc.step("01");
        const auto members = OWMembers();
        const auto source = members->item(static_cast<int>(nFrom));
        const auto target = members->item(static_cast<int>(nTo));
        proc.step("02");
        target->setEndTime(source->EndTime());
        target->BuildPOSCollection(source->POSs());
        target->setInUse(source->InUse());
        target->setLocalDefault(source->LocalDefault());
        target->setLogString(source->LogString());
        target->setStartTime(source->StartTime());
        target->setTotal(source->Total());
        target->setTotalGoods(source->TotalGoods());
        target->setTotalTime(source->TotalTime());
        target->setTotalUser(source->TotalUser());
        target->setUserName(source->UserName());
        target->setB4StateString(source->B4StateString());
        target->setMemberID(source->MemberID());
        proc.step("03");
        source->Clear();
    });
}

void clsOneWindow::AutoSave()
{
    mAutoSave(false);
}

void clsOneWindow::AutoSaveAfterChange(bool bQuiet)
{
    int32_t period = 0;
    common::ignoringErrors([&] { period = m_objMain.OV_RegSettings()->OVRegItem()->AutorecoveryMin(); });
    if (period >= 1)
        mAutoSave(bQuiet || m_bSaveFailureShown);
}

void clsOneWindow::mAutoSave(bool bQuiet)
{
    auto proc = kModule.procedure("AutoSave");
    const bool saved = proc.run(
        [&] {
            proc.step("01");
            const QString path = ARFilePath();
            std::unique_ptr<QSaveFile> file = m_saveFile ? m_saveFile(path) : std::make_unique<QSaveFile>(path);
            if (!file || !file->open(QIODevice::WriteOnly))
                vbrt::raise(vbrt::errnum::PathFileAccessError);
            auto write = [&](const QString &record) {
                const QByteArray bytes
                    = platform::encodeText(platform::RecordWriter::textRecord(record), platform::TextEncoding::Utf8)
                    + "\r\n";
                platform::writeChecked(*file, bytes);
            };
            proc.step("02");
            for (const auto &member : *OWMembers()) {
                if (member->InUse())
                    write(stationRecord(*member));
            }
            proc.step("03");
            // Plain number text: the total reads back the same whatever the machine's locale.
            write(QLatin1Char('#') + vbrt::CStr(m_objMain.DeriveRunningTotal()));
            proc.step("04");
            platform::commitChecked(*file);
        },
        [&](const vbrt::VbError &) { return bQuiet; });
    if (saved)
        m_bSaveFailureShown = false;
    else if (!bQuiet)
        m_bSaveFailureShown = true;
}

void clsOneWindow::AutoRecover()
{
    auto proc = kModule.procedure("AutoRecover");
    proc.run([&] {
        proc.step("01");
        const QString path = ARFilePath();
        if (platform::Dir(path, platform::vb::Normal) != kFileName)
            return;

        proc.step("02");
        bool readable = true;
        qint64 hours = 0;
        try {
            hours = qAbs(vbrt::DateDiff(QStringLiteral("h"), platform::FileDateTime(path), platform::clock().now()));
        } catch (const vbrt::VbError &) {
            readable = false;
        }
        if (readable && hours > 3) {
            readable = platform::MsgBox(QStringLiteral("Auto-recovery file is more than 3 hours old.\r\n"
                                                       "Some information could be out of date and may be loaded "
                                                       "incorrectly. Proceed?"),
                           platform::vb::Question | platform::vb::YesNo, kModule.title())
                == platform::vb::ResultYes;
        }
        if (!readable) {
            DeleteARFile();
            return;
        }

        proc.step("03");
        const QStringList records = platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line);
        const auto members = OWMembers();
        proc.step("04");
        for (const QString &record : records) {
            if (record.isEmpty())
                continue;
            if (record.startsWith(QLatin1Char('#'))) {
                m_objMain.setPreviousTotal(record.mid(1));
                continue;
            }
            const QStringList fields = record.split(QLatin1Char('@'));
            const double station = vbrt::CDbl(vbrt::field(fields, 0));
            for (int j = 1; j <= members->count(); ++j) {
                if (station != j)
                    continue;
                const auto &member = members->item(j);
                if (vbrt::CBool(vbrt::field(fields, 1))) {
                    member->setLocalDefault(true);
                    member->setB4StateString(vbrt::field(fields, 2));
                    member->SetGoodsQty(vbrt::field(fields, 3));
                    member->setMemberID(vbrt::field(fields, 4));
                } else {
                    member->setLocalDefault(false);
                    member->setStartTime(vbrt::field(fields, 2));
                    member->setEndTime(vbrt::field(fields, 3));
                    member->setTotalTime(vbrt::field(fields, 4));
                    member->setUserName(vbrt::field(fields, 5));
                    member->setTotalUser(vbrt::field(fields, 6));
                    member->SetGoodsQty(vbrt::field(fields, 7));
                    member->setTotalGoods(vbrt::field(fields, 8));
                    member->setTotal(vbrt::field(fields, 9));
                    member->setMemberID(vbrt::field(fields, 10));
                }
                member->setInUse(true);
            }
        }
    });
}

void clsOneWindow::DeleteARFile()
{
    platform::removeFileQuietly(ARFilePath());
}

} // namespace ovpro
