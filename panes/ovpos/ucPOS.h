#pragma once

#include "ovdblib/clsPOSItem.h"
#include "platform/VbColor.h"
#include "platform/vbrt/Collection.h"

#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>

namespace platform {
class FlexGridModel;
}

namespace ovpos {

class PosGrid;

using POSItems = vbrt::Collection<ovdblib::clsPOSItem>;
using POSItemsPtr = vbrt::CollectionPtr<ovdblib::clsPOSItem>;

// The goods pane of a station panel: one grid row per goods line of the host's collection, the
// quantity sold editable, the amount (quantity x unit price) beside it. The pane works on the
// host's own collection object: an edited quantity goes straight into the host's item.
//
// The cells live in the pane from its start; the grid that shows them is made when the pane is
// first shown (or its grid asked for), so a panel that is never looked at costs no grid.
class ucPOS : public QWidget
{
    Q_OBJECT

public:
    explicit ucPOS(QWidget *parent = nullptr);
    ~ucPOS() override;

    // Widths of grid columns 1 to 3, in twips.
    int32_t ColWidth_1() const;
    void setColWidth_1(int32_t twips);
    int32_t ColWidth_2() const;
    void setColWidth_2(int32_t twips);
    int32_t ColWidth_3() const;
    void setColWidth_3(int32_t twips);

    // Keeps the collection (the host's object, not a copy) and fills the grid from it: row n is
    // its n-th line, showing the line's goods number (none for a number below 1).
    void Initialize(const POSItemsPtr &colPOSs);
    // The quantities of the grid into the items of colCol, row n into its n-th item.
    void GetPOSs(const POSItems &colCol);
    // The sum of the amounts of all goods rows.
    double GetTotal();

    bool Enabled() const;
    void setEnabled(bool enabled);
    bool FixedColIsHidden() const;
    void setFixedColIsHidden(bool hidden);

    // The back colour of the name and amount cells of every goods row; returns Empty.
    QVariant ChangeDisabledColor(platform::OleColor vdata);
    // Empties the quantity and amount cells; the items keep their quantities.
    void Clear();
    // Empties the quantity and amount cells and sets every item's quantity to 0: the goods of a
    // new session, nothing sold yet.
    void ClearQuantities();
    // The amounts of the goods rows in row order, joined by ",".
    QString GetLogString() const;

    // The host form's property bag: the column widths under "1", "2", "3" and the hidden fixed
    // column under "FixedColIsHidden".
    void ReadProperties(const QVariantMap &bag);
    void WriteProperties(QVariantMap &bag) const;

    // The grid that shows the cells, made on first call.
    PosGrid *grid() const;

signals:
    // A quantity was written to its item and the row's amount recomputed.
    void GridChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fgPointOfSales_BeforeEdit(int row, int col, bool &cancel);
    void fgPointOfSales_KeyPressEdit(int row, int col, int &keyAscii);
    void fgPointOfSales_AfterEdit(int row, int col);
    void fgPointOfSales_RowColChange();
    void fgPointOfSales_MouseDown(int button, int row, int col);
    void setColWidth(int col, int32_t twips);
    int goodsRows() const;
    PosGrid *mBuildGrid();

    platform::FlexGridModel *mCells;
    PosGrid *fgPointOfSales = nullptr;
    bool mbEnabled = true;
    POSItemsPtr mcolPOSs;
};

} // namespace ovpos
