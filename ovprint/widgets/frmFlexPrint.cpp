/*
 * A modal receipt set-up dialog edits the receipt prefix and number and lists the spreadsheet
 * templates found in the library folder. A grid driven by a FlexPrintEngine lets the operator
 * assign the bill's fields to template cells. InitialisePageSetup fills the dialog before
 * ShowModal runs it. Choosing a template loads that template's map file into the grid. Save writes
 * the grid back to the map file and copies the choices into the dialog's members, while Cancel,
 * Escape and closing the window set m_canceled.
 */
#include "ovprint/widgets/frmFlexPrint.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovdblib/clsOVRegPrint.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"
#include "platform/widgets/FlexGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ovprint {
namespace {

const common::Module kModule(common::Deliverable::OVPrint, "frmFlexPrint");

// Sets the object name and hands the same widget back, so each widget is made and named in one
// expression.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

frmFlexPrint::frmFlexPrint(
    std::shared_ptr<ovdblib::clsOVRegPrint> settings, SpreadsheetFactory spreadsheets, QWidget *parent)
    : QDialog(parent)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("frmFlexPrint"));
    setWindowTitle(QStringLiteral("Reciept Setup"));
    setModal(true);

    lblReceiptNo = named(new QLabel(QStringLiteral("Receipt No :"), this), "lblReceiptNo");
    txtReceiptPrefix = named(new QLineEdit(this), "txtReceiptPrefix");
    lblPrefix = named(new QLabel(QStringLiteral("(prefix)"), this), "lblPrefix");
    txtReceiptNo = named(new QLineEdit(this), "txtReceiptNo");
    lblNumbersOnly = named(new QLabel(QStringLiteral("(numbers only)"), this), "lblNumbersOnly");
    // Key presses in the number field pass through eventFilter, which drops the keys the numeric
    // filter rejects.
    txtReceiptNo->installEventFilter(this);
    lblReceiptNo->setBuddy(txtReceiptPrefix);

    lblTemplate = named(new QLabel(QStringLiteral("Select Excel template:"), this), "lblTemplate");
    cboTemplate = named(new QComboBox(this), "cboTemplate");
    lblTemplate->setBuddy(cboTemplate);

    lblMap = named(new QLabel(QStringLiteral("Assign recipet's fileds to the Excel's cells:"), this), "lblMap");
    fgExcelMap = named(new platform::FlexGrid(this), "fgExcelMap");
    // The engine loads template maps into this grid's model (see cboTemplate_Click) and shares the
    // print settings with the dialog.
    m_engine = std::make_unique<FlexPrintEngine>(fgExcelMap->grid(), m_settings, std::move(spreadsheets));
    fgExcelMap->grid().setEditable(platform::flexEDKbdMouse);

    lblPosition = named(
        new QLabel(QStringLiteral("Print information for sub-sections for Time All and Goods :"), this), "lblPosition");
    lblPosition->setWordWrap(true);
    optPosition0 = named(new QRadioButton(QStringLiteral("&Verticaly"), this), "optPosition0");
    optPosition1 = named(new QRadioButton(QStringLiteral("&Horizontaly"), this), "optPosition1");
    chkValuesOnly = named(new QCheckBox(QStringLiteral("&Print goods values only"), this), "chkValuesOnly");
    lblValuesOnly = named(
        new QLabel(QStringLiteral("Descriptions of Goods  from Orvane  will be ommited."), this), "lblValuesOnly");
    lblValuesOnly->setWordWrap(true);

    cmdSave = named(new QPushButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "cmdCancel");
    // Enter in the number field is dropped; no button takes it over.
    cmdSave->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    // Receipt number and template across the top; the map grid on the left and the layout
    // choices with the buttons on the right below them.
    auto *top = new QGridLayout;
    top->addWidget(lblReceiptNo, 0, 0);
    auto *receipt = new QHBoxLayout;
    receipt->addWidget(txtReceiptPrefix);
    receipt->addWidget(lblPrefix);
    receipt->addSpacing(12);
    receipt->addWidget(txtReceiptNo);
    receipt->addWidget(lblNumbersOnly);
    receipt->addStretch(1);
    top->addLayout(receipt, 0, 1);
    top->addWidget(lblTemplate, 1, 0);
    top->addWidget(cboTemplate, 1, 1);
    top->setColumnStretch(1, 1);
    txtReceiptPrefix->setMaximumWidth(80);
    txtReceiptNo->setMaximumWidth(110);

    auto *left = new QVBoxLayout;
    left->addWidget(lblMap);
    left->addWidget(fgExcelMap);

    auto *right = new QVBoxLayout;
    right->addWidget(lblPosition);
    right->addWidget(optPosition0);
    right->addWidget(optPosition1);
    right->addSpacing(12);
    right->addWidget(chkValuesOnly);
    right->addWidget(lblValuesOnly);
    right->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    right->addLayout(buttons);

    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addSpacing(12);
    body->addLayout(right, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(6);
    layout->addLayout(body);
    // With a fixed size constraint the dialog takes its layout's size, so it grows and shrinks
    // with the grid size that mFitGrid fixes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lblPosition->setFixedWidth(220);
    lblValuesOnly->setFixedWidth(220);

    mFitGrid();

    // activated is raised only by the operator's choice; a choice made from code calls
    // cboTemplate_Click itself.
    connect(cboTemplate, &QComboBox::activated, this, &frmFlexPrint::cboTemplate_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmFlexPrint::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFlexPrint::cmdCancel_Click);
    connect(&fgExcelMap->grid(), &platform::FlexGridModel::BeforeEdit, this, &frmFlexPrint::fgExcelMap_BeforeEdit);
    // Every change in the grid's shape sizes the grid again, so all rows stay visible without
    // scroll bars.
    connect(&fgExcelMap->grid(), &platform::FlexGridModel::shapeChanged, this, &frmFlexPrint::mFitGrid);
}

