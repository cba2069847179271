#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

// The row objects (accounts, stations, sessions, sale items) carry many plain properties. These
// macros give each one the accessors of the code conventions: a getter named as the property, a
// setter with "set" in front, and a member that starts blank (0, false, empty, the unset time).

// A property whose setter only stores.
#define ITEM_PROPERTY(Type, Name) \
public: \
    Type Name() const { return m_##Name; } \
    void set##Name(const Type &value) { m_##Name = value; } \
\
private: \
    Type m_##Name{};

// A property whose setter raises OnChange, and only when the value really changes. Owners save the
// object on every OnChange, so a setter that writes the held value must stay silent.
#define NOTIFYING_PROPERTY(Type, Name) \
public: \
    Type Name() const { return m_##Name; } \
    void set##Name(const Type &value) { ChangeTo(m_##Name, value); } \
\
private: \
    Type m_##Name{};

// Numbers the revisions of all notifying objects of the process.
inline std::atomic<quint64> NotifyingItemRevisions{0};

// Base of the objects with NOTIFYING_PROPERTY members: holds OnChange, which receives the sender.
// Copying such an object is done through its Assign(), which copies values and never the handler.
template<typename Self>
class TNotifyingItem
{
public:
    std::function<void(Self *sender)> OnChange;

    // A number that changes with every value the object takes and is never given to two objects:
    // while it is the same, so is every value of the object.
    quint64 Revision() const { return m_revision; }

protected:
    TNotifyingItem() = default;
    ~TNotifyingItem() = default;
    TNotifyingItem(const TNotifyingItem &) = delete;
    TNotifyingItem &operator=(const TNotifyingItem &) = delete;

    // Stores the value; true (and OnChange raised) when it differed from the held one.
    template<typename T>
    bool ChangeTo(T &held, const T &value)
    {
        if (held == value)
            return false;
        held = value;
        m_revision = NextRevision();
        if (OnChange)
            OnChange(static_cast<Self *>(this));
        return true;
    }

private:
    static quint64 NextRevision() { return NotifyingItemRevisions.fetch_add(1, std::memory_order_relaxed) + 1; }

    quint64 m_revision = NextRevision();
};
