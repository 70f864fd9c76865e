/*
 * Builds the guard connection dialog over frmOV_WardenConfigForm and is the form's view. The
 * constructor binds the heading, the connections grid, OK and Cancel to the form's controls. The
 * form shows, hides and unloads the dialog through ShowModal, Hide and Unload. Escape goes through
 * the Cancel control, the close box ends the dialog without it, and F1 is handled here rather than
 * by the form.
 */
#include "ovpro/config/widgets/frmOV_WardenConfig.h"

#include "ovpro/config/widgets/FormBinding.h"
#include "ovpro/config/widgets/FormWidgets.h"
#include "platform/Services.h"
#include "platform/widgets/FlexGrid.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace ovpro::config {

using namespace make;

namespace {

// The help file's own first topic: the dialog has no topic of its own.
constexpr int WardenConfigHelpContext = 0;

} // namespace

frmOV_WardenConfig::frmOV_WardenConfig(frmOV_WardenConfigForm &form, QWidget *parent)
    : QDialog(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("frmOV_WardenConfig"));
    setWindowTitle(QStringLiteral("Warden Config"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *heading = new QLabel;
    // Wrapping lets a long heading grow in height beside the icon instead of widening the dialog.
    heading->setWordWrap(true);
    bindLabel(heading, m_form.lblHeading);

    auto *warden = new QLabel;
    warden->setObjectName(QStringLiteral("imgWarden"));
    warden->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    // Top alignment keeps the icon level with the first line of a heading that wraps.
    warden->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // Room for a guard file on a client's share.
    auto *connections = grid(m_form.fgConfig, 10,
        { { frmOV_WardenConfigForm::ColPC, { QStringLiteral("PC 100") } },
            { frmOV_WardenConfigForm::ColConnection,
                { QStringLiteral("\\\\client-pc10\\ScreenWarden\\guard.tmr") } } });

    auto *ok = button(m_form.cmdOK, QStringLiteral("OK"));
    // As default button, OK takes Enter.
    ok->setDefault(true);
    auto *cancel = button(m_form.cmdCAnce, QStringLiteral("&Cancel"));
    auto *help = note(QStringLiteral("Press F1 for Help"), QStringLiteral("Label3"));
    // Kept on one line, so the hint keeps its natural width and the stretch after it pushes OK and
    // Cancel to the right edge.
    help->setWordWrap(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QGridLayout(this);
    layout->addWidget(warden, 0, 0);
    layout->addWidget(heading, 0, 1);
    layout->addWidget(connections, 1, 0, 1, 2);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    // On resize, the heading column takes the spare width and the grid row takes the spare height.
    layout->setRowStretch(1, 1);
}

frmOV_WardenConfig::~frmOV_WardenConfig() = default;

namespace {

using WardenConfigView = ParentedView<frmOV_WardenConfig, frmOV_WardenConfigForm>;

} // namespace

std::unique_ptr<IWardenConfigDialog> frmOV_WardenConfig::create(clsOV_Main &objMain)
{
    // The caller owns the logic object, built over the console's root object and given a factory
    // for the view.
    return std::make_unique<frmOV_WardenConfigForm>(
        objMain, [](frmOV_WardenConfigForm &form) { return std::make_unique<WardenConfigView>(form); });
}

void frmOV_WardenConfig::ShowModal()
{
    exec();
}

void frmOV_WardenConfig::Hide()
{
    hide();
}

void frmOV_WardenConfig::Unload()
{
    // Ends exec with Accepted, whatever led the form to unload.
    done(QDialog::Accepted);
}

void frmOV_WardenConfig::reject()
{
    // Escape is the Cancel button.
    m_form.cmdCAnce.click();
}

void frmOV_WardenConfig::closeEvent(QCloseEvent *event)
{
    // The close box unloads the dialog without Cancel's flag: the console takes it as OK.
    event->accept();
    done(QDialog::Rejected);
}

void frmOV_WardenConfig::keyPressEvent(QKeyEvent *event)
{
    // Only F1 stops here. Every other key reaches QDialog, which turns Enter into a click on OK
    // and Escape into reject.
    if (event->key() == Qt::Key_F1) {
        platform::help().show(QString(), WardenConfigHelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ovpro::config
