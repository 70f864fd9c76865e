/*
 * Builds the members program's main window: menus, a toolbar, an account pane above a tab of two
 * member lists (all and due), and a status bar with a clock. Initialise(mode) fills the window for
 * the start mode and restores its stored place. A mouse or key release on a list looks the picked
 * row up in the all-members collection, keeps it in m_selected, and shows it in the pane. Menu,
 * popup and toolbar actions pass that member to the program module. Closing asks first unless done
 * by code, saves the place, tells the module, and then either shows the quick-check window or ends
 * the program.
 */
#include "ovmemdb/widgets/frmMain.h"

#include "ovmemdb/MemberTexts.h"
#include "ovmemdb/clsGlobals.h"
#include "ovmemdb/widgets/MemDBPictures.h"
#include "ovmemdb/widgets/MemberLists.h"
#include "ovmemdb/widgets/frmSearch.h"
#include "ovmemdb/widgets/modMain.h"
#include "panes/patronaccnt/ucPatronAccnt.h"
#include "patronstore/clsMemberFactory.h"
#include "patronstore/clsRegistry.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/vbrt/Format.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/VbGraphics.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace ovmemdb {
namespace {

constexpr common::Module kModule(Program, "frmMain");

// The design sizes of the window, in twips.
constexpr int kMinHeight = 8490;
// The window's minimum, converted to pixels through tx and ty.
constexpr int kMinWidth = 9645;
// The tallest the list tabs grow; the pane above takes the rest of the height.
constexpr int kTabHeight = 4800;

struct Button
{
    const char *key;
    const char *toolTip;
    const char *picture; // a member picture, or "" for the style's own
    QStyle::StandardPixmap standard;
};
// Toolbar order. A button with a picture gets a drawn member picture, and its standard value is
// then not used. Only Search uses a style icon.
constexpr Button kButtons[] = {
    { "ShowAll", "Show All members", "group", QStyle::SP_CustomBase },
    { "ShowDue", "Show Due members", "userdue", QStyle::SP_CustomBase },
    { "Search", "Search", "", QStyle::SP_FileDialogContentsView },
    { "NewMember", "Create member", "new", QStyle::SP_CustomBase },
    { "UpdateMember", "Update member", "update", QStyle::SP_CustomBase },
    { "Delete", "Delete member", "delete", QStyle::SP_CustomBase },
    { "Help", "Help", "help", QStyle::SP_CustomBase },
};

// The window's own hourglass for a scope.
class WindowHourglass
{
public:
    // Unlike WindowBusy, this leaves the controls enabled; it only shows the hourglass over this
    // window.
    explicit WindowHourglass(QWidget *window)
        : m_window(window)
    {
        m_window->setCursor(Qt::WaitCursor);
    }
    ~WindowHourglass() { m_window->unsetCursor(); }

private:
    QWidget *m_window;
};

} // namespace

