/*
 * Builds the configuration test bench window over frmOV_SettingsTestForm and acts as its view. The
 * constructor binds the switch, both station panels, the two log boxes and Exit to the form's
 * controls. It also passes each panel's start, save and clear signals to the form's handlers. The
 * form drives the window back through ISettingsTestView: it hands each panel a BenchPanelSettings,
 * reads the panels' log strings, and shows, hides or unloads the window. SettingsTestView passes
 * these calls on only while a window exists.
 */
#include "ovpro/config/widgets/frmOV_SettingsTest.h"

#include "ovpro/config/widgets/FormBinding.h"
#include "ovpro/config/widgets/FormWidgets.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/ovan21/ucB4Screen.h"
#include "platform/widgets/TwoPositionSwitch.h"
#include "platform/widgets/VbGraphics.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ovpro::config {

using namespace make;

namespace {

// A log box: whole lines, scrolled both ways.
QPlainTextEdit *logBox(TextBox &control)
{
    auto *box = new QPlainTextEdit;
    // With no wrapping, each log line stays on one screen line, and the always-on bars show at
    // once that a long line or many lines run past the box.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bindTextArea(box, control);
    // Room for four lines plus 24 pixels of frame and scroll bar: at a line spacing of 16 this is
    // 4 × 16 + 24 = 88 pixels.
    box->setMinimumHeight(box->fontMetrics().lineSpacing() * 4 + 24);
    return box;
}

// Applies the settings both panel types take. Panel only needs setters with these names. The
// settings for one type alone are set after this call, in setPostPaidPanel and setPrePaidPanel.
template <typename Panel> void setUpPanel(Panel *panel, const BenchPanelSettings &settings)
{
    panel->setOVCalc(settings.OVCalc);
    panel->setGoodsCollection(settings.GoodsCollection);
    panel->setSign(settings.Sign);
    panel->setAssignUsersCaptions(settings.AssignUsersCaptions);
    panel->setCaption(settings.Caption);
}

} // namespace

frmOV_SettingsTest::frmOV_SettingsTest(frmOV_SettingsTestForm &form, QWidget *parent)
    : QDialog(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("frmOV_SettingsTest"));
    setWindowTitle(QStringLiteral("Configuration Test"));
    setModal(true);
    // Drops the title-bar "?" button, which has no use here.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *lever = new platform::TwoPositionSwitch;
    lever->setCaptions(QStringLiteral("Post-paid"), QStringLiteral("Pre-paid"));
    bindSwitch(lever, m_form.ucSwitch);
    auto *head = new QHBoxLayout;
    head->addWidget(lever);
    head->addSpacing(12);
    head->addWidget(
        note(QStringLiteral("NOTE: Screen Warden settings are ignored during this test."), QStringLiteral("Label2")),
        1);

    // Both panels at one place: the switch shows one of them. Each has a charge library of its
    // own, not the console's.
    auto *panels = new QWidget;
    auto *panelsLayout = new QGridLayout(panels);
    // Zero margins keep the panels flush with the switch row and the log boxes.
    panelsLayout->setContentsMargins(0, 0, 0, 0);
    m_ovaScreen = new ovan14::ctlOvan14(nullptr, panels);
    bindControl(m_ovaScreen, m_form.ovaScreen);
    m_ovaB4Screen = new ovan21::ucB4Screen(panels);
    bindControl(m_ovaB4Screen, m_form.ovaB4Screen);
    panelsLayout->addWidget(m_ovaScreen, 0, 0);
    // Both panels share cell (0, 0), so the cell is as large as the larger panel and the window
    // does not change size when the switch swaps them.
    panelsLayout->addWidget(m_ovaB4Screen, 0, 0);

    // The handlers run before the panels' own statements go on, as the console's do.
    connect(
        m_ovaScreen, &ovan14::ctlOvan14::StartCick, this, [this] { m_form.ovaScreen_StartCick(); },
        Qt::DirectConnection);
    connect(
        m_ovaScreen, &ovan14::ctlOvan14::SaveClick, this, [this] { m_form.ovaScreen_SaveClick(); },
        Qt::DirectConnection);
    connect(
        m_ovaScreen, &ovan14::ctlOvan14::ClearClick, this, [this] { m_form.ovaScreen_ClearClick(); },
        Qt::DirectConnection);
    // The pre-paid panel's start signal carries a string by reference; the lambda ignores it,
    // since the form's handler takes no argument.
    connect(
        m_ovaB4Screen, &ovan21::ucB4Screen::StartCick, this, [this](QString &) { m_form.ovaB4Screen_StartCick(); },
        Qt::DirectConnection);
    connect(
        m_ovaB4Screen, &ovan21::ucB4Screen::SaveClick, this, [this] { m_form.ovaB4Screen_SaveClick(); },
        Qt::DirectConnection);
    connect(
        m_ovaB4Screen, &ovan21::ucB4Screen::ClearClick, this, [this] { m_form.ovaB4Screen_ClearClick(); },
        Qt::DirectConnection);

    auto *log = logBox(m_form.txtLog);
    auto *logCaption = caption(QStringLiteral("Default Log file"), log);
    logCaption->setObjectName(QStringLiteral("Label1_0"));

    auto *copyFrame = new QWidget;
    // The copy's caption and box sit in a plain widget bound to fraCopyOfLogfile, so the form's
    // frame control governs the two together.
    bindControl(copyFrame, m_form.fraCopyOfLogfile);
    auto *copyLayout = new QVBoxLayout(copyFrame);
    copyLayout->setContentsMargins(0, 0, 0, 0);
    auto *copy = logBox(m_form.txtCopyOfLogFile);
    auto *copyCaption = caption(QStringLiteral("Copy of Log file"), copy);
    copyCaption->setObjectName(QStringLiteral("Label1_1"));
    copyLayout->addWidget(copyCaption);
    copyLayout->addWidget(copy, 1);

    auto *exit = button(m_form.cmdExit, QStringLiteral("E&xit"));
    // As default button, Exit takes Enter.
    exit->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(panels);
    layout->addWidget(logCaption);
    layout->addWidget(log, 1);
    // The log and its copy each have stretch 1, so they split the spare height equally; when the
    // copy is hidden, the daily log takes all of it.
    layout->addWidget(copyFrame, 1);
    layout->addWidget(exit, 0, Qt::AlignHCenter);
}

