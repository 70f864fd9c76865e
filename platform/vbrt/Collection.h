#pragma once

#include "platform/vbrt/VbError.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

namespace vbrt {

// VB's keyed collection: insertion order, 1-based positions, optional string keys compared
// without regard to case. Elements are shared: a record changed through one holder is
// changed for every holder, and a holder of a replaced collection keeps its elements alive.
//
// Positions and keys are kept apart on purpose (item(int) vs item(QString)): many
// collections are keyed "1", "2", ... and a key must never be read as a position.
//
// Keys are found through an index of their case-folded form (the same folding a case-blind
// comparison uses), so a hall of hundreds of stations is not scanned once per key. The index
// holds each keyed element's serial number; serials grow in insertion order, so an element's
// position is found by halving the list.
template <typename T> class Collection
{
public:
    using Ptr = std::shared_ptr<T>;

private:
    struct Entry
    {
        Ptr item;
        QString key;
        quint64 serial = 0;
    };

public:
    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    // Adds at the end. A key already present raises 457; an empty key adds without a key.
    void add(Ptr item, const QString &key = {})
    {
        QString folded;
        if (!key.isEmpty()) {
            folded = key.toCaseFolded();
            if (m_index.contains(folded))
                raise(errnum::DuplicateKey);
        }
        const quint64 serial = m_nextSerial++;
        m_entries.push_back({ std::move(item), key, serial });
        if (!key.isEmpty())
            m_index.insert(std::move(folded), serial);
    }

    // Remove then add: the replacement goes to the end, as the hooks list expects.
    void addOverWrite(Ptr item, const QString &key)
    {
        if (contains(key))
            remove(key);
        add(std::move(item), key);
    }

    // 1-based position; a missing position raises 5.
    const Ptr &item(int position) const
    {
        if (position < 1 || position > count())
            raise(errnum::InvalidProcedureCall);
        return m_entries[static_cast<size_t>(position - 1)].item;
    }

    // A missing key raises 5.
    const Ptr &item(const QString &key) const
    {
        const int i = indexOfKey(key);
        if (i < 0)
            raise(errnum::InvalidProcedureCall);
        return m_entries[static_cast<size_t>(i)].item;
    }

    bool contains(const QString &key) const { return !key.isEmpty() && m_index.contains(key.toCaseFolded()); }

    // The key an element was added with ("" when none), by 1-based position.
    QString keyAt(int position) const
    {
        if (position < 1 || position > count())
            raise(errnum::InvalidProcedureCall);
        return m_entries[static_cast<size_t>(position - 1)].key;
    }

    void remove(int position)
    {
        if (position < 1 || position > count())
            raise(errnum::InvalidProcedureCall);
        erase(position - 1);
    }

    void remove(const QString &key)
    {
        const int i = indexOfKey(key);
        if (i < 0)
            raise(errnum::InvalidProcedureCall);
        erase(i);
    }

    void clear()
    {
        m_entries.clear();
        m_index.clear();
    }

    // Range-for over the elements in order.
    class const_iterator
    {
    public:
        using Inner = typename std::vector<Entry>::const_iterator;
        explicit const_iterator(Inner it)
            : m_it(it)
        { }
        const Ptr &operator*() const { return m_it->item; }
        const_iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return m_it != other.m_it; }
        bool operator==(const const_iterator &other) const { return m_it == other.m_it; }

    private:
        Inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator end() const { return const_iterator(m_entries.cend()); }

private:
    // 0-based index of the element with that key; -1 when none.
    int indexOfKey(const QString &key) const
    {
        if (key.isEmpty())
            return -1;
        const auto found = m_index.constFind(key.toCaseFolded());
        if (found == m_index.cend())
            return -1;
        const quint64 serial = found.value();
        const auto it = std::lower_bound(
            m_entries.cbegin(), m_entries.cend(), serial, [](const Entry &e, quint64 s) { return e.serial < s; });
        return static_cast<int>(it - m_entries.cbegin());
    }

    void erase(int index)
    {
        const auto it = m_entries.begin() + index;
        if (!it->key.isEmpty())
            m_index.remove(it->key.toCaseFolded());
        m_entries.erase(it);
    }

    std::vector<Entry> m_entries;
    QHash<QString, quint64> m_index; // case-folded key -> serial of its element
    quint64 m_nextSerial = 0;
};

// Collections themselves are shared between holders (the data service and the guard link
// hold the same PC records).
template <typename T> using CollectionPtr = std::shared_ptr<Collection<T>>;

template <typename T> CollectionPtr<T> makeCollection()
{
    return std::make_shared<Collection<T>>();
}

} // namespace vbrt
