/*
 * Builds the options window for frmOV_OptionsForm: the constructor lays out six tab pages, each
 * made by its own mXxxPage method from the controls of the matching tab logic, with a thin
 * progress bar and the Test, Help, OK and Cancel buttons below them. Each widget is bound to its
 * control through the make helpers or a bind function, so the form logic sets what shows and
 * receives the operator's clicks and typing. FormDialog maps Escape and F1 to the form's Cancel
 * and Help buttons and forwards the close box to Form_QueryUnload. On the first show, mFitPages
 * gives every page one minimum size so that a tab change never resizes the fixed-size dialog.
 * create builds the form logic and hands it a factory that wraps this window in a ParentedView.
 */
#include "ovpro/config/widgets/frmOV_Options.h"

#include "ovdblib/clsHooks.h"
#include "ovpro/config/AdvancedTab.h"
#include "ovpro/config/BillingTab.h"
#include "ovpro/config/GeneralTab.h"
#include "ovpro/config/LogonsTab.h"
#include "ovpro/config/OtherTab.h"
#include "ovpro/config/WardenTab.h"
#include "ovpro/config/widgets/FormBinding.h"
#include "ovpro/config/widgets/FormWidgets.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbGraphics.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ovpro::config {

using namespace make;

namespace {

// The stretch before the button takes all spare width, so each page's Apply button sits at the
// right edge of its own row; zero margins keep it aligned with the page's content.
QWidget *applyRow(QPushButton *apply)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(apply);
    return row;
}

} // namespace

