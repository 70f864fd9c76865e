/*
 * Runs the small quick-check window. The constructor builds the controls in code, places the
 * window at the stored MainLeft/MainTop position and fills the criterion list. Typing enables
 * Check. Check builds a member item holding the one chosen field and runs it through the program's
 * shared search. The number of matches decides the status text and picture: exactly one match
 * enables Update, and several matches go to a new modeless search window. Update opens the checked
 * member for updating, and Data Base asks modMain for the main window, hiding this window only
 * when that worked. Closing reports the window gone and asks modMain to end the program.
 */
#include "ovmemdb/widgets/frmTurret.h"

#include "ovmemdb/MemberTexts.h"
#include "ovmemdb/clsGlobals.h"
#include "ovmemdb/widgets/MemDBPictures.h"
#include "ovmemdb/widgets/MemberLists.h"
#include "ovmemdb/widgets/frmSearch.h"
#include "ovmemdb/widgets/modMain.h"
#include "patronstore/clsRegistry.h"
#include "patronstore/clsSerach.h"
#include "platform/Services.h"
#include "platform/widgets/VbGraphics.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace ovmemdb {
namespace {

// Each handler takes its named procedure from this module and marks its progress with step labels.
constexpr common::Module kModule(Program, "Quick start");
// Pixel size of the result pictures; the label around them is 4 larger, so 52 by 52 for 48.
constexpr int kPictureSize = 48;

} // namespace

