/*
 * Keeps an XML element tree with ordered children and attributes, writes it as tab-indented text
 * with CR LF line ends whose characters fit Windows-1252, and reads it back with Qt's stream
 * reader. Lookups take the first match by name, while addChild always appends, so repeated list
 * elements sit side by side.
 */
#include "profiles/XmlElement.h"

#include "base/Windows1252.h"

#include <QXmlStreamReader>

namespace {

// Characters that XML 1.0 cannot carry in any form.
bool isXmlCharacter(char32_t c)
{
    // Tab, LF, CR and the listed ranges pass; other control characters, the surrogate range and
    // U+FFFE and U+FFFF do not.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Markup characters become entities. A carriage return becomes a character reference, which is the
// only way it survives a reader's line-end normalisation; so does every character that the
// document's code page cannot hold, so that no text is lost on the way to Windows-1252. In
// attributes, line feeds and TABs are kept from attribute-value normalisation the same way.
QString escaped(QStringView text, bool inAttribute)
{
    QString out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character above U+FFFF is tested and escaped whole;
    // U+1F600, which Windows-1252 cannot hold, becomes &#128512;.
    for (const char32_t c : text.toUcs4()) {
        // A character XML cannot carry is dropped without trace, for example U+0007.
        if (!isXmlCharacter(c))
            continue;
        switch (c) {
        case U'&': out += u"&amp;"; break;
        case U'<': out += u"&lt;"; break;
        case U'>': out += u"&gt;"; break;
        case U'"':
            // Attribute values are written between double quotes, so only there must a quote
            // become an entity; apostrophes never need one.
            out += inAttribute ? QStringView(u"&quot;") : QStringView(u"\"");
            break;
        case U'\r': out += u"&#13;"; break;
        case U'\n':
        case U'\t':
            if (inAttribute)
                out += QStringLiteral("&#%1;").arg(int(c));
            else
                out += QChar(c);
            break;
        default:
            if (c < 0x80) {
                out += QChar(c);
            } else {
                const QString character = QString::fromUcs4(&c, 1);
                out += Windows1252::canEncode(character) ? character : QStringLiteral("&#%1;").arg(uint(c));
            }
        }
    }
    return out;
}

} // namespace

const XmlElement *XmlElement::child(QStringView name) const
{
    for (const auto &element : m_children) {
        if (element->m_name == name)
            return element.get();
    }
    return nullptr;
}

QList<const XmlElement *> XmlElement::children(QStringView name) const
{
    QList<const XmlElement *> found;
    for (const auto &element : m_children) {
        if (element->m_name == name)
            found.append(element.get());
    }
    return found;
}

// A missing attribute gives an empty string, the same as an attribute whose value is empty.
QString XmlElement::attribute(QStringView name) const
{
    for (const auto &[attributeName, value] : m_attributes) {
        if (attributeName == name)
            return value;
    }
    return {};
}

XmlElement &XmlElement::childOrAdd(const QString &name)
{
    for (const auto &element : m_children) {
        if (element->m_name == name)
            return *element;
    }
    return addChild(name);
}

XmlElement &XmlElement::addChild(const QString &name)
{
    // The child lives on the heap behind its unique pointer, so the returned reference stays valid
    // as later additions grow the list; parse keeps such pointers in its stack of open elements.
    return *m_children.emplace_back(std::make_unique<XmlElement>(name));
}

void XmlElement::setAttribute(const QString &name, const QString &value)
{
    for (auto &[attributeName, attributeValue] : m_attributes) {
        if (attributeName == name) {
            attributeValue = value;
            return;
        }
    }
    // A new name is appended, so attributes are written in the order they were first set; an
    // existing one keeps its place and only gets the new value.
    m_attributes.append({name, value});
}

void XmlElement::setText(QString text)
{
    m_text = std::move(text);
    // The flag makes an element with empty text write as an open and a close tag rather than
    // self-closing, and makes write skip any children.
    m_carriesText = true;
}

void XmlElement::write(QString &out, int depth) const
{
    const QString indent(depth, u'\t');
    const QString endTag = QStringLiteral("</%1>\r\n").arg(m_name);
    out += indent + u'<' + m_name;
    for (const auto &[name, value] : m_attributes)
        out += QStringLiteral(" %1=\"%2\"").arg(name, escaped(value, true));
    if (m_carriesText) {
        // At depth 1 an element Tax with text 0,5 writes a tab, then <Tax>0,5</Tax>, then CR LF.
        out += u'>' + escaped(m_text, false) + endTag;
    } else if (m_children.empty()) {
        out += QStringLiteral("/>\r\n");
    } else {
        out += QStringLiteral(">\r\n");
        for (const auto &element : m_children)
            element->write(out, depth + 1);
        out += indent + endTag;
    }
}

QString XmlElement::escapedText(QStringView text)
{
    return escaped(text, false);
}

std::optional<XmlElement> XmlElement::parse(QStringView text)
{
    QXmlStreamReader reader(text.toString());
    std::optional<XmlElement> document;
    QList<XmlElement *> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The first start element becomes the root; every later one is added to the innermost
            // open element.
            XmlElement &element = open.isEmpty() ? document.emplace(reader.name().toString())
                                                 : open.last()->addChild(reader.name().toString());
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                element.m_attributes.append({attribute.name().toString(), attribute.value().toString()});
            open.append(&element);
            break;
        }
        case QXmlStreamReader::Characters:
            // Text between child elements, indentation included, is appended to the parent's text
            // as well; character references such as &#13; arrive already resolved.
            if (!open.isEmpty())
                open.last()->m_text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            open.removeLast();
            break;
        default:
            break;
        }
    }
    // Unclosed elements, a second top-level element or text without any element all end here
    // without a tree.
    if (reader.hasError() || !document)
        return std::nullopt;
    return document;
}
