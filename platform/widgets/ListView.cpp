/*
 * Wraps a QTreeWidget as a flat, single-selection list with keyed columns and keyed items. Items
 * are also kept in a hash by case-folded key beside the tree, so lookups by key need no scan,
 * while each item carries its key as given and its icon name in data roles of column 0. Sorting
 * runs only while the program has switched it on and calls refreshSort; header clicks are just
 * reported.
 */
#include "platform/widgets/ListView.h"

#include "platform/vbrt/VbError.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform {
namespace {

// The list view's own error for a key already in use.
constexpr int kKeyNotUnique = 35602;
// Key and icon name live on column 0 under roles above Qt::UserRole, so they don't clash with the
// text or icon Qt shows.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kIconRole = Qt::UserRole + 2;

} // namespace

ListView::ListView(QWidget *parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // No columns until addColumn adds them, so the column keys and the tree's column count grow
    // together.
    setColumnCount(0);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    // A header click is only forwarded; the tree's own sorting is not switched on.
    connect(header(), &QHeaderView::sectionClicked, this, &ListView::ColumnClick);
}

void ListView::addColumn(const QString &header, const QString &key)
{
    m_columnKeys.append(key);
    setColumnCount(m_columnKeys.size());
    QTreeWidgetItem *head = headerItem();
    head->setText(m_columnKeys.size() - 1, header);
}

QTreeWidgetItem *ListView::addItem(const QString &key, const QString &text, const QString &smallIcon)
{
    // Keys are matched case-folded, so "Abc" and "ABC" collide; empty keys are never indexed, so
    // any number of items may have none. The check comes before the item is made.
    const QString folded = key.toCaseFolded();
    if (!key.isEmpty() && m_items.contains(folded))
        vbrt::raise(kKeyNotUnique, QStringLiteral("Key is not unique in collection"));
    auto *item = new QTreeWidgetItem(this);
    item->setText(0, text);
    // The key is stored as given, so keyOf returns the caller's letter case.
    item->setData(0, kKeyRole, key);
    setSmallIcon(item, smallIcon);
    if (!key.isEmpty())
        m_items.insert(folded, item);
    return item;
}

QTreeWidgetItem *ListView::itemByKey(const QString &key) const
{
    return m_items.value(key.toCaseFolded(), nullptr);
}

QString ListView::keyOf(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, kKeyRole).toString() : QString();
}

void ListView::setSmallIcon(QTreeWidgetItem *item, const QString &smallIcon)
{
    item->setData(0, kIconRole, smallIcon);
    // An unknown icon key gives an empty icon, but the name is still recorded for smallIconOf.
    item->setIcon(0, m_icons.value(smallIcon));
}

QString ListView::smallIconOf(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, kIconRole).toString() : QString();
}

void ListView::clearItems()
{
    // The key map holds pointers to the items that clear() deletes, so it is emptied as well.
    m_items.clear();
    clear();
}

QTreeWidgetItem *ListView::selectedItem() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void ListView::setSorted(bool sorted)
{
    m_sorted = sorted;
    refreshSort();
}

void ListView::setSortKey(int column)
{
    m_sortKey = column;
    refreshSort();
}

void ListView::setSortOrder(Qt::SortOrder order)
{
    m_sortOrder = order;
    refreshSort();
}

void ListView::refreshSort()
{
    // Turning sorting off leaves the current order in place; a sort key outside the columns sorts
    // nothing.
    if (m_sorted && m_sortKey >= 0 && m_sortKey < columnCount())
        sortItems(m_sortKey, m_sortOrder);
}

void ListView::autoSizeColumns(bool useHeader)
{
    for (int column = 0; column < columnCount(); ++column) {
        // resizeColumnToContents counts the header text too, while sizeHintForColumn measures the
        // items alone.
        if (useHeader)
            resizeColumnToContents(column);
        else
            header()->resizeSection(column, sizeHintForColumn(column));
    }
}

QStringList ListView::texts(const QTreeWidgetItem *item) const
{
    QStringList result;
    if (!item)
        return result;
    for (int column = 0; column < columnCount(); ++column)
        result.append(item->text(column));
    return result;
}

void ListView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first, so the selection has already changed when MouseUp is raised.
    QTreeWidget::mouseReleaseEvent(event);
    emit MouseUp(event->button(), event->position().toPoint());
}

void ListView::keyReleaseEvent(QKeyEvent *event)
{
    QTreeWidget::keyReleaseEvent(event);
    emit KeyUp(event->key());
}

} // namespace platform