frmOV_SettingsTest::~frmOV_SettingsTest() = default;

namespace {

// Each call goes to the window only while window() returns one; otherwise the setters do nothing
// and the log strings come back empty.
class SettingsTestView : public ParentedView<frmOV_SettingsTest, frmOV_SettingsTestForm, ISettingsTestView>
{
public:
    using ParentedView::ParentedView;
    void setPostPaidPanel(const BenchPanelSettings &settings) override
    {
        if (window())
            window()->setPostPaidPanel(settings);
    }
    void setPrePaidPanel(const BenchPanelSettings &settings) override
    {
        if (window())
            window()->setPrePaidPanel(settings);
    }
    QString PostPaidLogString() const override { return window() ? window()->PostPaidLogString() : QString(); }
    QString PrePaidLogString() const override { return window() ? window()->PrePaidLogString() : QString(); }
};

} // namespace

std::unique_ptr<ISettingsTest> frmOV_SettingsTest::create(clsOV_Main &objMain)
{
    // The caller owns the logic, built over the console's root object and given a factory for the
    // view above.
    return std::make_unique<frmOV_SettingsTestForm>(
        objMain, [](frmOV_SettingsTestForm &form) { return std::make_unique<SettingsTestView>(form); });
}

void frmOV_SettingsTest::setPostPaidPanel(const BenchPanelSettings &settings)
{
    // The common settings go first, then the five that only the post-paid panel has.
    setUpPanel(m_ovaScreen, settings);
    m_ovaScreen->setDisableStartEnd(settings.DisableStartEnd);
    m_ovaScreen->setEnableClear(settings.EnableClear);
    m_ovaScreen->setLockSartEndText(settings.LockSartEndText);
    m_ovaScreen->setDisableStartAfterEnd(settings.DisableStartAfterEnd);
    m_ovaScreen->setDisableStartAfterStart(settings.DisableStartAfterStart);
}

void frmOV_SettingsTest::setPrePaidPanel(const BenchPanelSettings &settings)
{
    setUpPanel(m_ovaB4Screen, settings);
    // Only the pre-paid panel takes the setting for not running the guard.
    m_ovaB4Screen->setEnableDontRunWarden(settings.EnableDontRunWarden);
}

QString frmOV_SettingsTest::PostPaidLogString() const
{
    return m_ovaScreen->LogString();
}

QString frmOV_SettingsTest::PrePaidLogString() const
{
    return m_ovaB4Screen->LogString();
}

void frmOV_SettingsTest::ShowModal()
{
    // As tall as the logic asks (shorter without the copy of the log), never narrower or
    // lower than that.
    const int width = platform::twipsToPixelsX(frmOV_SettingsTestForm::MinimumWidth, this);
    const int height = platform::twipsToPixelsY(m_form.MinimumHeight(), this);
    // Activating the layout first makes minimumSizeHint reflect the widgets as they stand now,
    // including whether the copy frame is shown.
    layout()->activate();
    // Each side takes the larger of the two: if the form asks for 400 pixels of height and the
    // layout needs 450, the minimum height is 450.
    setMinimumSize(std::max(width, minimumSizeHint().width()), std::max(height, minimumSizeHint().height()));
    resize(minimumSize());
    // Blocks until Unload or a hide ends the dialog's event loop.
    exec();
}

void frmOV_SettingsTest::Hide()
{
    hide();
}

void frmOV_SettingsTest::Unload()
{
    done(QDialog::Rejected);
}

// QDialog::reject is not called here, so Escape or the close box closes the window only if the
// form's Exit handler unloads it.
void frmOV_SettingsTest::reject()
{
    // Escape, and the close box, leave as Exit does.
    m_form.cmdExit.click();
}

} // namespace ovpro::config
