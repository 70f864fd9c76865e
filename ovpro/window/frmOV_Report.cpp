/*
 * Builds the report's main window: a grid with no selection as the central widget, a File menu,
 * and the pictures that report cells name by key, drawn in code and stored in the grid. A
 * frmOV_ReportForm, created last, decides everything the window shows. The window forwards each
 * menu action and the grid's mouse row to that form. It copies the form's caption and menu states
 * back whenever the form emits captionsChanged. In turn the window serves the form as its
 * IReportView: picture sizes in twips, printing, and closing by code, which skips the end-of-shift
 * close check.
 */
#include "ovpro/window/frmOV_Report.h"

#include "platform/widgets/FlexGrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>

namespace ovpro {
namespace {

// The PC picture of a session row: a small monitor in the colour of its kind.
QPixmap pcPicture(const QColor &screen)
{
    // Drawn at 16 by 16 pixels; PictureSize turns this size into twips, which sets the picture
    // column's width and every row's height in the report.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(screen);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 9), 1.5, 1.5);
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(6.5, 11, 3, 2));
    p.drawRect(QRectF(4, 13.5, 8, 1.5));
    return pixmap;
}

// A hover marker: a small arrow pointing into the row.
QPixmap markerPicture(bool pointsRight)
{
    // Both arrows fit a 12-pixel square; true gives the arrow placed in the left marker column,
    // false the one for the right.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 60, 40));
    QPainterPath path;
    if (pointsRight) {
        path.moveTo(2, 1);
        path.lineTo(10, 6);
        path.lineTo(2, 11);
    } else {
        path.moveTo(10, 1);
        path.lineTo(2, 6);
        path.lineTo(10, 11);
    }
    path.closeSubpath();
    p.drawPath(path);
    return pixmap;
}

// The title of the report.
QPixmap titlePicture()
{
    // Drawn at 360 by 36 pixels; its height becomes the title row's height, so the band and its
    // two captions fill that row.
    QPixmap pixmap(360, 36);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 360, 0);
    band.setColorAt(0, QColor(20, 60, 130));
    band.setColorAt(1, QColor(90, 150, 220));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(0, 2, 360, 32), 4, 4);
    QFont font = p.font();
    font.setBold(true);
    font.setPointSize(14);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(12, 2, 340, 32), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Orvane Pro"));
    font.setBold(false);
    font.setPointSize(9);
    p.setFont(font);
    p.drawText(QRect(12, 2, 336, 32), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("Takings report"));
    return pixmap;
}

} // namespace

frmOV_Report::frmOV_Report(ReportHost host, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmOV_Report"));
    setWindowTitle(QStringLiteral("Daily Report"));

    // The grid must exist and hold its pictures before the form lays out a report, because the
    // layout asks PictureSize for them.
    m_grid = new platform::FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("fgReport"));
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(m_grid);
    mMakePictures();

    QMenu *mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileOpenLog = mnuFile->addAction(QStringLiteral("Open &Log file..."));
    mnuFileOpenLog->setObjectName(QStringLiteral("mnuFileOpenLog"));
    mnuFile->addSeparator();
    mnuFileSaveAs = mnuFile->addAction(QStringLiteral("Save As..."));
    mnuFileSaveAs->setObjectName(QStringLiteral("mnuFileSaveAs"));
    mnuFile->addSeparator();
    mnuFilePrintSetup = mnuFile->addAction(QStringLiteral("Print Set&up..."));
    mnuFilePrintSetup->setObjectName(QStringLiteral("mnuFilePrintSetup"));
    mnuFilePrint = mnuFile->addAction(QStringLiteral("&Print"));
    mnuFilePrint->setObjectName(QStringLiteral("mnuFilePrint"));
    mnuFile->addSeparator();
    mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));

    // Made after the menu actions, because mSyncCaptions, run on captionsChanged, sets their
    // enabled states; the lambdas below call into m_form only once it exists.
    m_form = std::make_unique<frmOV_ReportForm>(m_grid->grid(), *this, std::move(host));
    connect(m_form.get(), &frmOV_ReportForm::captionsChanged, this, &frmOV_Report::mSyncCaptions);
    connect(mnuFileOpenLog, &QAction::triggered, this, [this] { m_form->mnuFileOpenLog_Click(); });
    connect(mnuFileSaveAs, &QAction::triggered, this, [this] { m_form->mnuFileSaveAs_Click(); });
    connect(mnuFilePrintSetup, &QAction::triggered, this, [this] { m_form->mnuFilePrintSetup_Click(); });
    connect(mnuFilePrint, &QAction::triggered, this, [this] { m_form->mnuFilePrint_Click(); });
    connect(mnuFileExit, &QAction::triggered, this, [this] { m_form->mnuFileExit_Click(); });
    // Only the row under the mouse is passed; the form ignores a repeat of the same row, and it
    // ignores -1.
    connect(m_grid, &platform::FlexGrid::MouseMove, this, [this] { m_form->fgReport_MouseMove(m_grid->MouseRow()); });

    resize(820, 560);
}

frmOV_Report::~frmOV_Report() = default;

void frmOV_Report::mMakePictures()
{
    m_grid->setPicture(QStringLiteral("imgTitle"), titlePicture());
    m_grid->setPicture(QStringLiteral("imgPCBlue"), pcPicture(QColor(70, 130, 220)));
    m_grid->setPicture(QStringLiteral("imgPCPink"), pcPicture(QColor(235, 120, 170)));
    // A fully transparent 12-pixel square, used to wipe the hover markers off rows.
    QPixmap clear(12, 12);
    clear.fill(Qt::transparent);
    m_grid->setPicture(QStringLiteral("imgClear"), clear);
    m_grid->setPicture(QStringLiteral("Image3"), markerPicture(true));
    m_grid->setPicture(QStringLiteral("Image1"), markerPicture(false));
}

QSize frmOV_Report::PictureSize(const QString &key) const
{
    // Pixels become twips at 1440 per inch: a 16-pixel picture at 96 dpi gives 16 * 1440 / 96 =
    // 240 twips. The dpi floor of 1 keeps the division off zero.
    const QPixmap picture = m_grid->pictures().value(key);
    const int dpiX = std::max(1, logicalDpiX());
    const int dpiY = std::max(1, logicalDpiY());
    return QSize(picture.width() * 1440 / dpiX, picture.height() * 1440 / dpiY);
}

bool frmOV_Report::PrintGrid(const QString &docName, bool showDialog)
{
    // Only a Failed result counts as a failure, so any other result reports true.
    return m_grid->PrintGrid(docName, showDialog) != platform::FlexGrid::PrintResult::Failed;
}

void frmOV_Report::Unload()
{
    // The flag is true only while close() runs, and closeEvent runs within that call, so
    // closeEvent can tell a close by code from one by the user.
    m_unloading = true;
    close();
    m_unloading = false;
}

void frmOV_Report::closeEvent(QCloseEvent *event)
{
    // Only the user's close is stopped in end-of-shift mode; the program may always close it.
    if (!m_unloading && m_form->QueryUnload()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void frmOV_Report::mSyncCaptions()
{
    // Copies every flag on each signal, whichever of them changed.
    const auto &menus = m_form->Menus();
    setWindowTitle(m_form->Caption());
    mnuFileOpenLog->setEnabled(menus.openLog);
    mnuFileSaveAs->setEnabled(menus.saveAs);
    mnuFilePrintSetup->setEnabled(menus.printSetup);
    mnuFilePrint->setEnabled(menus.print);
    mnuFileExit->setEnabled(menus.exit);
}

} // namespace ovpro