// With no parent this is a top-level window. It is deleted by deleteLater when it closes.
frmMain::frmMain(modMain &program)
    : QMainWindow(nullptr)
    , m_program(program)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Title);
    setWindowIcon(QIcon(MemberPicture(QStringLiteral("group"), 32)));

    mBuildMenus();
    mBuildToolbar();

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    // The client area has no layout. mLayout places the pane and tabs each time the client is
    // resized, through eventFilter.
    m_client->installEventFilter(this);

    ucPatronAccnt1 = new patronaccnt::ucPatronAccnt(m_program.Globals().host(), nullptr, m_client);
    ucPatronAccnt1->setObjectName(QStringLiteral("ucPatronAccnt1"));
    // Handled in the emitting call. It only reports a null or empty result and leaves the two
    // reference arguments as they are.
    connect(
        ucPatronAccnt1, &patronaccnt::ucPatronAccnt::SerachResults, this,
        [this](const patronstore::MemberCollection &colMembers, bool &, QObject *&) {
            if (!colMembers || colMembers->count() == 0)
                platform::MsgBox(QStringLiteral("No records found."), platform::vb::Information, Title);
        },
        Qt::DirectConnection);

    SSTab = new QTabWidget(m_client);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    // Each list sits in its own tab page with 120-twip margins. Mouse-up, double-click and header
    // clicks are wired to that list.
    const auto makeList = [this](const char *name, const char *caption) {
        auto *page = new QWidget(SSTab);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(tx(120), ty(120), tx(120), ty(120));
        auto *list = new platform::ListView(page);
        list->setObjectName(QLatin1String(name));
        SetUpMemberList(*list);
        layout->addWidget(list);
        SSTab->addTab(page, QLatin1String(caption));
        connect(list, &platform::ListView::MouseUp, this,
            [this, list](Qt::MouseButton button, const QPoint &) { lvw_MouseUp(*list, button); });
        connect(
            list, &QTreeWidget::itemDoubleClicked, this, [this] { m_program.Show_MemberDetails(eView, m_selected); });
        connect(list, &platform::ListView::ColumnClick, this, [list](int column) { SortOnColumnClick(*list, column); });
        return list;
    };
    lvwAll = makeList("lvwAll", "All Members");
    lvwDue = makeList("lvwDue", "Due Members");
    // Only the all-members list follows keyboard moves; moving by key in the due list does not
    // change the pick.
    connect(lvwAll, &platform::ListView::KeyUp, this, [this] { lvwAll_KeyUp(); });
    // Changing the tab also changes the view mode that deletion uses to pick which list to
    // refresh.
    connect(SSTab, &QTabWidget::currentChanged, this, &frmMain::SSTab_Click);

    stbMain = new platform::StatusBar(this);
    stbMain->setObjectName(QStringLiteral("stbMain"));
    setStatusBar(stbMain);
    stbMain->addPanel(QStringLiteral("Status"), QStringLiteral("Ready"));
    stbMain->addPanel(QStringLiteral("TotalAll"))->setMinimumWidth(tx(1800));
    stbMain->addPanel(QStringLiteral("TotalDue"))->setMinimumWidth(tx(1800));
    stbMain->addPanel(QStringLiteral("Time"));
    stbMain->addPanel(QStringLiteral("Date"));
    tmrClock = new QTimer(this);
    // Ticks once a second. The time is also written at once, so the panel is not empty for the
    // first second.
    tmrClock->setInterval(1000);
    const auto showTime = [this] {
        stbMain->setPanelText(QStringLiteral("Time"), vbrt::Format(platform::clock().now(), QStringLiteral("hh:nn")));
    };
    connect(tmrClock, &QTimer::timeout, this, showTime);
    showTime();
    tmrClock->start();

    // The window opens at its minimum size until Initialise applies the stored size.
    setMinimumSize(tx(kMinWidth), ty(kMinHeight));
    resize(minimumSize());
}

frmMain::~frmMain() = default;

int frmMain::tx(int twips) const
{
    return platform::twipsToPixelsX(twips, this);
}

int frmMain::ty(int twips) const
{
    return platform::twipsToPixelsY(twips, this);
}