frmTurret::frmTurret(modMain &program)
    : QWidget(nullptr, Qt::Window)
    , m_program(program)
{
    setObjectName(QStringLiteral("frmTurret"));
    setWindowTitle(QStringLiteral("Quick start"));
    setWindowIcon(QIcon(MemberPicture(QStringLiteral("user"), 32)));

    fraCheckMember = new QGroupBox(QStringLiteral("Check member:"), this);
    fraCheckMember->setObjectName(QStringLiteral("fraCheckMember"));
    txtSearchCriteria = new QLineEdit(fraCheckMember);
    txtSearchCriteria->setObjectName(QStringLiteral("txtSearchCriteria"));
    Label1 = new QLabel(QStringLiteral("By"), fraCheckMember);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboCheckCriteria = new QComboBox(fraCheckMember);
    cboCheckCriteria->setObjectName(QStringLiteral("cboCheckCriteria"));
    auto *criteria = new QHBoxLayout(fraCheckMember);
    criteria->addWidget(txtSearchCriteria, 1);
    criteria->addWidget(Label1);
    criteria->addWidget(cboCheckCriteria);

    cmdCheck = new QPushButton(QStringLiteral("&Check"), this);
    cmdCheck->setObjectName(QStringLiteral("cmdCheck"));
    // Check stays off until text is typed, and Update until a check finds exactly one member.
    cmdCheck->setEnabled(false);
    cmdUpdate = new QPushButton(QStringLiteral("&Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdUpdate->setEnabled(false);
    cmdRunMain = new QPushButton(QStringLiteral("&Data Base"), this);
    cmdRunMain->setObjectName(QStringLiteral("cmdRunMain"));

    imgResults = new QLabel(this);
    imgResults->setObjectName(QStringLiteral("imgResults"));
    // 48 + 4 = 52 square, which leaves a 2-pixel margin round the centred picture.
    imgResults->setFixedSize(kPictureSize + 4, kPictureSize + 4);
    imgResults->setAlignment(Qt::AlignCenter);
    lblCheckStatus = new QLabel(this);
    lblCheckStatus->setObjectName(QStringLiteral("lblCheckStatus"));
    lblCheckStatus->setWordWrap(true);
    // Reserves two lines of text plus 4 pixels, so the two-line "Membership is OK." result does
    // not make the window grow.
    lblCheckStatus->setMinimumHeight(lblCheckStatus->fontMetrics().lineSpacing() * 2 + 4);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdCheck);
    buttons->addWidget(cmdUpdate);
    buttons->addStretch();
    buttons->addWidget(cmdRunMain);
    auto *result = new QHBoxLayout;
    result->addWidget(imgResults);
    result->addWidget(lblCheckStatus, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraCheckMember);
    layout->addLayout(result);
    layout->addLayout(buttons);
    // 5700 twips at 96 dpi (1440 twips an inch) is 5700 / 1440 × 96 = 380 pixels.
    setMinimumWidth(platform::twipsToPixelsX(5700, this));

    setTabOrder(txtSearchCriteria, cboCheckCriteria);
    setTabOrder(cboCheckCriteria, cmdCheck);
    setTabOrder(cmdCheck, cmdUpdate);
    setTabOrder(cmdUpdate, cmdRunMain);

    connect(txtSearchCriteria, &QLineEdit::textChanged, this, &frmTurret::txtSearchCriteria_Change);
    connect(cmdCheck, &QPushButton::clicked, this, &frmTurret::cmdCheck_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmTurret::cmdUpdate_Click);
    connect(cmdRunMain, &QPushButton::clicked, this, &frmTurret::cmdRunMain_Click);

    // The stored coordinates are in twips; if they cannot be read, the window keeps its default
    // position.
    common::ignoringErrors([&] {
        patronstore::clsRegistry &registry = m_program.Globals().Registry();
        move(platform::twipsToPixelsX(registry.MainLeft(), this), platform::twipsToPixelsY(registry.MainTop(), this));
    });
    // cmdCheck_Click compares the chosen text against these same three strings, so the item texts
    // must match them exactly.
    common::ignoringErrors([&] {
        for (const char *item : { "Forename", "Surname", "MemberID" })
            cboCheckCriteria->addItem(QLatin1String(item));
        cboCheckCriteria->setCurrentIndex(0);
    });
}

frmTurret::~frmTurret() = default;

// A non-empty box only enables Check and leaves Update as it was, so Update still opens the last
// checked member while the text is edited.
void frmTurret::txtSearchCriteria_Change()
{
    if (!txtSearchCriteria->text().isEmpty()) {
        cmdCheck->setEnabled(true);
        return;
    }
    cmdCheck->setEnabled(false);
    cmdUpdate->setEnabled(false);
    lblCheckStatus->setText(QStringLiteral(" "));
}

void frmTurret::mShowResult(const QString &text, const QString &picture)
{
    lblCheckStatus->setText(text);
    // Kept for ResultPicture(), which returns the key of the picture last shown.
    m_picture = picture;
    imgResults->setPixmap(MemberPicture(picture, kPictureSize));
}

void frmTurret::cmdCheck_Click()
{
    common::Procedure proc = kModule.procedure("cmdCheck_Click");
    // Held by pointer so it can be released before an error is reported, and before Update is set
    // at the end.
    std::unique_ptr<WindowBusy> busy = std::make_unique<WindowBusy>(this);
    // The busy window gives its controls back as they were, so Update takes the state of this
    // check once the window is usable again.
    std::optional<bool> update;
    proc.run(
        [&] {
            proc.step("00");
            // A new item for each check carries only the chosen field; if the combo text matches
            // none of the three, no field is set.
            m_checked = std::make_shared<patronstore::clsMemberItem>(m_program.Globals().host());
            const QString criterion = cboCheckCriteria->currentText();
            const QString text = txtSearchCriteria->text();
            if (criterion == QLatin1String("Forename"))
                m_checked->setFirstName(text);
            else if (criterion == QLatin1String("Surname"))
                m_checked->setLastName(text);
            else if (criterion == QLatin1String("MemberID"))
                m_checked->setID(text);
            proc.step("01");
            patronstore::clsSerach &search = m_program.Globals().Search();
            search.Search(*m_checked);
            const patronstore::MemberCollection found = search.SearchResultsCollection();
            // A null collection counts as no match and takes the "not found" branch.
            const int count = found ? found->count() : 0;
            proc.step("02");
            if (count == 1) {
                // The collection is indexed from 1; the found member replaces the criteria item,
                // so Update opens the full record.
                m_checked = found->item(1);
                update = true;
                const QString click = QStringLiteral("\r\nClick Update to modifiy details.");
                if (m_checked->IsDue())
                    mShowResult(QStringLiteral("Membership is expired.") + click, QStringLiteral("userdue"));
                else
                    mShowResult(QStringLiteral("Membership is OK.") + click, QStringLiteral("user"));
            } else if (count > 1) {
                proc.step("03");
                update = false;
                mShowResult(QStringLiteral("Multiple results returned."), QStringLiteral("group"));
                // A new window each time, deleted when it closes; it lists the shared search's
                // last results, and it is shown only if listing them succeeded.
                frmSearch *results = m_program.NewSearchWindow();
                if (results->ShowResultsForTurret()) {
                    // Fills the box the search used, so the search window shows what was looked
                    // for.
                    if (criterion == QLatin1String("Forename"))
                        results->setFirstName(text);
                    else if (criterion == QLatin1String("Surname"))
                        results->setLastName(text);
                    else if (criterion == QLatin1String("MemberID"))
                        results->setMemberID(text);
                    results->show();
                }
            } else {
                proc.step("04");
                update = false;
                mShowResult(QStringLiteral("Membership not found."), QStringLiteral("notfound"));
            }
            // Releases the busy state on the success path; this has to happen before Update is
            // enabled, or the restore would undo it.
            busy.reset();
        },
        [&](const vbrt::VbError &) {
            // The window is usable again before the report.
            busy.reset();
            return false;
        });
    // An error before any branch leaves update empty, so Update keeps whatever state it had.
    if (update)
        cmdUpdate->setEnabled(*update);
}

void frmTurret::cmdUpdate_Click()
{
    common::Procedure proc = kModule.procedure("cmdUpdate_Click");
    WindowBusy busy(this);
    // m_checked can be a member from an earlier check; when it is null, Show_MemberDetails asks
    // for a member to be selected first.
    proc.run([&] { m_program.Show_MemberDetails(eUpdate, m_checked); });
}

void frmTurret::cmdRunMain_Click()
{
    common::Procedure proc = kModule.procedure("cmdRunMain_Click");
    proc.run([&] {
        platform::pointer().setScreen(platform::PointerHourglass);
        proc.step("00");
        // The stored start-up view is passed on as the mode the main window opens in.
        const int startUp = m_program.Globals().Registry().StartUpForm();
        proc.step("01");
        // A main window that could not be prepared has reported why; this window stays then, so
        // the program keeps a window to work with.
        if (m_program.Show_Main(startUp))
            hide();
    });
    // Restores the normal pointer after the run, whether or not the main window could be shown.
    platform::pointer().setScreen(platform::PointerDefault);
}

void frmTurret::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    KeepFrameOnScreen(this);
    // Each time it comes back, the window is ready for the next name at the counter.
    txtSearchCriteria->setFocus(Qt::OtherFocusReason);
}

void frmTurret::closeEvent(QCloseEvent *event)
{
    // The order matters. modMain first drops its pointer to this window, and deletion is deferred
    // until this event returns. EndProgram does nothing while the main window is shown, so the
    // program keeps running then.
    event->accept();
    m_program.TurretUnloaded();
    deleteLater();
    m_program.EndProgram();
}

} // namespace ovmemdb
