#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>

#include <array>

class QGroupBox;
class QLabel;

namespace ovpro {

// One row of the status legend: the picture's number in the station grid's image list (from 1)
// and what it means.
struct LegendRow
{
    int nImage;
    const char *sText;
};

inline constexpr std::array<LegendRow, 9> LegendRows = { {
    { 1, "PC is free to use. No Wardening" },
    { 9, "PC is free to use. Protected by Warden" },
    { 3, "PC is in use. Pay As You Go mode" },
    { 4, "PC is in use. Pre-paid mode" },
    { 7, "PC is unlocked by Admin password." },
    { 10, "Ready to pay for Pay As Yo Go mode. PC is locked." },
    { 11, "Ready to pay for Pre-Paid mode. PC is locked." },
    { 2, "PC is shutdown or restarting." },
    { 6, "Warden is not running." },
} };

// The status legend: the station grid's pictures with one line of text each. The main window
// creates a new one per request and shows it without blocking itself.
class frmOV_Delay : public QDialog
{
    Q_OBJECT

public:
    explicit frmOV_Delay(QWidget *parent = nullptr);

    // Fills the legend from the grid's image list; False after a reported error (an image list
    // with fewer pictures than the legend shows), and the window is then not to be shown.
    bool IconLegend(const QList<QIcon> &imgSystems);

    QGroupBox *fraLegend;
    std::array<QLabel *, 9> imgIcon {};
    std::array<QLabel *, 9> lblIconDesc {};
};

} // namespace ovpro
