#include "ovpro/core/widgets/frmOV_Splash.h"

#include "common/modErrorHandling.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "platform/widgets/VbGraphics.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

namespace ovpro {

// A monitor with a clock face, drawn so that no picture file has to ship.
QPixmap ConsoleLogo(int size)
{
    // Every shape is placed by fractions of size, so the logo scales to any square. Later shapes
    // paint over earlier ones: the screen over the body, the clock face over the screen.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 64, 120));
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.10, s * 0.88, s * 0.62), s * 0.06, s * 0.06);
    p.setBrush(QColor(120, 190, 255));
    p.drawRect(QRectF(s * 0.12, s * 0.16, s * 0.76, s * 0.50));
    p.setBrush(QColor(24, 64, 120));
    p.drawRect(QRectF(s * 0.42, s * 0.72, s * 0.16, s * 0.12));
    p.drawRoundedRect(QRectF(s * 0.26, s * 0.84, s * 0.48, s * 0.07), s * 0.03, s * 0.03);
    p.setBrush(Qt::white);
    const QPointF centre(s * 0.5, s * 0.41);
    p.drawEllipse(centre, s * 0.19, s * 0.19);
    // The hands are drawn last with a round-capped pen, one pointing up and one to the right, both
    // from the face's centre.
    p.setPen(QPen(QColor(24, 64, 120), s * 0.035, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(0, -s * 0.13));
    p.drawLine(centre, centre + QPointF(s * 0.10, 0));
    return pixmap;
}

QString CompanyName()
{
    return QStringLiteral("Quenlaris");
}

QString LegalCopyright()
{
    return QStringLiteral("Copyright \u00A9 Quenlaris. All rights reserved.");
}

frmOV_Splash::frmOV_Splash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmOV_Splash"));
    // The twip sizes are turned into pixels for this widget's screen.
    setFixedSize(platform::twipsToPixelsX(SplashWidthTwips, this), platform::twipsToPixelsY(SplashHeightTwips, this));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(24, 40, 72));
    setPalette(pal);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(ConsoleLogo(112));
    imgLogo->setFixedSize(112, 112);

    lblHeading = new QLabel(this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont heading = lblHeading->font();
    heading.setPointSize(24);
    heading.setBold(true);
    lblHeading->setFont(heading);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont version = lblVersion->font();
    version.setPointSize(11);
    lblVersion->setFont(version);

    lblAuthor = new QLabel(this);
    lblAuthor->setObjectName(QStringLiteral("lblAuthor"));
    lblWarning = new QLabel(this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    QFont small = lblWarning->font();
    small.setPointSize(8);
    lblWarning->setFont(small);

    auto *texts = new QVBoxLayout;
    texts->addWidget(lblHeading);
    texts->addWidget(lblVersion);
    texts->addStretch();
    texts->addWidget(lblAuthor);
    texts->addWidget(lblWarning);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(24, 24, 24, 8);
    row->setSpacing(20);
    row->addWidget(imgLogo, 0, Qt::AlignTop);
    row->addLayout(texts, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(row, 1);
    // Leaves room at the bottom for the hand-placed progress bar.
    outer->addSpacing(platform::twipsToPixelsY(300, this));

    // The bar is placed by hand: its width is the progress.
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setAutoFillBackground(true);
    QPalette bar = lblProgress->palette();
    bar.setColor(QPalette::Window, QColor(40, 110, 200));
    lblProgress->setPalette(bar);

    // Errors on load are of no consequence to the start-up.
    common::ignoringErrors([&] {
        lblHeading->setText(QStringLiteral("ORVANE PRO"));
        lblAuthor->setText(CompanyName());
        lblWarning->setText(LegalCopyright());
        lblVersion->setText(QStringLiteral("Version ") + GetAppVersion());
    });
    m_progressTwips = 0;
    // The bar starts 60 twips from the left and 240 twips above the bottom, 180 twips high and
    // zero wide, so it shows nothing until SetProgress widens it.
    lblProgress->setGeometry(platform::twipsToPixelsX(60, this), height() - platform::twipsToPixelsY(240, this), 0,
        platform::twipsToPixelsY(180, this));
    lblProgress->hide();
}

int frmOV_Splash::progressTwips(int nPercent)
{
    if (nPercent < 1)
        return 0;
    if (nPercent > 100)
        return FullBarTwips;
    // The usable width is the splash less 60 twips on each side. For 50% that is 8295 * 0.5 =
    // 4147.5, rounded to 4148; 100% gives 8295, the same as FullBarTwips.
    return static_cast<int>(std::lround((SplashWidthTwips - 120) * static_cast<double>(nPercent) / 100.0));
}

void frmOV_Splash::Show()
{
    show();
    raise();
    repaint();
    // Handles pending events so the splash is painted before the start-up carries on.
    QApplication::processEvents();
}

void frmOV_Splash::SetProgress(int16_t nPercent)
{
    common::ignoringErrors([&] {
        // Below 1% the bar is hidden; above 100% it stays full, but the splash is not raised.
        lblProgress->setVisible(nPercent >= 1);
        if (nPercent <= 100)
            raise();
        m_progressTwips = progressTwips(nPercent);
        lblProgress->resize(platform::twipsToPixelsX(m_progressTwips, this), lblProgress->height());
        // Repainted at once rather than when the event loop next runs.
        lblProgress->repaint();
    });
}

void frmOV_Splash::Unload()
{
    close();
}

} // namespace ovpro
