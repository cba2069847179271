#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The little of XML that a configuration document needs: an element tree that a reader searches by
// name and a writer builds in order, and the document's fixed text form.
class XmlElement final
{
public:
    explicit XmlElement(QString name) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }

    // The first child element of that name, or nullptr.
    const XmlElement *child(QStringView name) const;
    QList<const XmlElement *> children(QStringView name) const;
    // The attribute's value; empty when it is missing.
    QString attribute(QStringView name) const;
    // The character data directly inside the element.
    const QString &text() const { return m_text; }

    // The first child element of that name, added when there is none.
    XmlElement &childOrAdd(const QString &name);
    XmlElement &addChild(const QString &name);
    // Replaces the value of an attribute that is already set, so that attributes keep the order in
    // which they were first set.
    void setAttribute(const QString &name, const QString &value);
    // Makes the element one that carries text, even when the text is empty.
    void setText(QString text);

    // The element as TAB-indented lines ending in CR LF: an element that carries text with start and
    // end tag, an element with children with one line per tag, any other as an empty-element tag.
    void write(QString &out, int depth) const;
    // Character data as write() puts it between an element's tags.
    static QString escapedText(QStringView text);

    // The document element of well-formed XML text, or nothing when the text is not well-formed.
    static std::optional<XmlElement> parse(QStringView text);

private:
    QString m_name;
    QList<std::pair<QString, QString>> m_attributes;
    QString m_text;
    bool m_carriesText = false;
    std::vector<std::unique_ptr<XmlElement>> m_children;
};