void frmMain::mBuildMenus()
{
    // Each action is owned by its menu and named for lookup. The handler runs with this window as
    // receiver, so it stops when the window is gone.
    const auto item = [this](QMenu *menu, const char *name, const char *caption, auto handler) {
        auto *action = new QAction(QLatin1String(caption), menu);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        menu->addAction(action);
        return action;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    item(file, "mnuAllMembers", "Show &All Members", [this] { mbShowAll(); });
    item(file, "mnuDueMembers", "Show D&ue Members", [this] { mbShowDue(); });
    file->addSeparator();
    item(file, "mnuFilePrintPreview", "&Print Preview...", [this] { mPrint(false); });
    file->addSeparator();
    item(file, "mnuExit", "E&xit", [this] { Unload(); });

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    item(edit, "mnuNewMember", "&New Member...", [this] { m_program.Show_MemberDetails(eCreate, nullptr); });
    item(edit, "mnuViewMember", "Vie&w Member...", [this] { m_program.Show_MemberDetails(eView, m_selected); });
    item(edit, "mnuUpdateMember", "Updat&e Member...", [this] { m_program.Show_MemberDetails(eUpdate, m_selected); });
    item(edit, "mnuDelete", "&Delete", [this] { mAskAndDelete(); });
    edit->addSeparator();
    item(edit, "mnuPreferences", "P&references...", [this] { mPreferences(); });

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    item(help, "mnuHelpContents", "&Contents...",
        [this] { m_program.ShowFile(platform::joinPath(platform::installFolder(), QStringLiteral("OVHelp.chm"))); });
    item(help, "mnuHomePage", "&Home Page...", [this] { m_program.ShowFile(QString()); });
    help->addSeparator();
    item(help, "mnuAbout", "A&bout...", [this] { m_program.ShowAbout(this); });

    // Not on the menu bar; lvw_MouseUp pops it up on a right click over a picked row.
    mnuPopUp = new QMenu(QStringLiteral("PopUp"), this);
    mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    item(mnuPopUp, "mnuViewPup", "Vie&w...", [this] { m_program.Show_MemberDetails(eView, m_selected); });
    item(mnuPopUp, "mnuUpdatePup", "&Update...", [this] { m_program.Show_MemberDetails(eUpdate, m_selected); });
    item(mnuPopUp, "mnuDeletePup", "De&lete...", [this] { mAskAndDelete(); });
    item(mnuPopUp, "mnuPopUpPrint", "&Print", [this] { mPrint(true); });
}

void frmMain::mBuildToolbar()
{
    tbrMain = new QToolBar(this);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setMovable(false);
    tbrMain->setFloatable(false);
    // The pictures are drawn at 48 pixels and shown at 24.
    tbrMain->setIconSize(QSize(24, 24));
    for (const Button &button : kButtons) {
        const QString key = QLatin1String(button.key);
        const QIcon icon = *button.picture ? QIcon(MemberPicture(QLatin1String(button.picture), 48))
                                           : style()->standardIcon(button.standard);
        auto *action = new QAction(icon, key, tbrMain);
        action->setObjectName(QStringLiteral("tbr_") + key);
        action->setToolTip(QLatin1String(button.toolTip));
        connect(action, &QAction::triggered, this, [this, key] { tbrMain_ButtonClick(key); });
        // Separators before Search, NewMember and Help split the bar into show, search, edit and
        // help groups.
        if (key == QLatin1String("Search") || key == QLatin1String("NewMember") || key == QLatin1String("Help"))
            tbrMain->addSeparator();
        tbrMain->addAction(action);
        m_buttons.insert(key, action);
    }
    addToolBar(Qt::TopToolBarArea, tbrMain);
}

// Returns false, without restoring the stored place, when the start mode could not be shown. The
// mode is stored first because mbSet_GUI reads it.
bool frmMain::Initialise(int eMode)
{
    common::Procedure proc = kModule.procedure("Initialise");
    bool result = false;
    proc.run([&] {
        platform::pointer().setScreen(platform::PointerHourglass);
        proc.step("00");
        m_viewMode = eMode;
        proc.step("01");
        if (!mbSet_GUI())
            return;
        proc.step("02");
        patronstore::clsRegistry &registry = m_program.Globals().Registry();
        // The stored place is in twips. Height and width are applied in separate resizes.
        move(tx(registry.MainLeft()), ty(registry.MainTop()));
        resize(width(), ty(registry.MainHeight()));
        resize(tx(registry.MainWidth()), height());
        result = true;
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

bool frmMain::mbSet_GUI()
{
    common::Procedure proc = kModule.procedure("mbSet_GUI");
    bool result = false;
    proc.run([&] {
        proc.step("00");
        // Read before the date panel below is written with it.
        m_datePattern = m_program.DatePattern();
        proc.step("01");
        switch (m_viewMode) {
        // Quick start shows empty lists. The show modes disable the tabs when the list cannot be
        // read and then stop early, skipping the pane set-up and the date. New member opens the
        // create window during start-up.
        case eQuickStart:
            lvwAll->clearItems();
            lvwDue->clearItems();
            break;
        case eShowAll: {
            const bool shown = mbShowAll();
            SSTab->setEnabled(shown);
            if (!shown)
                return;
            break;
        }
        case eShowDue: {
            const bool shown = mbShowDue();
            SSTab->setEnabled(shown);
            if (!shown)
                return;
            break;
        }
        case eNewMember:
            proc.step("02");
            m_program.Show_MemberDetails(eCreate, nullptr);
            break;
        default:
            break;
        }
        proc.step("03");
        ucPatronAccnt1->setEditMode(patronaccnt::enuEditNone);
        ucPatronAccnt1->setHideSearch(false);
        ucPatronAccnt1->setHideTransactions(true);
        ucPatronAccnt1->setOCXBorderStyle(patronaccnt::enuBorderFixed);
        proc.step("04");
        stbMain->setPanelText(QStringLiteral("Date"), vbrt::Format(platform::clock().today(), m_datePattern));
        result = true;
    });
    return result;
}

bool frmMain::mbShowAll()
{
    return mbShowList(false);
}

bool frmMain::mbShowDue()
{
    return mbShowList(true);
}

bool frmMain::mbShowList(bool bDue)
{
    // One body serves both lists; only the procedure name, the collection and the target differ.
    common::Procedure proc = kModule.procedure(bDue ? "mbShowDue" : "mbShowAll");
    bool result = false;
    WindowHourglass hourglass(this);
    proc.run([&] {
        proc.step("00");
        patronstore::clsMemberFactory &factory = m_program.Globals().DBMember();
        // When collecting fails the list keeps its old rows and the result is false.
        if (!(bDue ? factory.CollectDue() : factory.CollectAll()))
            return;
        proc.step("01");
        const patronstore::MemberCollection members
            = bDue ? factory.DueMembersCollection() : factory.AllMemebersCollection();
        gPopulateListView(bDue ? *lvwDue : *lvwAll, members);
        proc.step("02");
        // Changing the tab also runs SSTab_Click, which sets the same mode as the line below.
        SSTab->setCurrentIndex(bDue ? 1 : 0);
        stbMain->setPanelText(bDue ? QStringLiteral("TotalDue") : QStringLiteral("TotalAll"),
            (bDue ? QStringLiteral("Due Members: ") : QStringLiteral("Total Members: "))
                + QString::number(members->count()));
        m_viewMode = bDue ? eShowDue : eShowAll;
        proc.step("03");
        // The pane's identifier list always holds every member.
        ucPatronAccnt1->SetMemberIDsCombo(factory.AllMemebersCollection());
        result = true;
    });
    return result;
}

// Shows the due list first and then all members, so the all-members tab ends current with the mode
// set to show all. Going through the toolbar handler keeps the window busy for each.
void frmMain::UpdateClientView()
{
    common::ignoringErrors([&] {
        tbrMain_ButtonClick(QStringLiteral("ShowDue"));
        tbrMain_ButtonClick(QStringLiteral("ShowAll"));
    });
}

// Sets m_selected from the picked row and returns false when there is none.
bool frmMain::mbPopulateMember(platform::ListView &lvw)
{
    common::Procedure proc = kModule.procedure("mbPopulateMember Method");
    bool result = false;
    WindowHourglass hourglass(this);
    proc.run([&] {
        proc.step("00");
        const QTreeWidgetItem *row = lvw.selectedItem();
        if (!row)
            return;
        proc.step("01");
        // Rows of both lists are members of the one collection of all members.
        const patronstore::MemberCollection all = m_program.Globals().DBMember().AllMemebersCollection();
        // A null collection raises an error, which leaves the result false.
        if (!all)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // The member is found by the text of the row's first column.
        m_selected = all->item(row->text(0));
        result = true;
    });
    return result;
}

void frmMain::mDisplayAccount()
{
    ucPatronAccnt1->Initialise(m_selected);
}

void frmMain::lvw_MouseUp(platform::ListView &lvw, Qt::MouseButton button)
{
    // With an empty list or no picked row, the previous m_selected is kept. A failed lookup clears
    // it instead.
    if (lvw.itemCount() == 0 || !lvw.selectedItem())
        return;
    if (!mbPopulateMember(lvw)) {
        m_selected.reset();
        return;
    }
    // The popup does not block, so the pane is also updated for the right-clicked member.
    if (button == Qt::RightButton)
        mnuPopUp->popup(QCursor::pos());
    mDisplayAccount();
}

void frmMain::lvwAll_KeyUp()
{
    if (lvwAll->itemCount() == 0 || !lvwAll->selectedItem())
        return;
    if (!mbPopulateMember(*lvwAll)) {
        m_selected.reset();
        return;
    }
    mDisplayAccount();
}

void frmMain::SSTab_Click(int tab)
{
    // Tab 0 is all members; any other tab counts as due.
    m_viewMode = tab == 0 ? eShowAll : eShowDue;
}

void frmMain::tbrMain_ButtonClick(const QString &key)
{
    common::Procedure proc = kModule.procedure("tbrMain_ButtonClick ");
    proc.run([&] {
        // The window takes no input while an action runs, so a second click cannot start
        // another; the windows the action opens are not affected.
        WindowBusy busy(this);
        proc.step("00");
        if (key == QLatin1String("ShowAll")) {
            mbShowAll();
        } else if (key == QLatin1String("ShowDue")) {
            mbShowDue();
        } else if (key == QLatin1String("Search")) {
            proc.step("01");
            mSearch();
        } else if (key == QLatin1String("NewMember")) {
            m_program.Show_MemberDetails(eCreate, nullptr);
        } else if (key == QLatin1String("UpdateMember")) {
            // Passes m_selected even when it is null.
            m_program.Show_MemberDetails(eUpdate, m_selected);
        } else if (key == QLatin1String("Delete")) {
            proc.step("02");
            mDeleteMember();
        } else if (key == QLatin1String("Help")) {
            m_program.ShowFile(platform::joinPath(platform::installFolder(), QStringLiteral("OVHelp.chm")));
        }
    });
}

void frmMain::mSearch()
{
    // The program module's one search window is reused: loaded again, then shown modally.
    frmSearch &search = m_program.DefaultSearch();
    search.Form_Load();
    search.exec();
}

void frmMain::mAskAndDelete()
{
    // With no member picked this does nothing and shows no message, while mDeleteMember shows one.
    if (!m_selected)
        return;
    const int answer = platform::MsgBox(QStringLiteral("Delete Member with Member ID=") + m_selected->ID(),
        platform::vb::YesNo | platform::vb::Question, QStringLiteral("Delete Confirmation."));
    // Only Yes deletes.
    if (answer == platform::vb::ResultYes)
        mDeleteMember();
}

void frmMain::mDeleteMember()
{
    common::Procedure proc = kModule.procedure("mDeleteMember Method");
    WindowHourglass hourglass(this);
    proc.run([&] {
        proc.step("00");
        if (!m_selected) {
            platform::MsgBox(QStringLiteral("Please select member first."), platform::vb::Exclamation, Title);
            return;
        }
        proc.step("01");
        stbMain->setPanelText(QStringLiteral("Status"), QStringLiteral("Deleting Member..."));
        patronstore::clsMemberFactory &factory = m_program.Globals().DBMember();
        if (!factory.Delete(m_selected))
            return;
        proc.step("02");
        stbMain->setPanelText(QStringLiteral("Status"), QStringLiteral("Refreshing list..."));
        // Any mode other than show all, quick start included, refreshes the due list.
        if (m_viewMode == eShowAll) {
            proc.step("03");
            if (!factory.CollectAll())
                return;
            gPopulateListView(*lvwAll, factory.AllMemebersCollection());
        } else {
            proc.step("04");
            // The due list is made from the members the last Show All read, which still hold
            // the one just deleted.
            const patronstore::MemberCollection all = factory.AllMemebersCollection();
            if (all && all->contains(m_selected->ID()))
                all->remove(m_selected->ID());
            if (!factory.CollectDue())
                return;
            gPopulateListView(*lvwDue, factory.DueMembersCollection());
        }
        // Set only when every step succeeded. An early return leaves the text of the step that
        // stopped.
        stbMain->setPanelText(QStringLiteral("Status"), QStringLiteral("Ready"));
    });
}

void frmMain::mPrint(bool bToPrinter)
{
    if (!m_selected) {
        platform::MsgBox(QStringLiteral("Please select member first"), platform::vb::Information, Title);
        return;
    }
    // The preview is not modal; the popup's Print sends it to the printer instead.
    m_program.PrintMember(m_selected, false, bToPrinter);
}

void frmMain::mPreferences()
{
    // Does nothing more unless the preferences window reports a change.
    if (!m_program.Show_Preferences())
        return;
    UpdateClientView();
    common::ignoringErrors([&] {
        // The stored dates were rewritten in the other order and the lists read anew: the
        // member picked and the one the pane shows are taken from them again, so that neither
        // shows, nor an update writes back, dates in the order left; today's date follows.
        const patronstore::MemberCollection all = m_program.Globals().DBMember().AllMemebersCollection();
        const auto reread = [&all](const QString &id) -> patronstore::MemberPtr {
            // An empty or vanished identifier gives null. So a picked member no longer in the
            // re-read list clears the pick.
            return all && !id.isEmpty() && all->contains(id) ? all->item(id) : nullptr;
        };
        if (m_selected)
            m_selected = reread(m_selected->ID());
        // The pane is re-initialised only when its member is still there; otherwise it keeps what
        // it shows.
        if (const patronstore::MemberPtr shown = reread(ucPatronAccnt1->MemberID()))
            ucPatronAccnt1->Initialise(shown);
        m_datePattern = m_program.DatePattern();
        stbMain->setPanelText(QStringLiteral("Date"), vbrt::Format(platform::clock().today(), m_datePattern));
    });
}

// Closing by code skips the exit question. close() runs closeEvent before it returns, so the flag
// can be reset straight after.
void frmMain::Unload()
{
    m_closingByCode = true;
    close();
    m_closingByCode = false;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    common::ignoringErrors([&] {
        if (!m_closingByCode) {
            const int answer = platform::MsgBox(
                QStringLiteral("Do you wish to exit?"), platform::vb::YesNo | platform::vb::Question, Title);
            // Only an explicit No cancels. If asking fails, cancel stays false and the window
            // closes.
            cancel = answer == platform::vb::ResultNo;
        }
    });
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    // The clock stops and the place is saved before the module is told. Then the window is deleted
    // later, and the quick-check window is shown again if it was up, otherwise the program ends.
    tmrClock->stop();
    common::ignoringErrors([&] { mSaveWindowPlace(); });
    m_program.MainWindowUnloaded();
    deleteLater();
    common::ignoringErrors([&] {
        if (m_program.QuickCheckShown())
            m_program.Show_Turret();
        else
            m_program.EndProgram();
    });
}

void frmMain::mSaveWindowPlace()
{
    patronstore::clsRegistry &registry = m_program.Globals().Registry();
    // Stored in twips so the place can be restored at another pixel density. x() and y() are the
    // frame's position, the one move() takes back in Initialise.
    registry.setMainHeight(platform::pixelsToTwipsY(height(), this));
    registry.setMainLeft(platform::pixelsToTwipsX(x(), this));
    registry.setMainTop(platform::pixelsToTwipsY(y(), this));
    registry.setMainWidth(platform::pixelsToTwipsX(width(), this));
    registry.SaveSettings();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // A minimized window keeps its stored size.
    if (isMinimized())
        return;
    // The minimum size keeps the window from becoming smaller than its design; a window larger
    // than the screen is brought back within it.
    if (const QScreen *display = screen()) {
        const QRect available = display->availableGeometry();
        if (width() > available.width()) {
            // Width is checked before height. Each correction returns, and the resize it causes
            // runs this handler again, which then checks the height.
            resize(available.width() - tx(200), height());
            return;
        }
        if (height() > available.height()) {
            resize(width(), available.height() - ty(200));
            return;
        }
    }
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Runs at each show, so a stored place from a missing or smaller screen is brought back.
    KeepFrameOnScreen(this);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Only the client area's resizes are watched; every event still goes on to the base handler.
    if (watched == m_client && event->type() == QEvent::Resize)
        mLayout();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::mLayout()
{
    common::ignoringErrors([&] {
        // In twips: the tabs span the width less 90 twips on each side. They take at most
        // kTabHeight, but leave at least 1800 twips above them, and sit 90 twips off the bottom.
        // The pane fills from 60,60 to 150 twips above the tabs. For example, a 5000-twip-tall
        // client gives tabs min(4800, 3200) = 3200 tall, topped at 1710, and a pane 1560 tall.
        const int width = m_client->width();
        const int height = m_client->height();
        // The lists keep their height at the bottom; the pane takes what is left above them.
        const int tabWidth = std::max(0, width - tx(180));
        const int tabHeight = std::min(ty(kTabHeight), std::max(0, height - ty(1800)));
        const int tabTop = height - tabHeight - ty(90);
        SSTab->setGeometry(tx(90), tabTop, tabWidth, tabHeight);
        ucPatronAccnt1->setGeometry(tx(60), ty(60), tabWidth + tx(60), std::max(0, tabTop - ty(150)));
        // Columns are re-fitted for the new width.
        gAutoSizeListView(*lvwAll, true);
        gAutoSizeListView(*lvwDue, true);
    });
}

} // namespace ovmemdb
