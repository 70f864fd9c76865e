#pragma once

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

// The common controls' list view in report style: keyed columns, items looked up by their key,
// small pictures by image-list key, and the sort a program switches on by column and order.
// The view sorts nothing by itself: a click on a column header is reported (ColumnClick) and the
// program decides, as the original's handlers did.
namespace platform {

class ListView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ListView(QWidget *parent = nullptr);

    // ColumnHeaders.Add: a column with its header text and key (the key may be empty).
    void addColumn(const QString &header, const QString &key = {});
    QString columnKey(int column) const { return m_columnKeys.value(column); }

    // The small-image list: pictures by key.
    void setSmallIcons(const QHash<QString, QIcon> &icons) { m_icons = icons; }

    // ListItems.Add: an item at the end with its key (unique, letter case ignored) and text, and
    // the small picture of that key. A key already used raises 35602.
    QTreeWidgetItem *addItem(const QString &key, const QString &text, const QString &smallIcon = {});
    // The item of the key, null when there is none.
    QTreeWidgetItem *itemByKey(const QString &key) const;
    QString keyOf(const QTreeWidgetItem *item) const;
    void setSmallIcon(QTreeWidgetItem *item, const QString &smallIcon);
    QString smallIconOf(const QTreeWidgetItem *item) const;
    // ListItems.Clear.
    void clearItems();
    int itemCount() const { return topLevelItemCount(); }
    // The selected item, null when none.
    QTreeWidgetItem *selectedItem() const;

    // Sorted, SortKey, SortOrder: while sorted the items stand in the order of the key column's
    // shown texts; refreshSort puts newly added items in place.
    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted);
    int SortKey() const { return m_sortKey; }
    void setSortKey(int column);
    Qt::SortOrder SortOrder() const { return m_sortOrder; }
    void setSortOrder(Qt::SortOrder order);
    void refreshSort();

    // Every column to its widest text: header and items when useHeader, the items alone when not.
    void autoSizeColumns(bool useHeader);

    // The texts of one item, the item text first.
    QStringList texts(const QTreeWidgetItem *item) const;

signals:
    void ColumnClick(int column);
    void MouseUp(Qt::MouseButton button, const QPoint &position);
    void KeyUp(int key);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QStringList m_columnKeys;
    QHash<QString, QIcon> m_icons;
    QHash<QString, QTreeWidgetItem *> m_items;
    bool m_sorted = false;
    int m_sortKey = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace platform
