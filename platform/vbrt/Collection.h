#pragma once

#include "platform/vbrt/VbError.h"

#include <QString>

#include <memory>
#include <vector>

namespace vbrt {

// VB's keyed collection: insertion order, 1-based positions, optional string keys compared
// without regard to case. Elements are shared: a record changed through one holder is
// changed for every holder, and a holder of a replaced collection keeps its elements alive.
//
// Positions and keys are kept apart on purpose (item(int) vs item(QString)): many
// collections are keyed "1", "2", ... and a key must never be read as a position.
template <typename T>
class Collection
{
public:
    using Ptr = std::shared_ptr<T>;

private:
    struct Entry
    {
        Ptr item;
        QString key;
    };

public:

    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    // Adds at the end. A key already present raises 457; an empty key adds without a key.
    void add(Ptr item, const QString &key = {})
    {
        if (!key.isEmpty() && indexOfKey(key) >= 0)
            raise(errnum::DuplicateKey);
        m_entries.push_back({std::move(item), key});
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

    bool contains(const QString &key) const { return !key.isEmpty() && indexOfKey(key) >= 0; }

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
        m_entries.erase(m_entries.begin() + (position - 1));
    }

    void remove(const QString &key)
    {
        const int i = indexOfKey(key);
        if (i < 0)
            raise(errnum::InvalidProcedureCall);
        m_entries.erase(m_entries.begin() + i);
    }

    void clear() { m_entries.clear(); }

    // Range-for over the elements in order.
    class const_iterator
    {
    public:
        using Inner = typename std::vector<Entry>::const_iterator;
        explicit const_iterator(Inner it) : m_it(it) {}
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
    int indexOfKey(const QString &key) const
    {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (!m_entries[i].key.isEmpty() && m_entries[i].key.compare(key, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    std::vector<Entry> m_entries;
};

// Collections themselves are shared between holders (the data service and the guard link
// hold the same PC records).
template <typename T>
using CollectionPtr = std::shared_ptr<Collection<T>>;

template <typename T>
CollectionPtr<T> makeCollection()
{
    return std::make_shared<Collection<T>>();
}

} // namespace vbrt
