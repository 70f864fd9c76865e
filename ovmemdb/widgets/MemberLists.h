#pragma once

#include "patronstore/PatronStoreHost.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {
class ListView;
}

// The member lists of the main and search windows, and the place and busy state of a window.
namespace ovmemdb {

// The design of a member list: the eleven columns and the pictures "user" and "userdue".
void SetUpMemberList(platform::ListView &lvw);

// Fills the list with the members in collection order: key "a" and the identifier, the eleven
// column texts, the picture of a due or a good-standing member; then sizes the columns.
void gPopulateListView(platform::ListView &lvw, const patronstore::MemberCollection &colMembers);
// Every column to its header and contents (to the contents alone without useHeader); errors
// are ignored.
void gAutoSizeListView(platform::ListView &lvw, bool bUseHeader);

// A click on a column header: the list sorts by that column, the order alternating with every
// click (ascending first); errors are ignored.
void SortOnColumnClick(platform::ListView &lvw, int column);

// Brings a window that opens wholly or partly off its screen (at a place stored while another
// screen or a larger one was there, or above the top edge) back within the screen's available
// area, its frame and title bar included; a window already on the screen stays where it is. Run
// when the window is shown, and once more when the window system has put its frame around it.
void KeepFrameOnScreen(QWidget *window);

// The window hourglass and a window whose controls take no input, for as long as the object
// lives. Only the window's own controls are disabled, not the windows it opens. They get back
// the state they had when it began, so a control the work enables or disables is set after it.
class WindowBusy
{
public:
    explicit WindowBusy(QWidget *window);
    ~WindowBusy();
    WindowBusy(const WindowBusy &) = delete;
    WindowBusy &operator=(const WindowBusy &) = delete;

private:
    QPointer<QWidget> m_window;
    QList<QPointer<QWidget>> m_disabled;
};

} // namespace ovmemdb
