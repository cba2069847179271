#pragma once

#include "base/Currency.h"
#include "base/Enums.h"
#include "profiles/ProfileTypes.h"
#include "profiles/XmlElement.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>
#include <limits>
#include <vector>

// How the values of a configuration document map to the object model: one rule per value, list or
// section, in tables kept in the order in which the writer emits the elements. Reading and writing
// both walk the same tables, so that an element cannot be written one way and read another.
namespace XmlRules {

// Where a value sits below the element of its section: "Port", "MemCheck/MaxMemUsage" (an element's
// text), "@enabled" (an attribute of the section element), "Shutdown@time", or "" (the text of the
// section element itself).
class NodePath
{
public:
    explicit NodePath(QStringView path);

    // The element the path leads to, or nullptr.
    const XmlElement *find(const XmlElement &section) const;
    // The same for writing: every element on the way is added when it is missing.
    XmlElement &findOrAdd(XmlElement &section) const;
    // The value's text; a missing element or attribute reads as an empty text.
    QString read(const XmlElement &section) const;
    void write(XmlElement &section, const QString &text) const;

private:
    QStringList m_elements;
    QString m_attribute;
};

// One value, list or section of an object: how it goes into the element of the object's section
// and how it comes back out of it.
template<typename Object>
struct Rule
{
    std::function<void(const Object &, XmlElement &, const QLocale &)> write;
    std::function<void(Object &, const XmlElement &, const QLocale &)> read;

