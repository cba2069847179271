#pragma once

#include <utility>

// Gives a variable a value for the lifetime of the scope and gives it back its old one on leaving,
// also when an exception leaves the scope.
template<typename T>
class ScopedValue final
{
public:
    ScopedValue(T &variable, T value) : m_variable(variable), m_saved(std::exchange(variable, std::move(value))) {}
    ~ScopedValue() { m_variable = std::move(m_saved); }
    ScopedValue(const ScopedValue &) = delete;
    ScopedValue &operator=(const ScopedValue &) = delete;

private:
    T &m_variable;
    T m_saved;
};
