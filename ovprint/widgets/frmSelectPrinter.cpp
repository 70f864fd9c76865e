/*
 * Lists the printers the printer device reports and lets the operator make one the default for
 * bills. Initialise puts the current default in the text box, has Get_Printers read the device
 * names into a collection keyed from "1", and copies them into the list with nothing chosen.
 * Choosing a printer copies its name into the text box and enables Set default, which keeps the
 * trimmed text and ends the dialog accepted; Cancel, Escape and closing the window mark it
 * canceled. The caller reads Canceled and DefaultPrinter once ShowModal returns.
 */
#include "ovprint/widgets/frmSelectPrinter.h"

#include "common/modErrorHandling.h"
#include "platform/Services.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ovprint {
namespace {

// Names the procedures below for error reporting and gives the message box its title.
const common::Module kModule(common::Deliverable::OVPrint, "frmSelectPrinter");

} // namespace

frmSelectPrinter::frmSelectPrinter(std::shared_ptr<IPrinterDevice> printer, QWidget *parent)
    : QDialog(parent)
    , m_printer(std::move(printer))
{
    setObjectName(QStringLiteral("frmSelectPrinter"));
    setWindowTitle(QStringLiteral("Select Printer"));
    setModal(true);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraPrinter"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);

    lblSelectPrinter = new QLabel(QStringLiteral("Select &Printer:"), frame);
    lblSelectPrinter->setObjectName(QStringLiteral("lblSelectPrinter"));
    cboPrinters = new QComboBox(frame);
    cboPrinters->setObjectName(QStringLiteral("cboPrinters"));
    cboPrinters->setMinimumWidth(260);
    lblSelectPrinter->setBuddy(cboPrinters);

    lblDefault = new QLabel(QStringLiteral("Default :"), frame);
    lblDefault->setObjectName(QStringLiteral("lblDefault"));
    txtDefault = new QLineEdit(frame);
    txtDefault->setObjectName(QStringLiteral("txtDefault"));
    lblDefault->setBuddy(txtDefault);

    auto *grid = new QGridLayout(frame);
    grid->addWidget(lblSelectPrinter, 0, 0);
    grid->addWidget(cboPrinters, 0, 1);
    grid->addWidget(lblDefault, 1, 0);
    grid->addWidget(txtDefault, 1, 1);
    grid->setColumnStretch(1, 1);

    cmdSetDefault = new QPushButton(QStringLiteral("Set &default"), this);
    cmdSetDefault->setObjectName(QStringLiteral("cmdSetDefault"));
    cmdSetDefault->setDefault(true);
    // Off until cboPrinters_Click sees a non-empty choice, so the dialog can't be accepted before
    // a printer is picked.
    cmdSetDefault->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter belongs to "Set &default" alone, even while Cancel has the focus.
    cmdCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSetDefault);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires only on the operator's choice, so the clear and the empty selection set in
    // Initialise don't reach the handler.
    connect(cboPrinters, &QComboBox::activated, this, &frmSelectPrinter::cboPrinters_Click);
    connect(cmdSetDefault, &QPushButton::clicked, this, &frmSelectPrinter::cmdSetDefault_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectPrinter::cmdCancel_Click);
}

frmSelectPrinter::~frmSelectPrinter() = default;

bool frmSelectPrinter::Get_Printers()
{
    common::Procedure proc = kModule.procedure("Get_Printers");
    // Initialise tests the result of run. A missing device raises ObjectNotSet, and an error in
    // this body leaves the list held before unchanged, since m_printers is replaced only at the
    // end.
    return proc.run([&] {
        proc.step("01");
        if (!m_printer)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const QStringList names = m_printer->printerNames();
        proc.step("02");
        vbrt::Collection<QString> printers;
        // Keys count from 1 in the device's order: printers A, B and C get the keys "1", "2" and
        // "3".
        for (int i = 0; i < names.size(); ++i)
            printers.add(std::make_shared<QString>(names.at(i)), QString::number(i + 1));
        m_printers = printers;
    });
}

bool frmSelectPrinter::Initialise(const QString &sDefaultPrinter)
{
    common::Procedure proc = kModule.procedure("Initialise");
    // Stays false unless the body runs to its end, so a failed printer list or an error gives
    // false.
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("01");
        txtDefault->setText(sDefaultPrinter);
        proc.step("02");
        if (!Get_Printers()) {
            // The hourglass scope is still open here, so the pointer is set back by hand before
            // the message box.
            platform::pointer().setScreen(platform::PointerDefault);
            platform::MsgBox(QStringLiteral("Couldn't detect insatlled printers."),
                platform::vb::Exclamation | platform::vb::OKOnly, kModule.title());
            return;
        }
        proc.step("03");
        cboPrinters->clear();
        // Walks the keys 1 to count that Get_Printers made, so the list keeps the device's order.
        for (int i = 1; i <= m_printers.count(); ++i)
            cboPrinters->addItem(*m_printers.item(QString::number(i)));
        // Nothing is chosen until the operator picks a printer.
        cboPrinters->setCurrentIndex(-1);
        result = true;
    });
    return result;
}

void frmSelectPrinter::ShowModal()
{
    exec();
}

void frmSelectPrinter::cboPrinters_Click()
{
    common::ignoringErrors([&] {
        const QString chosen = cboPrinters->currentText().trimmed();
        // An empty or blank choice disables Set default and leaves the text box as it was.
        if (!chosen.isEmpty()) {
            txtDefault->setText(chosen);
            cmdSetDefault->setEnabled(true);
        } else {
            cmdSetDefault->setEnabled(false);
        }
    });
}

void frmSelectPrinter::cmdSetDefault_Click()
{
    // Takes the text box, not the list, so a name typed there after choosing a printer is what
    // DefaultPrinter returns.
    m_DefaultPrinter = txtDefault->text().trimmed();
    hide();
    done(Accepted);
}

void frmSelectPrinter::cmdCancel_Click()
{
    m_Canceled = true;
    hide();
    done(Rejected);
}

void frmSelectPrinter::reject()
{
    cmdCancel_Click();
}

void frmSelectPrinter::closeEvent(QCloseEvent *event)
{
    // Closing with the window's frame counts as a cancel too.
    m_Canceled = true;
    QDialog::closeEvent(event);
}

} // namespace ovprint
