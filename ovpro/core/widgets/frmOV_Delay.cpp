/*
 * The status legend window. The constructor lays out nine hidden rows of a picture and a text.
 * IconLegend sizes the window, fills each row from LegendRows with the matching picture of the
 * grid's image list, and then shows the frame.
 */
#include "ovpro/core/widgets/frmOV_Delay.h"

#include "common/modErrorHandling.h"
#include "platform/vbrt/VbError.h"
#include "platform/widgets/VbGraphics.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace ovpro {

namespace {
constexpr int IconPixels = 16;
}

frmOV_Delay::frmOV_Delay(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOV_Delay"));
    // Deleted on close, since a new legend is made for each request.
    setAttribute(Qt::WA_DeleteOnClose);
    fraLegend = new QGroupBox(this);
    fraLegend->setObjectName(QStringLiteral("fraLegend"));
    fraLegend->setVisible(false);
    auto *grid = new QGridLayout(fraLegend);
    grid->setColumnStretch(1, 1);
    for (size_t i = 0; i < imgIcon.size(); ++i) {
        imgIcon[i] = new QLabel(fraLegend);
        imgIcon[i]->setObjectName(QStringLiteral("imgIcon%1").arg(i));
        // Four pixels larger than the 16-pixel picture, leaving a margin around it.
        imgIcon[i]->setFixedSize(IconPixels + 4, IconPixels + 4);
        lblIconDesc[i] = new QLabel(fraLegend);
        lblIconDesc[i]->setObjectName(QStringLiteral("lblIconDesc%1").arg(i));
        lblIconDesc[i]->setWordWrap(true);
        grid->addWidget(imgIcon[i], static_cast<int>(i), 0, Qt::AlignTop);
        grid->addWidget(lblIconDesc[i], static_cast<int>(i), 1);
    }
}

bool frmOV_Delay::IconLegend(const QList<QIcon> &imgSystems)
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place("frmLegend", "IconLegend"));
    bool result = false;
    proc.run([&] {
        const int width = platform::twipsToPixelsX(3660, this);
        const int height = platform::twipsToPixelsY(5010, this);
        const int top = platform::twipsToPixelsY(10, this);
        fraLegend->setGeometry(0, top, width, height - top);
        fraLegend->setVisible(true);
        setFixedSize(width, height);
        setWindowTitle(QStringLiteral("PC status legend"));
        for (size_t i = 0; i < LegendRows.size(); ++i) {
            const int nImage = LegendRows[i].nImage;
            // Picture numbers count from 1, and the highest in LegendRows is 11, so the image list
            // needs at least eleven pictures. The raised error is reported by the procedure and
            // leaves result false; rows filled before it keep their contents.
            if (nImage < 1 || nImage > imgSystems.size())
                vbrt::raise(vbrt::errnum::InvalidProcedureCall);
            imgIcon[i]->setPixmap(imgSystems.at(nImage - 1).pixmap(IconPixels, IconPixels));
            lblIconDesc[i]->setText(QString::fromLatin1(LegendRows[i].sText));
        }
        result = true;
    });
    return result;
}

} // namespace ovpro
