#include "profiles/TKorvaneDocument.h"

#include "base/TextScrambler.h"
#include "base/Windows1252.h"
#include "profiles/KorvaneRules.h"
#include "profiles/XmlElement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QString RootName = QStringLiteral("KorvaneConfiguration");

// The shipped default document is written in the C locale: a decimal point and 24-hour times.
const QString DefaultDocumentResource = QStringLiteral(":/profiles/DefaultConfiguration.xml");

// Splits a text the way a list of lines takes one: any kind of line break ends a line, and a final
// line break adds no empty line.
QStringList splitLines(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Every line ends in CR LF: the writer's own lines do, and a line feed inside a text value gets its
// CR here (a CR of a value is written as a character reference, so every bare CR is the writer's).
QString withCrLf(QString text)
{
    const auto bareLineFeed = [&text](qsizetype i) { return text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'); };
    qsizetype bareLineFeeds = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        bareLineFeeds += bareLineFeed(i) ? 1 : 0;
    if (bareLineFeeds == 0)
        return text;
    QString out;
    out.reserve(text.size() + bareLineFeeds);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (bareLineFeed(i))
            out += u'\r';
        out += text[i];
    }
    return out;
}

QString writeDocument(const TKorvane &korvane, const QLocale &locale)
{
    XmlElement root(RootName);
    root.setAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:schemas-korvane-com:configuration"));
    root.setAttribute(QStringLiteral("xmlns:dt"), QStringLiteral("urn:schemas-microsoft-com:datatypes"));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("2.0.66"));
    XmlRules::writeAll(KorvaneRules::document(), korvane, root, locale);

    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\n");
    root.write(text, 0);
    return text;
}

// Nothing changes unless the whole text is a well-formed configuration document.
bool readDocument(TKorvane &korvane, QStringView text, const QLocale &locale)
{
    const std::optional<XmlElement> root = XmlElement::parse(text);
    if (!root || root->name() != RootName)
        return false;
    XmlRules::readAll(KorvaneRules::document(), korvane, *root, locale);
    return true;
}

// The configuration of the shipped default document, read once.
const TKorvane &shippedDefaults()
{
    static const TKorvane defaults = [] {
        TKorvane korvane;
        QFile resource(DefaultDocumentResource);
        if (resource.open(QIODevice::ReadOnly))
            readDocument(korvane, Windows1252::decode(resource.readAll()), QLocale::c());
        return korvane;
    }();
    return defaults;
}

} // namespace

TKorvaneDocument::TKorvaneDocument(const QLocale &locale)
    : m_locale(locale)
{
}

const QStringList &TKorvaneDocument::DefaultXML() const
{
    if (!m_defaultXML)
        m_defaultXML = DefaultDocument(m_locale);
    return *m_defaultXML;
}

void TKorvaneDocument::setKorvane(const TKorvane &source)
{
    m_korvane.Assign(source);
    raiseUpdate();
}

QStringList TKorvaneDocument::XML() const
{
    return splitLines(writeDocument(m_korvane, m_locale));
}

bool TKorvaneDocument::setXML(const QStringList &lines)
{
    if (!readDocument(m_korvane, lines.join(u"\r\n"), m_locale))
        return false;
    raiseUpdate();
    return true;
}

QString TKorvaneDocument::XMLText() const
{
    return withCrLf(writeDocument(m_korvane, m_locale));
}

TKorvaneDocument::TextForAnyClient TKorvaneDocument::XMLTextForAnyClient() const
{
    // ClientName is the root's first element, and no value writes a '<' of its own: the first
    // empty ClientName element of the text is the one to fill.
    static const QString startTag = QStringLiteral("<ClientName>");
    TKorvane unnamed;
    unnamed.Assign(m_korvane);
    unnamed.setClientName(QString());
    const QString text = withCrLf(writeDocument(unnamed, m_locale));
    const qsizetype nameAt = text.indexOf(startTag + QStringLiteral("</ClientName>")) + startTag.size();
    TextForAnyClient written;
    written.m_beforeName = text.first(nameAt);
    written.m_afterName = text.sliced(nameAt);
    return written;
}

QString TKorvaneDocument::TextForAnyClient::withClientName(const QString &name) const
{
    return m_beforeName + withCrLf(XmlElement::escapedText(name)) + m_afterName;
}

void TKorvaneDocument::setXMLText(const QString &text)
{
    if (!setXML(splitLines(text)))
        loadDefaultXML();
}

bool TKorvaneDocument::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray scrambled = file.readAll();
        const QString text = Windows1252::decode(TextScrambler(quint32(m_password)).unscramble(scrambled));
        if (file.error() == QFileDevice::NoError && setXML(splitLines(text)))
            return true;
    }
    loadDefaultXML();
    return false;
}

bool TKorvaneDocument::SaveToFile(const QString &fileName) const
{
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The writer turned every character outside the code page into a character reference.
    file.write(TextScrambler(quint32(m_password)).scramble(Windows1252::encode(XMLText())));
    return file.commit();
}

QStringList TKorvaneDocument::DefaultDocument(const QLocale &locale)
{
    return splitLines(writeDocument(shippedDefaults(), locale));
}

QStringList TKorvaneDocument::EditorTemplate(const QLocale &locale)
{
    QStringList lines = DefaultDocument(locale);
    lines.removeIf([](const QString &line) {
        const QString element = line.trimmed();
        return element.startsWith(u"<AllowUserFlat>") || element.startsWith(u"<AllowCodeFlat>");
    });
    return lines;
}

void TKorvaneDocument::loadDefaultXML()
{
    setXML(DefaultXML());
}

void TKorvaneDocument::raiseUpdate()
{
    if (OnUpdate)
        OnUpdate(*this);
}
