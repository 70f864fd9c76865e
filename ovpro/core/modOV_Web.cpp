/*
 * Builds the Go menu from a file of name and address records, and opens web addresses. ParseGoMenu
 * turns the file's text into pairs, ReadGoMenuItems adds them to the root object's GoMenus
 * collection, and LoadGoMenu copies that collection into the window's Go menu array. The hourglass
 * is reset after each read even when an error was ignored.
 */
#include "ovpro/core/modOV_Web.h"

#include "common/modErrorHandling.h"
#include "ovpro/core/IConsoleMenus.h"
#include "ovpro/core/clsOV_Main.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/files/TextCodec.h"
#include "platform/net/NetworkState.h"

#include <QFile>
#include <QUrl>

namespace ovpro {

QString GoMenuFilePath()
{
    return platform::joinPath(platform::programFolder(), QStringLiteral("Dll\\mgi.mgi"));
}

bool ParseGoMenu(const QString &sText, QList<std::pair<QString, QString>> &entries)
{
    entries.clear();
    // The lines are joined with nothing between them, so a record may run over several lines.
    QString text = sText;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    // Empty text, even text of line breaks only, is a valid file with no entries.
    if (text.isEmpty())
        return true;
    for (const QString &record : text.split(QLatin1Char('|'))) {
        const QStringList fields = record.split(QLatin1Char(','));
        if (fields.size() < 2) {
            entries.clear();
            return false;
        }
        entries.append({ fields.at(0).trimmed(), fields.at(1).trimmed() });
    }
    return true;
}

bool ReadGoMenuItems(clsOV_Main &objMain)
{
    platform::pointer().setScreen(platform::PointerHourglass);
    bool result = false;
    common::ignoringErrors([&] {
        QFile file(GoMenuFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QString text = platform::decodeText(file.readAll());
        file.close();
        QList<std::pair<QString, QString>> entries;
        if (!ParseGoMenu(text, entries))
            return;
        auto colGoMenus = objMain.GoMenus();
        // Keys count from "0" in file order; the collection is read back by position from 1.
        for (qsizetype i = 0; i < entries.size(); ++i) {
            auto item = std::make_shared<clsMenuGoItem>();
            item->setName(entries[i].first);
            item->setURL(entries[i].second);
            colGoMenus->add(item, QString::number(i));
        }
        // Set only after every entry is added; a failed open or parse leaves it false.
        result = true;
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

void LoadGoMenu(clsOV_Main &objMain, IConsoleMenus &frm)
{
    frm.setMousePointer(platform::PointerHourglass);
    common::ignoringErrors([&] {
        if (!ReadGoMenuItems(objMain))
            return;
        auto colGoMenus = objMain.GoMenus();
        const int n = colGoMenus->count();
        // Starts at 1 because element 0 of the menu array already exists, so n entries need n-1
        // more loaded.
        for (int i = 1; i < n; ++i)
            frm.mnuGoArray().Load(static_cast<int16_t>(i));
        for (int i = 0; i < n; ++i) {
            // The collection is indexed from 1, the menu array from 0.
            const auto &item = colGoMenus->item(i + 1);
            frm.mnuGoArray().setCaption(static_cast<int16_t>(i), item->Name().trimmed());
            frm.mnuGoArray().setTag(static_cast<int16_t>(i), item->URL().trimmed());
        }
    });
    frm.setMousePointer(platform::PointerDefault);
}

void OpenWebLink(const QString &sURL)
{
    common::ignoringErrors([&] {
        const QUrl url(sURL.trimmed(), QUrl::StrictMode);
        // Empty, malformed and non-web addresses are dropped without a message.
        if (sURL.trimmed().isEmpty() || !url.isValid())
            return;
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            return;
        platform::shell().openWebAddress(url.toString());
    });
}

bool IsIternetConnected(platform::INetworkState &network)
{
    common::Procedure proc(common::Deliverable::OVPro, QStringLiteral("modOV_Web:IsIternetConnected"));
    bool result = false;
    proc.run([&] { result = network.isConnected(); });
    // Reset here so any hourglass left by the caller is cleared whether or not the check failed.
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

} // namespace ovpro
