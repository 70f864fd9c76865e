#pragma once

#include <QAbstractTableModel>

namespace platform {

class FlexGridModel;

// Shows a FlexGridModel to Qt's item views: every row and column of the grid, fixed ones
// included, with the displayed text and the cells' back colours. Fixed cells without a colour
// of their own take the button face, as the original control painted them.
class FlexGridItemModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit FlexGridItemModel(FlexGridModel &grid, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An edit by the user: stores the text and raises AfterEdit.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    bool isFixed(const QModelIndex &index) const;

private:
    FlexGridModel &m_grid;
};

} // namespace platform
