/*
 * Creates the console's options object and, in its constructor, loads it from the data service.
 * That load runs under the hourglass pointer: values and users, then the settings strings, then PC
 * items and hooks, each step only when the one before it succeeded. The data service's
 * Notification signal is wired to a message box for as long as that service is held. Settings
 * strings are matched to fields of the clsOV_Strings bag by their position in the collection, and
 * Update_Strings writes the bag back into the same positions before the service stores them.
 * CreateDynamicIPsBuffer expands the stored start and end addresses into one menu item per
 * address.
 */
#include "ovpro/core/clsOV_Options.h"

#include "common/modErrorHandling.h"
#include "ovdblib/CurrencySign.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

#include <array>

namespace ovpro {
namespace {

using common::Deliverable;

const QString kCrLf = QStringLiteral("\r\n");

const common::Module kModule(common::Deliverable::OVPro, "clsOV_Options");

// Rounds the numeric reading of one dotted part to a whole number; applied to both ends of a part
// only after that part has passed the backwards check.
qint64 octetValue(const QString &part)
{
    return vbrt::toWhole<qint64>(vbrt::Round(vbrt::Val(part)));
}

} // namespace

// Example: caption "Sign", where "(stored: 1)" and takes "one character" give "\"Sign\" (stored:
// 1) must be one character." With an empty sWhere no extra space is added.
QString RefusedValueText(const QString &sCaption, const QString &sWhere, const QString &sTakes)
{
    QString text = QLatin1Char('"') + sCaption + QLatin1Char('"');
    if (!sWhere.isEmpty())
        text += QLatin1Char(' ') + sWhere;
    return text + QStringLiteral(" must be ") + sTakes + QLatin1Char('.');
}

clsOV_Options::clsOV_Options(QObject *parent)
    : QObject(parent)
{
    // A return from the lambda only leaves the lambda, so the pointer is set back below whichever
    // step the load stops at.
    platform::pointer().setScreen(platform::PointerHourglass);
    auto proc = kModule.procedure("Class_Initialize");
    proc.run([&] {
        proc.step("01");
        setOVDBLib(std::make_shared<ovdblib::clsMain>());
        proc.step("02");
        // Without a connection nothing else is loaded, and both IsConnected and IsLoaded then
        // report false.
        if (!m_objOVDBLib->IsConnected())
            return;
        proc.step("03");
        if (!mbGetArrays())
            return;
        proc.step("04");
        m_objStrings = std::make_shared<clsOV_Strings>();
        proc.step("05");
        // An unusable station count stops the load here, before setArrMax and the PC records. The
        // refused text stays in m_unusableStationCount for the start-up to read.
        if (!mbGet_StringData() || m_unusableStationCount)
            return;
        proc.step("06");
        // The data service is given the station count before Get_PCItems runs.
        m_objOVDBLib->setArrMax(m_objStrings->ArrMax());
        proc.step("07");
        if (!m_objOVDBLib->Get_PCItems())
            return;
        proc.step("08");
        m_objOVDBLib->Get_Hooks();
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

clsOV_Options::~clsOV_Options()
{
    QObject::disconnect(m_notification);
}

void clsOV_Options::setOVDBLib(std::shared_ptr<ovdblib::clsMain> objOVDBLib)
{
    // The old service is disconnected before it is replaced, so its warnings stop reaching this
    // object; passing null leaves no connection at all. The direct connection shows the box inside
    // the emitting call.
    QObject::disconnect(m_notification);
    m_objOVDBLib = std::move(objOVDBLib);
    if (m_objOVDBLib) {
        m_notification = connect(m_objOVDBLib.get(), &ovdblib::clsMain::Notification, this,
            &clsOV_Options::m_objOVDBLib_Notification, Qt::DirectConnection);
    }
}

bool clsOV_Options::IsConnected() const
{
    return m_objOVDBLib && m_objOVDBLib->IsConnected();
}

bool clsOV_Options::DatabaseInUse() const
{
    return m_objOVDBLib && m_objOVDBLib->IsInUse();
}

bool clsOV_Options::IsLoaded() const
{
    // Every collection is checked because a load that stops at any step leaves the later ones
    // unset.
    return IsConnected() && m_objStrings && m_objOVDBLib->ValuesCollection() && m_objOVDBLib->UsersCollection()
        && m_objOVDBLib->PCItems() && m_objOVDBLib->Hooks();
}

bool clsOV_Options::mbGetArrays()
{
    auto proc = kModule.procedure("mbGetArrays");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        if (!m_objOVDBLib->Get_ValuesCollection() || !m_objOVDBLib->Get_UsersCollection())
            return;
        proc.step("02");
        // A hall without any category keeps an empty list and goes on loading: the options
        // dialog is where categories are added again.
        QStringList captions;
        // Category names keep the users collection's order; an empty collection gives an empty
        // list and still succeeds.
        for (const auto &user : *m_objOVDBLib->UsersCollection())
            captions << user->CalcName();
        m_userCaptions = captions;
        result = true;
    });
    return result;
}

bool clsOV_Options::mbGet_StringData()
{
    auto proc = kModule.procedure("mbGet_StringData");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        if (!m_objOVDBLib->Get_StringDataCollection())
            return;
        proc.step("02");
        m_colStrings = m_objOVDBLib->StringDataCollection();
        if (!m_colStrings || m_colStrings->isEmpty())
            return;
        proc.step("03");
        // Positions are 1-based, as item() takes them. Positions without a case are skipped here,
        // and Update_Strings skips the same ones, so their stored text is never rewritten.
        for (int position = 1; position <= m_colStrings->count(); ++position) {
            const QString text = m_colStrings->item(position)->StringDesc();
            switch (position) {
            case ovdblib::eLogFilePath:
                m_objStrings->setLogFileDefault(text);
                break;
            case ovdblib::eLogCopyPath:
                m_objStrings->setLogFileCopy(text);
                break;
            case ovdblib::eCreateLogCopy:
                m_objStrings->setCreateLogFileCopy(vbrt::CInt(text));
                break;
            case ovdblib::eSign:
                m_objStrings->setSign(text);
                break;
            case ovdblib::eArrMax:
                // StationCount gives no value when the text is no usable count; the text is then
                // kept, and the caller stops the load.
                if (const auto count = ovdblib::clsMain::StationCount(text))
                    m_objStrings->setArrMax(*count);
                else
                    m_unusableStationCount = text;
                break;
            default:
                break;
            }
        }
        result = true;
    });
    return result;
}

