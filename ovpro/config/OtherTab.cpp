/*
 * Fills the "Other" tab from the saved settings and, while bookmarks are ticked, fills a
 * two-column grid with one row per PC: its ID (shaded and locked) and its bookmark. Row n of the
 * grid is tied to the PC found by key GetPCKey(main, n) both when loading and when saving. Apply
 * copies the two tick boxes into fields the form reads afterwards. It also writes the bookmarks
 * straight to the PC items.
 */
#include "ovpro/config/OtherTab.h"

#include "common/ovComFuncs.h"
#include "ovdblib/clsMain.h"
#include "ovdblib/clsOVRegItem.h"
#include "ovpro/config/frmOV_OptionsForm.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "platform/Services.h"

namespace ovpro::config {
namespace {

using platform::FlexGridModel;

constexpr platform::OleColor kAqua = platform::RGB(0, 255, 255);

} // namespace

OtherTab::OtherTab(frmOV_OptionsForm &form)
    : m_form(form)
{
    fgBookmarks.setUp({ QStringLiteral("PC ID"), QStringLiteral("Bookmark") }, { 960, 960 });
    QObject::connect(
        &fgBookmarks.grid(), &FlexGridModel::BeforeEdit, &fgBookmarks, [this](int row, int col, bool &cancel) {
            common::ignoringErrors([&] { fgBookmarks_BeforeEdit(row, col, cancel); });
        });
    chkUseBookmark.Click = [this] { chkUseBookmark_Click(); };
}

void OtherTab::mSetOther()
{
    auto proc = kOptionsModule.procedure("mSetOther");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        const ovdblib::clsOVRegItem &settings = m_form.settings();
        chkAlwaysOnLine.setValue(common::BoolToCheckValue(settings.AlwaysOnline()));
        chkAutoCheck.setValue(common::BoolToCheckValue(settings.AutoCheck()));
        chkUseBookmark.setValue(common::BoolToCheckValue(settings.UseBookmark()));
        proc.step("02");
        // Runs the click handler so that m_useBookmarks, the grid and the frame follow the loaded
        // tick just as a click would.
        chkUseBookmark_Click();
    });
}

void OtherTab::chkUseBookmark_Click()
{
    if (chkUseBookmark.Ticked()) {
        m_useBookmarks = true;
        mbLoadBookmarkGrid();
        fraBookmark.setEnabled(true);
        return;
    }
    m_useBookmarks = false;
    // Unticked, the scrollable rows are emptied, so a later tick reloads them from the PC items
    // instead of keeping unsaved edits.
    fgBookmarks.grid().Clear(platform::flexClearScrollable, platform::flexClearEverything);
    fraBookmark.setEnabled(false);
}

bool OtherTab::mbLoadBookmarkGrid()
{
    auto proc = kOptionsModule.procedure("mbLoadBookmarkGrid");
    platform::HourglassScope hourglass;
    bool result = false;
    proc.run([&] {
        proc.step("01");
        const auto pcs = m_form.dataService().PCItems();
        if (!pcs)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        FlexGridModel &grid = fgBookmarks.grid();
        // Row 0 is the header, so three PCs give four rows, with the PCs on rows 1 to 3.
        grid.setRows(pcs->count() + 1);
        proc.step("02");
        for (int n = 1; n <= pcs->count(); ++n) {
            const auto pc = moGetPCItem(GetPCKey(*m_form.host().main, static_cast<int16_t>(n)));
            if (!pc)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            grid.setTextMatrix(n, ColPCID, pc->PCID());
            grid.setCell(platform::flexcpBackColor, n, ColPCID, QVariant::fromValue<platform::OleColor>(kAqua));
            // Shown trimmed, but the save writes the cell text back unchanged.
            grid.setTextMatrix(n, ColBookmark, pc->Bookmark().trimmed());
        }
        result = true;
    });
    return result;
}

void OtherTab::fgBookmarks_BeforeEdit(int, int Col, bool &Cancel)
{
    // The PC ID column is locked, so only the bookmarks can be edited.
    if (Col == ColPCID)
        Cancel = true;
}

void OtherTab::mApplyOther()
{
    auto proc = kOptionsModule.procedure("mApplyOther");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        m_form.mShowProgress(40);
        m_alwaysOnline = chkAlwaysOnLine.Ticked();
        m_autoCheck = chkAutoCheck.Ticked();
        proc.step("02");
        m_form.mShowProgress(100);
        // Bookmarks are written to the data service here and now, and only while the box is
        // ticked; the two tick boxes are merely copied into fields.
        if (m_useBookmarks)
            mbSaveBookmarkGrid();
        proc.step("03");
        m_form.mShowProgress(0);
    });
}

bool OtherTab::mbSaveBookmarkGrid()
{
    auto proc = kOptionsModule.procedure("mbSaveBookmarkGrid");
    platform::HourglassScope hourglass;
    bool result = false;
    proc.run([&] {
        proc.step("01");
        ovdblib::clsMain &data = m_form.dataService();
        const auto pcs = data.PCItems();
        if (!pcs)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const FlexGridModel &grid = fgBookmarks.grid();
        // Walks the PCs by the same 1-based keys the load used, so each row's text goes to the PC
        // that row was shown for.
        for (int n = 1; n <= pcs->count(); ++n) {
            const auto pc = moGetPCItem(GetPCKey(*m_form.host().main, static_cast<int16_t>(n)));
            if (!pc)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            // As typed, outer blanks and all.
            pc->setBookmark(grid.TextMatrix(n, ColBookmark));
        }
        proc.step("02");
        // The result is that of the bulk update; it stays false if anything before it raised.
        result = data.Update_PCItems();
    });
    return result;
}

ovdblib::PCItemPtr OtherTab::moGetPCItem(const QString &sKey)
{
    auto proc = kOptionsModule.procedure("moGetPCItem");
    ovdblib::PCItemPtr result;
    // Callers treat an empty result as ObjectNotSet.
    proc.run([&] { result = m_form.dataService().PCItems()->item(sKey); });
    return result;
}

} // namespace ovpro::config
