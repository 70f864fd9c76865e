#pragma once

#include "ovpro/core/ISplash.h"

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace ovpro {

// The splash shown while the console starts: name, version, maker and a progress bar that the
// start-up moves.
class frmOV_Splash : public QWidget, public ISplash
{
    Q_OBJECT

public:
    // The splash's width and the bar's full width, in twips.
    static constexpr int SplashWidthTwips = 8415;
    static constexpr int SplashHeightTwips = 4500;
    static constexpr int FullBarTwips = 8295;

    explicit frmOV_Splash(QWidget *parent = nullptr);

    void Show() override;
    void SetProgress(int16_t nPercent) override;
    void Unload() override;

    // The bar's width in twips as SetProgress leaves it.
    int ProgressWidthTwips() const { return m_progressTwips; }
    // The bar's width in twips for a percentage (0 for none).
    static int progressTwips(int nPercent);

private:
    QLabel *lblHeading = nullptr;
    QLabel *lblAuthor = nullptr;
    QLabel *lblWarning = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblProgress = nullptr;
    QLabel *imgLogo = nullptr;
    int m_progressTwips = 0;
};

// The splash's maker texts, also shown by the about box.
QString CompanyName();
// The console's logo, size pixels square.
QPixmap ConsoleLogo(int size);
QString LegalCopyright();

} // namespace ovpro