frmFlexPrint::~frmFlexPrint() = default;

void frmFlexPrint::mFitGrid()
{
    // The grid shows the field names and their cells, every row at once.
    fgExcelMap->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fgExcelMap->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The field names keep their set width unless the screen's font needs more to show them.
    const QFontMetrics metrics(fgExcelMap->font());
    int names = fgExcelMap->columnWidth(0);
    for (int row = 0; row < fgExcelMap->grid().Rows(); ++row)
        names = std::max(names, metrics.horizontalAdvance(fgExcelMap->grid().TextMatrix(row, 0)) + 12);
    fgExcelMap->setColumnWidth(0, names);
    const int frame = 2 * fgExcelMap->frameWidth();
    int width = frame;
    // Only the columns up to and including colCell count toward the width, so any later column
    // lies outside the fixed size; the frame is counted on both sides.
    for (int col = 0; col < fgExcelMap->grid().Cols() && col <= FlexPrintEngine::colCell; ++col)
        width += fgExcelMap->columnWidth(col);
    int height = frame;
    for (int row = 0; row < fgExcelMap->grid().Rows(); ++row)
        height += fgExcelMap->rowHeight(row);
    fgExcelMap->setFixedSize(width, height);
}

bool frmFlexPrint::IsVertical() const
{
    bool vertical = false;
    // m_vertical holds the option as text (see cmdSave_Click); a value CBool cannot convert leaves
    // the result false.
    common::ignoringErrors([&] { vertical = vbrt::CBool(m_vertical); });
    return vertical;
}

void frmFlexPrint::mPopulateTemplateCombo(const QString &sTemplate)
{
    platform::HourglassScope hourglass;
    const QDir folder(platform::dllFolder());
    // Templates are looked up in the library folder, sorted by name regardless of case, and the
    // list is rebuilt on each call.
    const QStringList files
        = folder.entryList({ QStringLiteral("*.xls*") }, QDir::Files, QDir::Name | QDir::IgnoreCase);
    cboTemplate->clear();
    int match = -1;
    for (int i = 0; i < files.size(); ++i) {
        cboTemplate->addItem(files.at(i));
        // Only the exact spelling counts: the template list matches names as they are written.
        if (!sTemplate.isEmpty() && match < 0 && files.at(i) == sTemplate)
            match = i;
    }
    // No entry is current unless the name matched, which leaves the combo text empty and Save
    // disabled.
    cboTemplate->setCurrentIndex(-1);
    if (!sTemplate.isEmpty() && match >= 0) {
        cboTemplate->setCurrentIndex(match);
        // Choosing an entry from code raises the list's click, as the operator's choice does.
        cboTemplate_Click();
    }
}

