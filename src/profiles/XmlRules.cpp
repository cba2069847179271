/*
 * Turns a value's place in a section into element names and an optional attribute, then walks the
 * element tree to read or write that value's text. The value types convert between a property and
 * its text, and each falls back to a fixed value when the text does not convert. Writing adds any
 * missing elements along the way; reading never changes the tree.
 */
#include "profiles/XmlRules.h"

#include "base/WeekDaysText.h"
#include "profiles/RegionalFormat.h"

namespace XmlRules {

// "Shutdown@time" gives elements ["Shutdown"] and attribute "time"; "@enabled" gives no elements,
// so the section element itself is used; "" gives neither, so the section element's text is used.
NodePath::NodePath(QStringView path)
{
    const qsizetype at = path.indexOf(u'@');
    if (at >= 0)
        m_attribute = path.sliced(at + 1).toString();
    const QStringView elements = at >= 0 ? path.first(at) : path;
    if (!elements.isEmpty())
        m_elements = elements.toString().split(u'/');
}

// A path with no elements leads to the section itself, and the first missing step gives nullptr.
const XmlElement *NodePath::find(const XmlElement &section) const
{
    const XmlElement *element = &section;
    for (const QString &name : m_elements) {
        element = element->child(name);
        if (!element)
            return nullptr;
    }
    return element;
}

XmlElement &NodePath::findOrAdd(XmlElement &section) const
{
    XmlElement *element = &section;
    for (const QString &name : m_elements)
        element = &element->childOrAdd(name);
    return *element;
}

// A missing element reads the same as an empty text, so each value type's fallback decides the
// result.
QString NodePath::read(const XmlElement &section) const
{
    const XmlElement *element = find(section);
    if (!element)
        return {};
    return m_attribute.isEmpty() ? element->text() : element->attribute(m_attribute);
}

// findOrAdd creates any missing elements, so writing into an empty section builds the whole path.
void NodePath::write(XmlElement &section, const QString &text) const
{
    XmlElement &element = findOrAdd(section);
    if (m_attribute.isEmpty())
        element.setText(text);
    else
        element.setAttribute(m_attribute, text);
}

QString Boolean::write(bool value, const QLocale &) const
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Any other text, including the empty text of a missing value, gives the rule's ifMissing value.
bool Boolean::read(const QString &text, const QLocale &) const
{
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    return ifMissing;
}

QString FlagAsInteger::write(bool value, const QLocale &) const
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// toInt gives 0 when it fails, so empty or unreadable text reads as false.
bool FlagAsInteger::read(const QString &text, const QLocale &) const
{
    return text.toInt() == 1;
}

QString Money::write(Currency value, const QLocale &locale) const
{
    return RegionalFormat::moneyText(value, locale);
}

Currency Money::read(const QString &text, const QLocale &locale) const
{
    return Currency::parse(text, locale).value_or(Currency());
}

QString Time::write(TTime value, const QLocale &locale) const
{
    return RegionalFormat::timeText(value, locale);
}

TTime Time::read(const QString &text, const QLocale &locale) const
{
    return RegionalFormat::parseTime(text, locale).value_or(TTime());
}

QString Weekdays::write(TWeekDays value, const QLocale &) const
{
    return WeekDaysToText(value);
}

TWeekDays Weekdays::read(const QString &text, const QLocale &) const
{
    return WeekDaysFromText(text);
}

} // namespace XmlRules
