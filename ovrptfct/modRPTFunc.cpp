/*
 * Shared helpers for the factory's reports: header sort captions, page footer texts, the version
 * line and the logo banner. FillPageFooter gets its version field from VersionText and reads the
 * platform clock on each call, so each page shows when it was printed.
 */
#include "ovrptfct/modRPTFunc.h"

#include "platform/Services.h"
#include "platform/report/ReportDocument.h"
#include "platform/vbrt/Format.h"

#include <QGuiApplication>
#include <QPainter>

namespace ovrptfct {

QString GetSortCaption(int eSort)
{
    // Codes 0 to 13 each have a caption; any other code, including a negative one, gives an empty
    // string.
    switch (eSort) {
    case 0:
        return QStringLiteral("Unspecified");
    case 1:
        return QStringLiteral("PC Number");
    case 2:
        return QStringLiteral("User Category");
    case 3:
        return QStringLiteral("Start time");
    case 4:
        return QStringLiteral("End time");
    case 5:
        return QStringLiteral("Time Spent");
    case 6:
        return QStringLiteral("Charge");
    case 7:
        return QStringLiteral("Total Paid");
    case 8:
        return QStringLiteral("Log Date");
    case 9:
        return QStringLiteral("Time Signed");
    case 10:
        return QStringLiteral("Sign On");
    case 11:
        return QStringLiteral("Sign Off");
    case 12:
        return QStringLiteral("Productivity");
    case 13:
        return QStringLiteral("MemberID");
    default:
        return QString();
    }
}

QString VersionText()
{
    return QStringLiteral("Orvane Reports version: %1.%2.%3")
        .arg(ORVANE_VERSION_MAJOR)
        .arg(ORVANE_VERSION_MINOR)
        .arg(ORVANE_VERSION_PATCH);
}

void FillPageFooter(int page, report::Shown &fldPrintedAt, report::Shown &fldPage, report::Shown &fldVersion)
{
    // The page number is printed as given, with no check for zero or negative values.
    fldPage.text = QStringLiteral("Page ") + QString::number(page);
    fldPrintedAt.text = QStringLiteral("Printed at: ") + vbrt::GeneralDate(platform::clock().now());
    fldVersion.text = VersionText();
}

QImage ProductLogo()
{
    // The banner is filled with one solid colour first, so it has a background even when no text
    // is drawn on it.
    QImage logo(134, 17, QImage::Format_ARGB32_Premultiplied);
    logo.fill(QColor(0x00, 0x00, 0x80));
    // Text needs the fonts of a GUI application; without one the banner stays plain.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QPainter painter(&logo);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The text is centred in the whole 134 x 17 image, 12 pixels high and bold; text wider
        // than the banner is clipped at its edges.
        painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("ORVANE REPORTS"));
    }
    return logo;
}

} // namespace ovrptfct