bool frmFlexPrint::InitialisePageSetup(const QString &sTempalte, bool bolIsVertical, bool bolOnlyValues)
{
    common::Procedure proc = kModule.procedure("InitialisePageSetup");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("01");
        mPopulateTemplateCombo(sTempalte);
        // This runs even after a match has already raised it; with no template chosen it only
        // disables Save.
        cboTemplate_Click();
        proc.step("02");
        (bolIsVertical ? optPosition0 : optPosition1)->setChecked(true);
        chkValuesOnly->setChecked(bolOnlyValues);
        proc.step("03");
        // Without settings the procedure reports ObjectNotSet and returns false, after the
        // template and options have already been filled in.
        if (!m_settings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        txtReceiptNo->setText(QString::number(m_settings->ReceiptNo()));
        txtReceiptPrefix->setText(m_settings->ReceiptPrefix());
        proc.step("04");
        mEnableSave();
        result = true;
    });
    return result;
}

void frmFlexPrint::ShowModal()
{
    exec();
}

void frmFlexPrint::cboTemplate_Click()
{
    // The map file is named after the template; with no template current, the grid keeps its rows.
    if (!cboTemplate->currentText().isEmpty())
        m_engine->mLoadGrid(FlexPrintEngine::MapFileName(cboTemplate->currentText()));
    mEnableSave();
}

void frmFlexPrint::mEnableSave()
{
    cmdSave->setEnabled(!cboTemplate->currentText().isEmpty());
}

void frmFlexPrint::fgExcelMap_BeforeEdit(int Row, int Col, bool &Cancel)
{
    // Only the cell column is guarded: a row the engine says takes no cell cannot be edited there,
    // and other columns are left alone.
    if (Col == FlexPrintEngine::colCell)
        Cancel = !FlexPrintEngine::MapRowTakesCell(Row);
}

void frmFlexPrint::cmdSave_Click()
{
    // This is checked before the procedure starts, so a missing template gives a warning rather
    // than an error report.
    if (cboTemplate->currentText().isEmpty()) {
        platform::MsgBox(QStringLiteral("Please select Excel file first."), platform::vb::Exclamation, kModule.title());
        return;
    }
    common::Procedure proc = kModule.procedure("cmdSave_Click");
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("01");
        const QString templateName = cboTemplate->currentText();
        // The grid is written as comma text beside the templates. If this fails, the later steps
        // are skipped and the dialog stays open, since it closes only at step 04.
        fgExcelMap->grid().SaveGrid(
            platform::joinPath(platform::dllFolder(), FlexPrintEngine::MapFileName(templateName)),
            platform::flexFileCommaText);
        proc.step("02");
        m_vertical = vbrt::CStr(optPosition0->isChecked());
        m_template = templateName;
        m_onlyValues = chkValuesOnly->isChecked();
        proc.step("03");
        // Val reads the leading number, so "12ab" gives 12 and "abc" gives 0; a value CLng cannot
        // hold fails the step and the dialog stays open.
        m_receiptNo = vbrt::CLng(vbrt::Val(txtReceiptNo->text()));
        m_receiptPrefix = txtReceiptPrefix->text();
        proc.step("04");
        hide();
        // The dialog is hidden first, then ended with Accepted so that exec in ShowModal returns.
        done(Accepted);
    });
}

void frmFlexPrint::cmdCancel_Click()
{
    // m_canceled records that the dialog was left without saving.
    m_canceled = true;
    hide();
    done(Rejected);
}

void frmFlexPrint::reject()
{
    // Escape reaches reject through QDialog; routing it to cmdCancel_Click sets the same flag as
    // the button.
    cmdCancel_Click();
}

void frmFlexPrint::closeEvent(QCloseEvent *event)
{
    // Closing the window counts as cancelling as well.
    m_canceled = true;
    QDialog::closeEvent(event);
}

bool frmFlexPrint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtReceiptNo && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Delete and Escape raise no key press of a character; everything else is filtered.
        if (!text.isEmpty() && text.at(0).unicode() != 127 && text.at(0).unicode() != 27) {
            // The character code is clamped to fit the 16-bit key code the numeric filter takes
            // and may set to 0.
            auto keyCode = static_cast<int16_t>(std::min<int>(text.at(0).unicode(), 0x7fff));
            common::NumericKeyFilter(watched, keyCode);
            // A key code set to 0 means the key is swallowed; any other key reaches the field.
            if (keyCode == 0)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ovprint
