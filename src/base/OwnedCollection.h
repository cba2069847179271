#pragma once

#include <QtGlobal>

#include <memory>
#include <utility>
#include <vector>

// An ordered list that owns its items; each item knows its list and its index. Assign() makes the
// list a deep copy of another of the same kind, item by item through the item's own Assign().
//
// Item must be default-constructible and provide `void Assign(const Item &)`. Items that want to
// know their list derive from TCollectionItem<Item>.
template<typename Item>
class TOwnedCollection;

template<typename Item>
class TCollectionItem
{
public:
    TOwnedCollection<Item> *Collection() const { return m_collection; }
    // The item's position in its list; -1 when it belongs to none.
    int Index() const { return m_collection ? m_collection->IndexOf(static_cast<const Item *>(this)) : -1; }

protected:
    TCollectionItem() = default;
    ~TCollectionItem() = default;
    // Copying an item's values never copies its place in a list.
    TCollectionItem(const TCollectionItem &) {}
    TCollectionItem &operator=(const TCollectionItem &) { return *this; }

private:
    friend class TOwnedCollection<Item>;
    TOwnedCollection<Item> *m_collection = nullptr;
};

template<typename Item>
class TOwnedCollection
{
public:
    TOwnedCollection() = default;
    TOwnedCollection(const TOwnedCollection &other) { Assign(other); }
    TOwnedCollection &operator=(const TOwnedCollection &other)
    {
        Assign(other);
        return *this;
    }
    virtual ~TOwnedCollection() = default;

    int Count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    Item &Items(int index) { return *m_items.at(std::size_t(index)); }
    const Item &Items(int index) const { return *m_items.at(std::size_t(index)); }

    // Appends a new default item and returns it.
    Item &Add() { return Insert(Count()); }
    Item &Insert(int index)
    {
        auto item = std::make_unique<Item>();
        adopt(*item);
        return **m_items.insert(m_items.begin() + qBound(0, index, Count()), std::move(item));
    }
    void Delete(int index) { m_items.erase(m_items.begin() + index); }
    void Clear() { m_items.clear(); }
    void Move(int from, int to)
    {
        auto item = std::move(m_items.at(std::size_t(from)));
        m_items.erase(m_items.begin() + from);
        m_items.insert(m_items.begin() + qBound(0, to, Count()), std::move(item));
    }

    int IndexOf(const Item *item) const
    {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].get() == item)
                return int(i);
        }
        return -1;
    }

    void Assign(const TOwnedCollection &source)
    {
        if (&source == this)
            return;
        Clear();
        for (const auto &item : source.m_items)
            Add().Assign(*item);
    }

    // Range-for over the items themselves.
    template<typename Pointer>
    class Iterator
    {
    public:
        explicit Iterator(Pointer position) : m_position(position) {}
        auto &operator*() const { return **m_position; }
        Iterator &operator++()
        {
            ++m_position;
            return *this;
        }
        bool operator==(const Iterator &) const = default;

    private:
        Pointer m_position;
    };
    // The iterator's type is spelled out: not every compiler deduces a member template's arguments.
    auto begin() { return Iterator<decltype(m_items.begin())>(m_items.begin()); }
    auto end() { return Iterator<decltype(m_items.end())>(m_items.end()); }
    auto begin() const { return Iterator<decltype(m_items.cbegin())>(m_items.cbegin()); }
    auto end() const { return Iterator<decltype(m_items.cend())>(m_items.cend()); }

private:
    void adopt(Item &item)
    {
        if constexpr (std::is_base_of_v<TCollectionItem<Item>, Item>)
            static_cast<TCollectionItem<Item> &>(item).m_collection = this;
    }

    std::vector<std::unique_ptr<Item>> m_items;
};