void clsOV_Options::ReportUnusableSign() const
{
    // Nothing is shown while the strings are not loaded, or when the stored sign is one the rule
    // takes.
    if (!m_objStrings || ovdblib::CurrencySignTaken(m_objStrings->StoredSign()))
        return;
    platform::MsgBox(RefusedValueText(ovdblib::CurrencySignField(),
                         QStringLiteral("(stored: %1)").arg(m_objStrings->StoredSign()), ovdblib::CurrencySignRule())
            + kCrLf
            + QStringLiteral("Amounts are shown and logged without a sign until it is put right in Tools > OV "
                             "Configurations..., \"1. General\"."),
        platform::vb::Exclamation, kModule.title());
}

bool clsOV_Options::Update_Strings()
{
    auto proc = kModule.procedure("Update_Strings");
    bool result = false;
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        // The collection, the bag and the service all come from the load, so a load that stopped
        // before the strings raises ObjectNotSet here.
        if (!m_colStrings || !m_objStrings || !m_objOVDBLib)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        for (int position = 1; position <= m_colStrings->count(); ++position) {
            const auto &item = m_colStrings->item(position);
            switch (position) {
            case ovdblib::eLogFilePath:
                item->setStringDesc(m_objStrings->LogFileDefault());
                break;
            case ovdblib::eLogCopyPath:
                item->setStringDesc(m_objStrings->LogFileCopy());
                break;
            case ovdblib::eCreateLogCopy:
                item->setStringDesc(QString::number(m_objStrings->CreateLogFileCopy()));
                break;
            case ovdblib::eSign:
                item->setStringDesc(m_objStrings->StoredSign());
                break;
            case ovdblib::eArrMax:
                item->setStringDesc(QString::number(m_objStrings->ArrMax()));
                break;
            default:
                break;
            }
        }
        proc.step("02");
        // The collection, edited in place, is handed back before Update_StringData stores it; the
        // result is that call's.
        m_objOVDBLib->setStringDataCollection(m_colStrings);
        proc.step("03");
        result = m_objOVDBLib->Update_StringData();
    });
    return result;
}

void clsOV_Options::CreateDynamicIPsBuffer()
{
    common::Procedure proc(Deliverable::OVPro, common::Place("clsOV_Options", "mCreateDynamicIPsBuffer"));
    proc.run([&] {
        proc.step("01");
        if (!m_objOVDBLib)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const auto settings = m_objOVDBLib->OVRegObj()->OVRegItem();
        const QStringList startParts = settings->DynamicIPStart().split(QLatin1Char('.'));
        const QStringList endParts = settings->DynamicIPEnd().split(QLatin1Char('.'));

        proc.step("02");
        std::array<qint64, 4> from {};
        std::array<qint64, 4> to {};
        for (int i = 0; i < 4; ++i) {
            const QString &startPart = vbrt::field(startParts, i);
            const QString &endPart = vbrt::field(endParts, i);
            if (vbrt::Round(vbrt::Val(endPart) - vbrt::Val(startPart)) < 0) {
                platform::MsgBox(QStringLiteral("Incorrect range of dynamic IP Addresses!") + kCrLf + startPart
                        + QStringLiteral(" should be after ") + endPart + kCrLf
                        + QStringLiteral("Please correct it in OV Configuration Menu"),
                    platform::vb::Exclamation, kModule.title());
                return;
            }
            from[static_cast<size_t>(i)] = octetValue(startPart);
            to[static_cast<size_t>(i)] = octetValue(endPart);
        }

        proc.step("03");
        qint64 count = 1;
        for (size_t i = 0; i < 4; ++i) {
            count *= std::max<qint64>(to[i] - from[i] + 1, 1);
            if (count > MaxDynamicIPs) {
                platform::MsgBox(QStringLiteral("Incorrect range of dynamic IP Addresses!") + kCrLf
                        + QStringLiteral("The range holds more than 1024 addresses.") + kCrLf
                        + QStringLiteral("Please correct it in OV Configuration Menu"),
                    platform::vb::Exclamation, kModule.title());
                return;
            }
        }

        proc.step("04");
        // Addresses come out with the last part changing fastest. The new list replaces the old
        // one only once it is complete, so a refused range never leaves a partial list.
        auto addresses = vbrt::makeCollection<clsMenuGoItem>();
        for (qint64 a = from[0]; a <= to[0]; ++a) {
            for (qint64 b = from[1]; b <= to[1]; ++b) {
                for (qint64 c = from[2]; c <= to[2]; ++c) {
                    for (qint64 d = from[3]; d <= to[3]; ++d) {
                        auto item = std::make_shared<clsMenuGoItem>();
                        item->setURL(QStringLiteral("%1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d));
                        addresses->add(item);
                    }
                }
            }
        }
        m_colDynamicIPs = addresses;
    });
}

void clsOV_Options::m_objOVDBLib_Notification(const QString &sMessage)
{
    // Shown once for each Notification the current data service emits.
    platform::MsgBox(sMessage, platform::vb::Exclamation, kModule.title());
}

} // namespace ovpro