// The close-box check captures the form by reference, so the form must outlive this window;
// cmdCancel and cmdHelp go to FormDialog for Escape and F1.
frmOV_Options::frmOV_Options(frmOV_OptionsForm &form, QWidget *parent)
    : FormDialog(
        form.cmdCancel, form.cmdHelp,
        [&form](bool &cancel, int unloadMode) { form.Form_QueryUnload(cancel, unloadMode); }, parent)
    , m_form(form)
{
    setWindowTitle(QStringLiteral("OV Configuration"));
    // The dialog itself follows the form's Me control: its enabled and shown state, its focus
    // requests and its objectName.
    bindControl(this, m_form.Me);

    m_tabs = new QTabWidget(this);
    // Pages are added in tab order 0 to 5, the same indexes as TabCaption and cmdApply, and
    // bindTabs runs only once all six tabs exist.
    m_tabs->addTab(mGeneralPage(), m_form.SSTabOptions.TabCaption(0));
    m_tabs->addTab(mBillingPage(), m_form.SSTabOptions.TabCaption(1));
    m_tabs->addTab(mWardenPage(), m_form.SSTabOptions.TabCaption(2));
    m_tabs->addTab(mLogonsPage(), m_form.SSTabOptions.TabCaption(3));
    m_tabs->addTab(mAdvancedPage(), m_form.SSTabOptions.TabCaption(4));
    m_tabs->addTab(mOtherPage(), m_form.SSTabOptions.TabCaption(5));
    bindTabs(m_tabs, m_form.SSTabOptions);

    // The bar's track runs across the bottom of the dialog.
    auto *track = new QWidget(this);
    // The holder has no control to bind, so it takes its objectName here; the bar inside it
    // follows lblProgress.
    track->setObjectName(QStringLiteral("lblProgrssHolder"));
    // The holder and the bar are both held to 8 px, so the bar fills the thin track across the
    // bottom.
    track->setFixedHeight(8);
    auto *trackLayout = new QHBoxLayout(track);
    trackLayout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QProgressBar(track);
    bindProgress(bar, m_form.lblProgress);
    bar->setFixedHeight(8);
    trackLayout->addWidget(bar);

    // Test Configuration sits alone on the left; the stretch pushes Help, OK and Cancel to the
    // right.
    auto *test = button(m_form.cmdConfigurationTest, QStringLiteral("Test Configuration..."));
    auto *help = button(m_form.cmdHelp, QStringLiteral("Help"));
    auto *ok = button(m_form.cmdOK, QStringLiteral("&OK"));
    // button() makes every push button non-auto-default, so OK, set here as default, is the one
    // that Enter presses.
    ok->setDefault(true);
    auto *cancel = button(m_form.cmdCancel, QStringLiteral("&Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(test);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    layout->addWidget(track);
    // With SetFixedSize the dialog takes its layout's size hint and cannot be resized by hand, so
    // its size changes whenever the current page's needs change unless mFitPages evens them out.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmOV_Options::mFitPages()
{
    // One size for every tab, so no tab change resizes the dialog: as wide as the widest page
    // must be, and as tall as the tallest page is at that width (its notes wrap to it). Pages
    // are measured once they are polished and laid out, which is when the dialog first shows.
    const QSignalBlocker quiet(m_tabs);
    // The current tab is kept so it can be restored after every page has been made current for
    // measuring.
    const int current = m_tabs->currentIndex();
    int width = 0;
    for (int i = 0; i < m_tabs->count(); ++i) {
        // Each page is made current and its layout activated before it is measured; the signal
        // blocker keeps these passing switches from emitting currentChanged, so the bound tab
        // control sees none of them.
        m_tabs->setCurrentIndex(i);
        m_tabs->widget(i)->layout()->activate();
        // The common width is the widest minimum width among the pages, which is what the widest
        // page must have.
        width = std::max(width, m_tabs->widget(i)->minimumSizeHint().width());
    }
    int height = 0;
    for (int i = 0; i < m_tabs->count(); ++i) {
        QWidget *page = m_tabs->widget(i);
        // Pages with wrapping notes report a height for a given width, and at the common width
        // their notes wrap onto fewer lines than at their own minimum width; other pages give
        // their preferred height. The minimum height still sets a floor.
        const int needed = page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
        height = std::max({ height, needed, page->minimumSizeHint().height() });
    }
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->widget(i)->setMinimumSize(width, height);
    m_tabs->setCurrentIndex(current);
    // Activating the dialog's layout applies the new page sizes to the fixed-size dialog straight
    // away.
    layout()->activate();
}

void frmOV_Options::showEvent(QShowEvent *event)
{
    // The base class runs first; m_fitted then lets pages be measured only on the first show, so a
    // later ShowModal after Hide keeps the sizes already set.
    QDialog::showEvent(event);
    if (m_fitted)
        return;
    m_fitted = true;
    mFitPages();
}

frmOV_Options::~frmOV_Options() = default;

std::unique_ptr<IOptionsDialog> frmOV_Options::create(OptionsHost host)
{
    // The form receives the host and a factory; the factory builds this window inside a
    // ParentedView, which parents it to the application's active window and drops its pointer if
    // that window destroys it.
    return std::make_unique<frmOV_OptionsForm>(std::move(host),
        [](frmOV_OptionsForm &form) { return std::make_unique<ParentedView<frmOV_Options, frmOV_OptionsForm>>(form); });
}

QWidget *frmOV_Options::mGeneralPage()
{
    // The tab's content sits in an inner widget bound to fraTabGeneral, so that control's shown
    // and enabled state covers everything on the page at once.
    GeneralTab &tab = m_form.general();
    auto *page = new QWidget;
    auto *general = new QWidget(page);
    bindControl(general, tab.fraTabGeneral);

    auto *payment = frame(tab.Frame1_0, QStringLiteral("Payment method"));
    auto *paymentLayout = new QVBoxLayout(payment);
    // Notes made with note() carry only an objectName and no control, so they always show and stay
    // enabled.
    paymentLayout->addWidget(note(QStringLiteral("Select method you would like to use as your default payment method"),
        QStringLiteral("Label0_4")));
    paymentLayout->addWidget(option(tab.optMoneyB4, QStringLiteral("Pre-Paid   (User pays &before)")));
    auto *prePaidNote = note(QStringLiteral("Charge or amount of time must be set before user can access PC. "
                                            "(Miminum Time Period is ignored)"),
        QStringLiteral("Label2_3"));
    // The 20 px indent sets each explaining note in under the option button it belongs to.
    prePaidNote->setIndent(20);
    paymentLayout->addWidget(prePaidNote);
    paymentLayout->addWidget(option(tab.optMoneyAfter, QStringLiteral("Pay-&As-You-Go  (User pays after)")));
    auto *postPaidNote = note(
        QStringLiteral("Charge will be calculated after user has finished using PC"), QStringLiteral("Label2_2"));
    postPaidNote->setIndent(20);
    paymentLayout->addWidget(postPaidNote);

    // The group has no control of its own, only an objectName, so it is always shown and enabled.
    auto *counts = new QGroupBox;
    counts->setObjectName(QStringLiteral("Frame1_3"));
    auto *countsLayout = new QGridLayout(counts);
    // Both boxes have room for at least 5 digits.
    auto *sign = textBox(tab.txtCurrencySign, 5);
    auto *stations = textBox(tab.txtArrMax, 5);
    countsLayout->addWidget(sign, 0, 0);
    // Each caption follows its box on the same row; its mnemonic moves the focus to that box.
    countsLayout->addWidget(caption(QStringLiteral("- C&urrency sign "), sign), 0, 1);
    countsLayout->addWidget(stations, 1, 0);
    countsLayout->addWidget(caption(QStringLiteral("- &Number of client systems"), stations), 1, 1);
    // Column 1 takes the spare width, so the boxes in column 0 keep their minimum width.
    countsLayout->setColumnStretch(1, 1);

    auto *print = frame(tab.fraPrint);
    auto *printLayout = new QGridLayout(print);
    // Row 0 holds the check box across all three columns; rows 1 and 2 each hold a picture, a
    // button and a note; row 3 holds two check boxes; row 4 holds a note across the frame.
    printLayout->addWidget(
        check(tab.chkAskBeforePrint, QStringLiteral("As&k before printing the receipt")), 0, 0, 1, 3);
    printLayout->addWidget(picture(tab.imgPageSetup, QStyle::SP_FileDialogDetailedView), 1, 0);
    printLayout->addWidget(button(tab.cmdPageSetup, QStringLiteral("Receipt Se&tup...")), 1, 1);
    printLayout->addWidget(noteFor(tab.lblReceiptTab_0,
                               QStringLiteral("Microsoft Excel required in order to customise "
                                              "receipt.")),
        1, 2);
    printLayout->addWidget(picture(tab.imgSelectPrinter, QStyle::SP_DriveNetIcon), 2, 0);
    printLayout->addWidget(button(tab.cmdSelectPrinter, QStringLiteral("Select &Printer...")), 2, 1);
    printLayout->addWidget(noteFor(tab.lblDefaultAlignment, QStringLiteral(" (default alignment will be used)")), 2, 2);
    printLayout->addWidget(check(tab.chkDontUseExcel, QStringLiteral("Don't use Excel")), 3, 0, 1, 2);
    printLayout->addWidget(check(tab.chkHideDontPrintReciept, QStringLiteral("&Hide 'Dont Print Reciept'")), 3, 2);
    printLayout->addWidget(
        noteFor(tab.lblReceiptTab_1, QStringLiteral("The receipt will be printed when you click Save button.")), 4, 0,
        1, 3);
    // Column 2 holds the notes and takes the spare width, so pictures and buttons stay narrow.
    printLayout->setColumnStretch(2, 1);

    auto *recovery = frame(tab.fraAutorecovery);
    auto *recoveryLayout = new QHBoxLayout(recovery);
    auto *minutes = textBox(tab.txtAutorecovery, 4);
    recoveryLayout->addWidget(new QLabel(QStringLiteral("Save information every")));
    recoveryLayout->addWidget(minutes);
    recoveryLayout->addWidget(caption(QStringLiteral("&minutes"), minutes));
    recoveryLayout->addStretch();

    auto *layout = new QGridLayout(general);
    // The outer page layout already gives the margins, so the inner grid adds none.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(payment, 0, 0);
    auto *right = new QVBoxLayout;
    right->addWidget(counts);
    right->addWidget(check(tab.chkHidePatronAccnt, QStringLiteral("&Hide Member account details on Orvane window")));
    right->addWidget(check(tab.chkAutorecovery, QStringLiteral("&Enable Autorecovery")));
    right->addWidget(recovery);
    right->addStretch();
    // Payment method is in the left column and the counts, the check boxes and the autorecovery
    // frame are stacked on the right; the stretch keeps that stack at the top.
    layout->addLayout(right, 0, 1);
    layout->addWidget(check(tab.chkUsePrint, QStringLiteral("Use &receipt print")), 1, 0, 1, 2);
    layout->addWidget(print, 2, 0, 1, 2);
    // cmdApply takes the tab's index, so each page's Apply button goes to its own control.
    layout->addWidget(applyRow(button(m_form.cmdApply(0), QStringLiteral("Apply"))), 3, 0, 1, 2);
    // Row 4 is left empty and takes any extra height, so the content stays at the top when
    // mFitPages makes the page taller.
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(general);
    return page;
}

QWidget *frmOV_Options::mBillingPage()
{
    BillingTab &tab = m_form.billing();
    auto *page = new QWidget;

    auto *categories = frame(tab.fraCPT_UserCaptions, QStringLiteral("Charge Categories and Rates"));
    auto *categoriesLayout = new QGridLayout(categories);
    // The grid gets 8 visible rows and spans all three columns, above the picture and the Add and
    // Remove buttons.
    categoriesLayout->addWidget(grid(tab.fgCalcNames, 8), 0, 0, 1, 3);
    auto *bands = new QLabel;
    bands->setObjectName(QStringLiteral("imgTimeBands"));
    // The time bands picture is a style icon at 24 by 24 px with only an objectName and no bound
    // control.
    bands->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(24, 24));
    categoriesLayout->addWidget(bands, 1, 0);
    categoriesLayout->addWidget(button(tab.cmdAddRow_1, QStringLiteral("A&dd Row")), 1, 1);
    categoriesLayout->addWidget(button(tab.cmdRemoveRow_1, QStringLiteral("R&emove")), 1, 2);
    // Column 0, holding the picture, takes the spare width, so the two buttons stay together at
    // the right edge.
    categoriesLayout->setColumnStretch(0, 1);

    auto *goods = frame(tab.Frame5, QStringLiteral("Additional services:"));
    auto *goodsLayout = new QGridLayout(goods);
    goodsLayout->addWidget(grid(tab.fgPointOfSales, 8), 0, 0, 1, 3);
    goodsLayout->addWidget(button(tab.cmdAddRow_0, QStringLiteral("&Add Row")), 1, 1);
    goodsLayout->addWidget(button(tab.cmdRemoveRow_0, QStringLiteral("&Remove")), 1, 2);
    goodsLayout->setColumnStretch(0, 1);

    auto *minTime = new QLabel;
    minTime->setObjectName(QStringLiteral("lblMinTime"));

    auto *layout = new QGridLayout(page);
    layout->addWidget(categories, 0, 0);
    layout->addWidget(goods, 0, 1);
    layout->addWidget(check(tab.chkHideTotal, QStringLiteral("Hide Total on Orvane status bar.")), 1, 0);
    layout->addWidget(minTime, 1, 1);
    layout->addWidget(applyRow(button(m_form.cmdApply(1), QStringLiteral("Apply"))), 2, 0, 1, 2);
    // Row 0 holds both grid frames and takes any extra height, so the check box and Apply row stay
    // below them.
    layout->setRowStretch(0, 1);
    return page;
}

QWidget *frmOV_Options::mWardenPage()
{
    WardenTab &tab = m_form.warden();
    auto *page = new QWidget;

    auto *entryFiles = frame(tab.fraWardenConfig);
    auto *entryLayout = new QVBoxLayout(entryFiles);
    // The check box comes first in the frame; the flat, indented frame under it holds the folder
    // choice.
    entryLayout->addWidget(check(tab.chkUseWEF, QStringLiteral("Allow Orvane receive signals from client PCs")));
    auto *folder = frame(tab.fraAllowWardenConnection);
    folder->setFlat(true);
    auto *folderLayout = new QGridLayout(folder);
    // A flat frame with a 20 px left margin sets the folder controls in under the check box
    // without a second border.
    folderLayout->setContentsMargins(20, 0, 0, 0);
    folderLayout->addWidget(noteFor(tab.lblScreenWarden_2,
                                QStringLiteral("Select folder where you would like to create Warden Entry Files. This "
                                               "folder must be shared with Read/Write access rights.")),
        0, 0, 1, 2);
    // Room for at least 40 digits of folder path, with Browse beside it.
    folderLayout->addWidget(textBox(tab.txtWardenEntryFile, 40), 1, 0);
    folderLayout->addWidget(button(tab.cmdBrowseWEF, QStringLiteral("&Browse")), 1, 1);
    entryLayout->addWidget(folder);

    auto *modes = frame(tab.fraConnectionMode, QStringLiteral("Connection Mode:"));
    auto *modesLayout = new QGridLayout(modes);
    modesLayout->addWidget(noteFor(tab.lblScreenWarden_3,
                               QStringLiteral("Select Connection Mode.   NOTE: you need to select same Connection Mode "
                                              "as in Screen Warden.     For Network Path and Static IP Address click "
                                              "Warden Config to enter network addresses for client systems. For "
                                              "Dynamic IP Address - enter range that programmed on your "
                                              "router/server.  After you restart the program you can control Screen "
                                              "Warden by clicking on Start and End buttons on PC-panel ")),
        0, 0, 1, 5);
    modesLayout->addWidget(option(tab.optConnectionMode_0, QStringLiteral("Dynamic IP Address")), 1, 0);
    auto *from = textBox(tab.txtDynamicIPRange_0, 15);
    auto *to = textBox(tab.txtDynamicIPRange_1, 15);
    // From and To are labels bound to their own controls so that they show and hide with the
    // range; noteFor sets no buddy, so each mnemonic target is set by hand.
    auto *fromCaption = noteFor(tab.Label3_0, QStringLiteral("From:"));
    auto *toCaption = noteFor(tab.Label3_1, QStringLiteral("To:"));
    fromCaption->setBuddy(from);
    toCaption->setBuddy(to);
    modesLayout->addWidget(fromCaption, 1, 1);
    modesLayout->addWidget(from, 1, 2);
    modesLayout->addWidget(toCaption, 1, 3);
    modesLayout->addWidget(to, 1, 4);
    modesLayout->addWidget(option(tab.optConnectionMode_1, QStringLiteral("Static IP Address")), 2, 0);
    modesLayout->addWidget(option(tab.optConnectionMode_2, QStringLiteral("Network Path")), 3, 0);
    auto *tip = new QLabel;
    tip->setWordWrap(true);
    // This note takes its text from lblScreenWarden_1 rather than fixed text, and spans rows 2 and
    // 3 beside the Static IP and Network Path options.
    bindLabel(tip, tab.lblScreenWarden_1);
    modesLayout->addWidget(tip, 2, 1, 2, 4);
    auto *ping = new QHBoxLayout;
    auto *pingBox = textBox(tab.txtAutoPing, 4);
    ping->addWidget(noteFor(tab.lblAutoPing, QStringLiteral("Auto-ping clients every")));
    ping->addWidget(pingBox);
    ping->addWidget(noteFor(tab.Label9_2, QStringLiteral("minutes")));
    ping->addStretch();
    ping->addWidget(button(tab.cmdWardenConfig, QStringLiteral("Warden Config...")));
    // The auto-ping row spans all five columns, with Warden Config pushed to its right end by the
    // stretch.
    modesLayout->addLayout(ping, 4, 0, 1, 5);
    // Columns 2 and 4 hold the From and To boxes, and they share the spare width equally.
    modesLayout->setColumnStretch(2, 1);
    modesLayout->setColumnStretch(4, 1);

    auto *layout = new QGridLayout(page);
    layout->addWidget(check(tab.chkUseOfWardenGeneral, QStringLiteral("Use Screen Warden")), 0, 0);
    // The Warden picture spans the first two rows on the right, beside the check box and the
    // entry-files frame.
    layout->addWidget(picture(tab.imgWarden, QStyle::SP_ComputerIcon), 0, 1, 2, 1);
    layout->addWidget(entryFiles, 1, 0);
    layout->addWidget(modes, 2, 0, 1, 2);
    layout->addWidget(noteFor(tab.lblScreenWarden_0,
                          QStringLiteral("NOTE: It is recomended to configure Warden for both options. In this case "
                                         "you can simply switch between two options without having to re-configure "
                                         "Warden connections ")),
        3, 0, 1, 2);
    layout->addWidget(applyRow(button(m_form.cmdApply(2), QStringLiteral("Apply"))), 4, 0, 1, 2);
    // Row 5 is left empty and takes any extra height, keeping the content at the top.
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(0, 1);
    return page;
}

QWidget *frmOV_Options::mLogonsPage()
{
    LogonsTab &tab = m_form.logons();
    auto *page = new QWidget;

    auto *logons = frame(tab.fraProgramLogons);
    auto *logonsLayout = new QGridLayout(logons);
    auto *accounts = new QComboBox;
    bindComboBox(accounts, tab.cboLogonAccount);
    auto *password = textBox(tab.txtPassword, 12);
    // Password mode hides the typed characters; the box has room for at least 12.
    password->setEchoMode(QLineEdit::Password);
    auto *lock = new QLabel;
    lock->setObjectName(QStringLiteral("imgLogon"));
    lock->setPixmap(QApplication::style()->standardIcon(QStyle::SP_DialogYesButton).pixmap(32, 32));
    // The lock picture spans both the account and the password rows and is aligned to the top.
    logonsLayout->addWidget(lock, 0, 0, 2, 1, Qt::AlignTop);
    logonsLayout->addWidget(caption(QStringLiteral("&Logon Account:"), accounts), 0, 1);
    logonsLayout->addWidget(accounts, 0, 2);
    logonsLayout->addWidget(caption(QStringLiteral("&Password: "), password), 1, 1);
    logonsLayout->addWidget(password, 1, 2);
    auto *tips = new QLabel;
    tips->setWordWrap(true);
    tips->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The tips' text comes from lblLogonTips; five lines are reserved so the space is there even
    // while that text is empty or short.
    tips->setMinimumHeight(tips->fontMetrics().lineSpacing() * 5);
    bindLabel(tips, tab.lblLogonTips);
    logonsLayout->addWidget(tips, 0, 3, 2, 1);
    // The programs grid, 5 rows, lies under the picture, captions and boxes; the options grid, 7
    // rows, lies under the tips in column 3, which takes the spare width.
    logonsLayout->addWidget(grid(tab.fgPrograms, 5), 2, 0, 1, 3);
    logonsLayout->addWidget(grid(tab.fgOptions, 7), 2, 3);
    logonsLayout->setColumnStretch(3, 1);

    auto *force = frame(tab.Frame3);
    auto *forceLayout = new QVBoxLayout(force);
    forceLayout->addWidget(
        check(tab.chkForceSignOn, QStringLiteral("&Force to Sign On/Off members of staff when program starts/exits")));

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(logons);
    layout->addWidget(force);
    layout->addWidget(applyRow(button(m_form.cmdApply(3), QStringLiteral("Apply"))));
    layout->addStretch();
    return page;
}

QWidget *frmOV_Options::mAdvancedPage()
{
    AdvancedTab &tab = m_form.advanced();
    auto *page = new QWidget;

    auto *logFiles = frame(tab.fraLogFile, QStringLiteral("Log Files"));
    auto *logLayout = new QGridLayout(logFiles);
    // Room for at least 30 digits of path in each of the two log file boxes.
    logLayout->addWidget(textBox(tab.txtLogFileDefault, 30), 0, 0, 1, 2);
    auto *newFile = frame(tab.Frame4, QStringLiteral("Create new Log file"));
    auto *newFileLayout = new QVBoxLayout(newFile);
    newFileLayout->addWidget(option(tab.optResetLogFile_0, QStringLiteral("At midnight")));
    newFileLayout->addWidget(option(tab.optResetLogFile_1, QStringLiteral("After midnigt, when program is restarted")));
    // The new-log-file frame spans both columns under the path box; the copy path and its Browse
    // button share row 3.
    logLayout->addWidget(newFile, 1, 0, 1, 2);
    logLayout->addWidget(check(tab.chkLogFileCopy, QStringLiteral("Create cop&y of Log File in:")), 2, 0, 1, 2);
    logLayout->addWidget(textBox(tab.txtLogFileCopy, 30), 3, 0);
    logLayout->addWidget(button(tab.cmdBrowse, QStringLiteral("&Browse")), 3, 1);
    logLayout->addWidget(check(tab.chkWriteLogAfterStart, QStringLiteral("Write Log after STA&RT")), 4, 0, 1, 2);
    logLayout->addWidget(check(tab.chkWriteLogAfterClear, QStringLiteral("Write Log after &CLEAR")), 5, 0, 1, 2);

    auto *security = frame(tab.fraAdvanced, QStringLiteral("Increase security of PC-panel:"));
    auto *securityLayout = new QVBoxLayout(security);
    securityLayout->addWidget(
        check(tab.chkDisableStartAfterStart, QStringLiteral("Disable Start button after &START")));
    securityLayout->addWidget(check(tab.chkDisableStartAfterEnd, QStringLiteral("Disable Start button after &END")));
    securityLayout->addWidget(check(tab.chkLockSatrtEndText, QStringLiteral("Loc&k Start and End text fields")));
    securityLayout->addWidget(
        check(tab.chkDisableStartEnd, QStringLiteral("Disable Start and End buttons after &TIME")));
    securityLayout->addWidget(check(tab.chkEnableClear, QStringLiteral("Enable Clear button only after SA&VE")));
    securityLayout->addWidget(
        check(tab.chkDisableDontRunWarden, QStringLiteral("Disable Don't R&un Warden in Pre-paid mode")));
    auto *images = new QHBoxLayout;
    // Two unbound pictures; name[5] is the digit in each name, so "Image1" gets the warning icon
    // and "Image2" the desktop icon.
    for (const char *name : { "Image1", "Image2" }) {
        auto *image = new QLabel;
        image->setObjectName(QLatin1String(name));
        image->setPixmap(QApplication::style()
                             ->standardIcon(name[5] == '1' ? QStyle::SP_MessageBoxWarning : QStyle::SP_DesktopIcon)
                             .pixmap(24, 24));
        images->addWidget(image);
    }
    images->addStretch();
    securityLayout->addLayout(images);
    securityLayout->addStretch();

    auto *tools = frame(tab.Frame6);
    auto *toolsLayout = new QVBoxLayout(tools);
    toolsLayout->addWidget(check(tab.chkUseHooks, QStringLiteral("Use custom tools")));
    QStringList actions;
    const ovdblib::clsHooks hookNames;
    // Each hook id from hiAfterOVStart to hiAfterClear inclusive is turned into its text, so that
    // the Action column can be widened to fit the longest.
    for (int id = ovdblib::hiAfterOVStart; id <= ovdblib::hiAfterClear; ++id)
        actions << hookNames.ConvertEHookToStr(static_cast<ovdblib::EHookID>(id));
    // The hook id column is widened to fit "10", and the action column to fit every hook's text;
    // 10 rows are visible.
    toolsLayout->addWidget(grid(tab.fgHooks, 10,
        { { AdvancedTab::ColHookID, { QStringLiteral("10") } }, { AdvancedTab::ColAction, actions } }));

    auto *layout = new QGridLayout(page);
    layout->addWidget(logFiles, 0, 0);
    layout->addWidget(security, 0, 1);
    layout->addWidget(tools, 1, 0, 1, 2);
    layout->addWidget(applyRow(button(m_form.cmdApply(4), QStringLiteral("Apply"))), 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    return page;
}

QWidget *frmOV_Options::mOtherPage()
{
    OtherTab &tab = m_form.other();
    auto *page = new QWidget;

    auto *update = frame(tab.Frame2_1);
    auto *updateLayout = new QGridLayout(update);
    auto *globe = new QLabel;
    globe->setObjectName(QStringLiteral("Image4"));
    globe->setPixmap(QApplication::style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    // The globe picture spans the first three rows, beside the update check box and its two notes,
    // aligned to the top.
    updateLayout->addWidget(globe, 0, 0, 3, 1, Qt::AlignTop);
    updateLayout->addWidget(check(tab.chkAutoCheck, QStringLiteral("Check for news and updates once a &week.")), 0, 1);
    updateLayout->addWidget(note(QStringLiteral("You will have a choice to download and install  all other, recently "
                                                "released patches and setups."),
                                QStringLiteral("Label6_0")),
        1, 1);
    updateLayout->addWidget(note(QStringLiteral("Live Update is a background process and will not have impact on "
                                                "Orvane performance. Only non-critical files will be updated."),
                                QStringLiteral("Label5_1")),
        2, 1);
    updateLayout->addWidget(check(tab.chkAlwaysOnLine, QStringLiteral("This computer is always &online")), 3, 1);
    updateLayout->addWidget(note(QStringLiteral("If check box is unchecked (default), program will always ask you for "
                                                "confirmation before connecting to the Internet."),
                                QStringLiteral("Label4_1")),
        4, 1);
    // Column 1 holds the check boxes and notes and takes the spare width, so the notes wrap to it.
    updateLayout->setColumnStretch(1, 1);

    auto *bookmarks = frame(tab.fraBookmark);
    auto *bookmarksLayout = new QHBoxLayout(bookmarks);
    // Bookmarks are names the operator gives: room for a name of some length.
    bookmarksLayout->addWidget(grid(tab.fgBookmarks, 8,
        { { OtherTab::ColPCID, { QStringLiteral("PC 100") } },
            { OtherTab::ColBookmark, { QStringLiteral("Counter window seat") } } }));
    // The stretch factor of 1 lets the note take the width left beside the grid, so the grid keeps
    // its fitted width.
    bookmarksLayout->addWidget(note(QStringLiteral("Bookmarks are for your convenience only. For example you have "
                                                   "computer names in  LAN different from PC 1,PC 2 etc. You can use "
                                                   "Bookmarks to display your custom  computer names in the program."),
                                   QStringLiteral("Label0_0")),
        1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(update);
    layout->addWidget(check(tab.chkUseBookmark, QStringLiteral("Use &Bookmarks")));
    layout->addWidget(bookmarks);
    // Apply on the last tab goes to cmdApply(5); the stretch below keeps the content at the top
    // when the page is made taller.
    layout->addWidget(applyRow(button(m_form.cmdApply(5), QStringLiteral("Apply"))));
    layout->addStretch();
    return page;
}

} // namespace ovpro::config