    Rule(decltype(write) writer, decltype(read) reader) : write(std::move(writer)), read(std::move(reader)) {}
    // The rules of a base class serve its derived classes.
    template<typename Base>
        requires(std::derived_from<Object, Base> && !std::same_as<Object, Base>)
    Rule(const Rule<Base> &base) : write(base.write), read(base.read)
    {
    }
};

template<typename Object>
using Rules = std::vector<Rule<Object>>;

template<typename Object>
void writeAll(const Rules<Object> &rules, const Object &object, XmlElement &section, const QLocale &locale)
{
    for (const Rule<Object> &rule : rules)
        rule.write(object, section, locale);
}

template<typename Object>
void readAll(const Rules<Object> &rules, Object &object, const XmlElement &section, const QLocale &locale)
{
    for (const Rule<Object> &rule : rules)
        rule.read(object, section, locale);
}

template<typename Object>
Rules<Object> concat(Rules<Object> first, const Rules<Object> &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// An accessor that gives the object itself, for a collection whose items sit directly in its element.
inline constexpr auto Itself = [](auto &object) -> auto & { return object; };

// The value types of the document. Each converts a property value to its text and back; a text
// that does not convert (a missing element or attribute reads as empty text) gives the fallback
// that the document names for the value.

// "True" or "False", read without regard to case.
struct Boolean
{
    bool ifMissing;
    QString write(bool value, const QLocale &) const;
    bool read(const QString &text, const QLocale &) const;
};

// A decimal number within the range of the property's type.
template<typename Number>
struct Integer
{
    Number ifMissing;
    QString write(Number value, const QLocale &) const { return QString::number(value); }
    Number read(const QString &text, const QLocale &) const
    {
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok);
        if (!ok || number < qlonglong(std::numeric_limits<Number>::min()) || number > qlonglong(std::numeric_limits<Number>::max()))
            return ifMissing;
        return Number(number);
    }
};
// Spelled out for compilers that do not yet deduce an aggregate's template arguments.
template<typename Number>
Integer(Number) -> Integer<Number>;

// The ordinal as a decimal number within the enumeration's range.
template<typename Enum>
struct Enumeration
{
    Enum ifMissing;
    QString write(Enum value, const QLocale &) const { return QString::number(Ordinal(value)); }
    Enum read(const QString &text, const QLocale &) const
    {
        bool ok = false;
        const int number = text.toInt(&ok);
        return ok ? EnumFromOrdinal<Enum>(number).value_or(ifMissing) : ifMissing;
    }
};
template<typename Enum>
Enumeration(Enum) -> Enumeration<Enum>;

// A flag that the document keeps as an integer: 1 is true, every other value false.
struct FlagAsInteger
{
    QString write(bool value, const QLocale &) const;
    bool read(const QString &text, const QLocale &) const;
};

// The text itself; missing reads as empty.
struct Text
{
    QString write(const QString &value, const QLocale &) const { return value; }
    QString read(const QString &text, const QLocale &) const { return text; }
};

// An amount in the regional format; unreadable reads as 0.
struct Money
{
    QString write(Currency value, const QLocale &locale) const;
    Currency read(const QString &text, const QLocale &locale) const;
};

// A time of day in the regional format; unreadable reads as midnight.
struct Time
{
    QString write(TTime value, const QLocale &locale) const;
    TTime read(const QString &text, const QLocale &locale) const;
};

// Seven characters "0" or "1", Monday first; a text of any other length selects no day.
struct Weekdays
{
    QString write(TWeekDays value, const QLocale &) const;
    TWeekDays read(const QString &text, const QLocale &) const;
};

// One value: its place, its type, and the property's getter and setter.
template<typename Object, typename Value, typename Setter, typename Type>
Rule<Object> field(QStringView path, Value (Object::*get)() const, Setter set, Type type)
{
    const NodePath where(path);
    return {
        [=](const Object &object, XmlElement &section, const QLocale &locale) {
            where.write(section, type.write((object.*get)(), locale));
        },
        [=](Object &object, const XmlElement &section, const QLocale &locale) {
            (object.*set)(type.read(where.read(section), locale));
        },
    };
}

// An owned part whose values sit below the element at the path ("" for the section element
// itself). The accessor part gives the owned part of an object, const or not.
template<typename Object, typename Part, typename Access>
Rule<Object> section(QStringView path, Access part, Rules<Part> rules)
{
    const NodePath where(path);
    return {
        [=](const Object &object, XmlElement &section, const QLocale &locale) {
            writeAll(rules, part(object), where.findOrAdd(section), locale);
        },
        [=](Object &object, const XmlElement &section, const QLocale &locale) {
            static const XmlElement missing{QString()};
            const XmlElement *element = where.find(section);
            readAll(rules, part(object), element ? *element : missing, locale);
        },
    };
}

// A list of lines, one element a line. A container element is written even for an empty list; with
// an empty container path the line elements sit directly in the section element.
template<typename Object, typename Access>
Rule<Object> lines(QStringView containerPath, QStringView lineElement, Access list)
{
    const NodePath container(containerPath);
    const QString lineName = lineElement.toString();
    return {
        [=](const Object &object, XmlElement &section, const QLocale &) {
            XmlElement &element = container.findOrAdd(section);
            for (const QString &line : list(object))
                element.addChild(lineName).setText(line);
        },
        [=](Object &object, const XmlElement &section, const QLocale &) {
            QStringList &lines = list(object);
            lines.clear();
            if (const XmlElement *element = container.find(section)) {
                for (const XmlElement *line : element->children(lineName))
                    lines.append(line->text());
            }
        },
    };
}

// A collection, one element an item, with a container element like lines().
template<typename Object, typename Item, typename Access>
Rule<Object> items(QStringView containerPath, QStringView itemElement, Access collection, Rules<Item> rules)
{
    const NodePath container(containerPath);
    const QString itemName = itemElement.toString();
    return {
        [=](const Object &object, XmlElement &section, const QLocale &locale) {
            XmlElement &element = container.findOrAdd(section);
            for (const Item &item : collection(object))
                writeAll(rules, item, element.addChild(itemName), locale);
        },
        [=](Object &object, const XmlElement &section, const QLocale &locale) {
            auto &items = collection(object);
            items.Clear();
            if (const XmlElement *element = container.find(section)) {
                for (const XmlElement *itemElement : element->children(itemName))
                    readAll(rules, items.Add(), *itemElement, locale);
            }
        },
    };
}

} // namespace XmlRules
