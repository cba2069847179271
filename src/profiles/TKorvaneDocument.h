#pragma once

#include "profiles/TKorvane.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Converts a station configuration between its object tree and its XML document, and keeps it in
// profile files. Money and times in the document follow the locale the component is given: a
// document written under a decimal comma says "0,5" where one written under a decimal point says
// "0.5".
//
// Nothing here throws: a text or file that cannot be read gives DefaultXML (setXML() alone leaves
// the configuration as it was and says so), and every value that does not convert takes the
// fallback its element has in the document tables.
class TKorvaneDocument final
{
public:
    static constexpr int DefaultPassword = 730942;

    // DefaultXML starts as the shipped default document in the locale's format; Korvane is blank.
    explicit TKorvaneDocument(const QLocale &locale = QLocale::system());

    const QLocale &locale() const { return m_locale; }

    const TKorvane &Korvane() const { return m_korvane; }
    TKorvane &Korvane() { return m_korvane; }
    // Copies the given configuration, then raises OnUpdate.
    void setKorvane(const TKorvane &source);

    // The document built from Korvane, one entry a line.
    QStringList XML() const;
    // Reads the lines into Korvane, then raises OnUpdate. Text that is not a well-formed document
    // with the configuration's root element changes nothing and gives false.
    bool setXML(const QStringList &lines);
    // XML() as one text, every line ending in CR LF.
    QString XMLText() const;
    // Text that cannot be read loads DefaultXML instead.
    void setXMLText(const QString &text);

    // XMLText() written once and handed to many stations, each with its own name in ClientName.
    class TextForAnyClient
    {
    public:
        // XMLText() of the document with ClientName set to name.
        QString withClientName(const QString &name) const;

    private:
        friend class TKorvaneDocument;
        QString m_beforeName;
        QString m_afterName;
    };
    // The document of Korvane for any ClientName.
    TextForAnyClient XMLTextForAnyClient() const;

    // The document used wherever one cannot be obtained.
    const QStringList &DefaultXML() const;
    void setDefaultXML(const QStringList &lines) { m_defaultXML = lines; }

    // The seed with which profile files are scrambled.
    int Password() const { return m_password; }
    void setPassword(int value) { m_password = value; }

    // Raised after every completed read and after Korvane was set.
    std::function<void(TKorvaneDocument &sender)> OnUpdate;

    // Reads a profile file. A file that is missing, unreadable or not a document (also one scrambled
    // with another password) loads DefaultXML instead; the result tells whether the file's own
    // document was read.
    bool LoadFromFile(const QString &fileName);
    // Writes Korvane as a profile file, replacing an earlier one only once the new one is complete,
    // and creates its folder when it is missing. False when the file could not be written.
    bool SaveToFile(const QString &fileName) const;

    // The shipped default document in the locale's format.
    static QStringList DefaultDocument(const QLocale &locale);
    // The template of the profile and tariff editors: the default document without AllowUserFlat
    // and AllowCodeFlat, which then read as False.
    static QStringList EditorTemplate(const QLocale &locale);

private:
    void loadDefaultXML();
    void raiseUpdate();

    QLocale m_locale;
    TKorvane m_korvane;
    // Made from the shipped document when first needed: most components never fall back to it.
    mutable std::optional<QStringList> m_defaultXML;
    int m_password = DefaultPassword;
};
