#pragma once

#include <utility>

// The configuration classes carry a few hundred plain settings. These macros give each one the
// accessors of the code conventions without writing them out by hand: a getter named as the
// property, a setter with "set" in front, and a member that starts blank (false, 0, empty).
// Copying an object copies its values and copies its owned parts through their own Assign(), so
// each class's Assign() is its copy assignment.

// A plain value.
#define PROFILE_PROPERTY(Type, Name) \
public: \
    Type Name() const { return m_##Name; } \
    void set##Name(Type value) { m_##Name = std::move(value); } \
\
private: \
    Type m_##Name{};

// An owned part (a section, a collection or a list of lines): returned by reference, and setting
// it copies the given content into the owned part, which stays the same object.
#define PROFILE_PART(Type, Name) \
public: \
    const Type &Name() const { return m_##Name.part; } \
    Type &Name() { return m_##Name.part; } \
    void set##Name(const Type &value) { AssignPart(m_##Name.part, value); } \
\
private: \
    OwnedPart<Type> m_##Name;

template<typename Part>
void AssignPart(Part &target, const Part &source)
{
    if constexpr (requires { target.Assign(source); })
        target.Assign(source);
    else
        target = source;
}

// Holds an owned part so that copying its owner copies the part through the part's Assign().
template<typename Part>
struct OwnedPart
{
    OwnedPart() = default;
    OwnedPart(const OwnedPart &source) { AssignPart(part, source.part); }
    OwnedPart &operator=(const OwnedPart &source)
    {
        AssignPart(part, source.part);
        return *this;
    }
    ~OwnedPart() = default;

    Part part;
};
