/*
 * Builds and fills the member list views and keeps windows placed and busy. SetUpMemberList gives
 * a list its columns and pictures. gPopulateListView refills a list from a member collection and
 * re-sorts and re-sizes it. SortOnColumnClick flips the sort order on each header click.
 * WindowBusy disables a window's controls for a scope and then gives them back. KeepFrameOnScreen
 * clamps a window into its screen's available area. It leaves a watcher on the window that clamps
 * again until the window system reports the frame.
 */
#include "ovmemdb/widgets/MemberLists.h"

#include "ovmemdb/MemberTexts.h"
#include "ovmemdb/widgets/MemDBPictures.h"
#include "patronstore/clsMemberItem.h"
#include "platform/Services.h"
#include "platform/widgets/ListView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QTreeWidgetItem>

#include <algorithm>

namespace ovmemdb {

void SetUpMemberList(platform::ListView &lvw)
{
    // Each column gets its header text and a key taken from the shared column table.
    for (const MemberColumn &column : MemberColumns)
        lvw.addColumn(QLatin1String(column.header), QLatin1String(column.key));
    lvw.setSmallIcons(MemberListIcons());
    // The first click on a column sorts it ascending.
    lvw.setSortOrder(Qt::DescendingOrder);
    // Sized to the headers at once, so an empty list already shows readable columns.
    gAutoSizeListView(lvw, true);
}

void gPopulateListView(platform::ListView &lvw, const patronstore::MemberCollection &colMembers)
{
    common::Procedure proc = ModMain.procedure("gPopulateListView Method");
    proc.run([&] {
        // The pointer goes back to default only after proc.run has returned, outside the body.
        platform::pointer().setScreen(platform::PointerHourglass);
        proc.step("00");
        lvw.clearItems();
        proc.step("01");
        // A null collection leaves the list empty, but it is still sorted and sized.
        if (colMembers) {
            for (const patronstore::MemberPtr &member : *colMembers) {
                proc.step("02");
                const QStringList texts = MemberListTexts(*member);
                // Column 0 and the picture go in with the row. The key is "a" followed by the
                // member's identifier, and the picture follows IsDue.
                QTreeWidgetItem *item = lvw.addItem(QStringLiteral("a") + member->ID(), texts.first(),
                    member->IsDue() ? QStringLiteral("userdue") : QStringLiteral("user"));
                proc.step("03");
                // Column 0 already holds the first text, so the rest start at 1.
                for (int column = 1; column < texts.size(); ++column)
                    item->setText(column, texts.at(column));
            }
        }
        proc.step("04");
        // New rows are placed by the sort key and order already in force.
        lvw.refreshSort();
        gAutoSizeListView(lvw, true);
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

void gAutoSizeListView(platform::ListView &lvw, bool bUseHeader)
{
    common::ignoringErrors([&] { lvw.autoSizeColumns(bUseHeader); });
}

void SortOnColumnClick(platform::ListView &lvw, int column)
{
    common::ignoringErrors([&] {
        lvw.setSortKey(column);
        // The order flips on every click, whatever column was clicked. Because set-up leaves it
        // descending, the first click sorts ascending.
        lvw.setSortOrder(lvw.SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
        lvw.setSorted(true);
    });
}

// Only the window's direct widget children are touched. Disabling them also disables every widget
// inside them. A child that is already disabled is not recorded, so it stays disabled afterward.
WindowBusy::WindowBusy(QWidget *window)
    : m_window(window)
{
    m_window->setCursor(Qt::WaitCursor);
    for (QObject *child : m_window->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow() && widget->isEnabled()) {
            widget->setEnabled(false);
            m_disabled.append(widget);
        }
    }
}

WindowBusy::~WindowBusy()
{
    // Guarded pointers skip any control deleted while the work ran.
    for (const QPointer<QWidget> &widget : std::as_const(m_disabled)) {
        if (widget)
            widget->setEnabled(true);
    }
    if (m_window)
        m_window->unsetCursor();
}

namespace {

// Clamps the frame's top-left corner into the available area. For example, with available 0–1919
// across and an 800-wide frame at left 1500, min(1500, 1120) = 1120. A top of −30 on a screen
// starting at 0 becomes 0. A frame larger than the area is aligned to its left or top edge.
void moveFrameOnScreen(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    // The screen under the frame's centre is used, then the window's own screen. With neither,
    // nothing moves.
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QPoint place(std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width())),
        std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height())));
    // A shown window's position is its frame's.
    if (place != frame.topLeft())
        window->move(place);
}

// Watches a window that has just been shown until the window system has put its frame around
// it (a window manager does so after the window is mapped, and tells the frame's size later
// still), and brings the frame on the screen each time the window is shown or moved meanwhile.
class FrameWatch : public QObject
{
public:
    // The object name that lets KeepFrameOnScreen find a watcher already on the window.
    static constexpr const char *kName = "FrameWatch";

    explicit FrameWatch(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QLatin1String(kName));
        // The native window is watched as well, since expose events arrive there. If the handle
        // does not exist yet, only the widget's events are seen.
        window->installEventFilter(this);
        if (QWindow *handle = window->windowHandle())
            handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Show) {
            moveFrameOnScreen(m_window);
            // Once the frame is known and placed, the window is the user's to move.
            if (m_window->frameGeometry() != m_window->geometry() || ++m_events > kEventsWatched) {
                m_window->removeEventFilter(this);
                if (QWindow *handle = m_window->windowHandle())
                    handle->removeEventFilter(this);
                // Deleted later rather than at once, since this runs inside its own filter call.
                deleteLater();
            }
        }
        // Events are never consumed; the window handles them as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kEventsWatched = 20;
    QWidget *m_window;
    int m_events = 0;
};

} // namespace

void KeepFrameOnScreen(QWidget *window)
{
    moveFrameOnScreen(window);
    // Only a direct child is looked for, since the watcher is parented to the window. A window
    // already watched gets no second watcher.
    if (!window->findChild<QObject *>(QLatin1String(FrameWatch::kName), Qt::FindDirectChildrenOnly))
        new FrameWatch(window);
}

} // namespace ovmemdb
