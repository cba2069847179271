/*
 * Tests the configuration document, which turns a TKorvane tree into lines of XML in a given
 * locale and reads them back. It covers the built-in default and editor-template documents, the
 * per-client text template, the update callback, and saving to and loading from scrambled profile
 * files. Text that is no document is refused by setXML, which keeps the current values. setXMLText
 * and LoadFromFile instead fall back to the default.
 */
#include "base/TextScrambler.h"
#include "base/Windows1252.h"
#include "common/QtPrinters.h"
#include "DocumentSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing resource shows up as a
// mismatch rather than a crash.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(KorvaneDocument, TheDefaultDocumentReadsAndWritesBackUnchangedInEveryLocale)
{
    // One locale of each kind the writer treats differently: plain C, a decimal point with a
    // 12-hour clock, and a decimal comma.
    for (const QLocale &locale : {QLocale::c(), usEnglish(), german()}) {
        const QStringList lines = TKorvaneDocument::DefaultDocument(locale);
        TKorvaneDocument document(locale);
        ASSERT_TRUE(document.setXML(lines)) << locale.name().toStdString();
        EXPECT_EQ(document.XML(), lines) << locale.name().toStdString();
        // The shipped page price holds whatever the decimal separator.
        EXPECT_EQ(document.Korvane().Printing().DefaultPrinterItem().PagePrice(), Currency::fromRaw(5000));
        EXPECT_EQ(document.Korvane().Security().WindowSecurityItems().Count(), 3);
    }
}

TEST(KorvaneDocument, TheShippedDocumentIsExactlyWhatTheWriterWrites)
{
    const QByteArray shipped = contentOf(QStringLiteral(":/profiles/DefaultConfiguration.xml"));
    QStringList lines = TKorvaneDocument::DefaultDocument(QLocale::c());
    // The shipped resource is the C-locale default in Windows-1252 with CRLF after every line, the
    // last line included.
    EXPECT_EQ(Windows1252::encode(lines.join(u"\r\n") + QStringLiteral("\r\n")), shipped);

    // Under a decimal comma only the page price reads differently.
    lines.replaceInStrings(QStringLiteral("<PagePrice>0.5</PagePrice>"), QStringLiteral("<PagePrice>0,5</PagePrice>"));
    EXPECT_EQ(TKorvaneDocument::DefaultDocument(german()), lines);
}

TEST(KorvaneDocument, TheTextOfADocumentIsItsLinesEachEndingInCrLf)
{
    TKorvaneDocument document(QLocale::c());
    ASSERT_TRUE(document.setXML(document.DefaultXML()));
    // A line feed of a value starts a line of its own.
    document.Korvane().Tallyra().DisplayFormat().setCurrSymbol(QStringLiteral("\nE\nU\r\nR\n"));
    EXPECT_EQ(document.XMLText(), document.XML().join(u"\r\n") + QStringLiteral("\r\n"));
}

TEST(KorvaneDocument, TheTextForAnyClientIsTheDocumentWithThatClientsName)
{
    TKorvaneDocument document(QLocale::c());
    // This name must not survive into the template, since each later name replaces it.
    document.Korvane().setClientName(QStringLiteral("not used"));
    // A symbol that spells the client-name element shows that withClientName substitutes only the
    // real element, never matching text inside another value.
    document.Korvane().Tallyra().DisplayFormat().setCurrSymbol(QStringLiteral("<ClientName></ClientName>"));
    // Taken once, before any name is set; each name given to it must produce the same text as
    // writing the whole document with that name.
    const TKorvaneDocument::TextForAnyClient anyClient = document.XMLTextForAnyClient();
    const QString names[] = {
        QString(),
        QStringLiteral("PC 12"),
        QStringLiteral("<ClientName></ClientName> & \"quoted\""),
        QStringLiteral("\nline\r\nbreaks\r"),
        QStringLiteral("K\u00fcche \u20ac \u0101 \U0001F600"),
        QStringLiteral("control \x01\x1f characters"),
    };
    for (const QString &name : names) {
        document.Korvane().setClientName(name);
        EXPECT_EQ(anyClient.withClientName(name), document.XMLText()) << name.toStdString();
    }
}

TEST(KorvaneDocument, TheEditorTemplateLeavesOutTheFlatRateLogins)
{
    QStringList expected = TKorvaneDocument::DefaultDocument(german());
    // removeIf returns how many lines it dropped: one for each of the two flat-rate login
    // elements.
    const qsizetype removed = expected.removeIf([](const QString &line) {
        return line.contains(u"<AllowUserFlat>") || line.contains(u"<AllowCodeFlat>");
    });
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(TKorvaneDocument::EditorTemplate(german()), expected);
}

TEST(KorvaneDocument, TextThatIsNotADocumentLoadsTheDefaultDocument)
{
    const QString notDocuments[] = {
        QString(),
        QStringLiteral("not XML at all"),
        QStringLiteral("<KorvaneConfiguration><Skin></KorvaneConfiguration>"),
        QStringLiteral("<KorvaneConfiguration/><KorvaneConfiguration/>"),
        QStringLiteral("<SomeOtherDocument><ClientName>x</ClientName></SomeOtherDocument>"),
    };
    for (const QString &text : notDocuments) {
        TKorvaneDocument document(QLocale::c());
        // The template becomes the fallback that setXMLText loads when its text is no document.
        document.setDefaultXML(TKorvaneDocument::EditorTemplate(QLocale::c()));
        document.Korvane().setClientName(QStringLiteral("kept"));
        int updates = 0;
        document.OnUpdate = [&updates](TKorvaneDocument &) { ++updates; };

        // Anything but a single well-formed KorvaneConfiguration root is refused: setXML returns
        // false, keeps the old values and reports no update.
        EXPECT_FALSE(document.setXML(text.split(u'\n')));
        EXPECT_EQ(document.Korvane().ClientName(), QStringLiteral("kept"));
        EXPECT_EQ(updates, 0);

        // The template lacks the flat-rate logins, which read as False just as the default has them.
        document.setXMLText(text);
        EXPECT_TRUE(document.XML() == TKorvaneDocument::DefaultDocument(QLocale::c())) << text.toStdString();
        // Loading the fallback counts as exactly one update, unlike the refused setXML.
        EXPECT_EQ(updates, 1);
    }
}

TEST(KorvaneDocument, SettingTheConfigurationCopiesItAndReportsTheUpdate)
{
    TKorvane korvane;
    korvane.setClientName(QStringLiteral("Station 7"));
    TKorvaneDocument document(QLocale::c());
    int updates = 0;
    document.OnUpdate = [&](TKorvaneDocument &sender) {
        ++updates;
        EXPECT_EQ(&sender, &document);
    };

    // setKorvane copies the tree and calls OnUpdate with the document itself as sender.
    document.setKorvane(korvane);
    // Changing the source afterwards must not reach the document, so a copy was taken rather than
    // a reference kept.
    korvane.setClientName(QStringLiteral("changed later"));

    EXPECT_EQ(updates, 1);
    EXPECT_EQ(document.Korvane().ClientName(), QStringLiteral("Station 7"));
}

class ProfileFile : public testing::Test
{
protected:
    QString path(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
};

TEST_F(ProfileFile, SavingAndLoadingKeepsEveryCharacter)
{
    TKorvaneDocument saving(german());
    saving.setXMLText(saving.DefaultXML().join(u'\n'));
    // "€" is in the code page, "Ω" is not; the line breaks are of every kind.
    const QString name = QStringLiteral("Café € Ω <1> & \"2\"\r\nline\nline\rend");
    saving.Korvane().setClientName(name);
    // The Profile subfolder does not exist yet, so a successful save must create it.
    const QString file = path(QStringLiteral("Profile/{6B10F972-7F82-4E4F-A2A5-3D4C2B1A0F99}"));
    ASSERT_TRUE(saving.SaveToFile(file));

    // Files are scrambled with the default password; unscrambled, they are the Windows-1252 bytes
    // of the document text.
    const QByteArray plain = TextScrambler(TKorvaneDocument::DefaultPassword).unscramble(contentOf(file));
    EXPECT_EQ(plain, Windows1252::encode(saving.XMLText()));
    // Characters outside the code page become numeric references and markup characters become
    // entities. Every carriage return is written as a reference and every line feed as a CRLF
    // break, so each kind of break reads back as it was.
    EXPECT_TRUE(plain.contains("<ClientName>Caf\xE9 \x80 &#937; &lt;1&gt; &amp; \"2\"&#13;\r\nline\r\nline&#13;end</ClientName>"));

    TKorvaneDocument loading(german());
    EXPECT_TRUE(loading.LoadFromFile(file));
    EXPECT_EQ(loading.Korvane().ClientName(), name);
    EXPECT_EQ(loading.XML(), saving.XML());
}

TEST_F(ProfileFile, AFileThatCannotBeReadGivesTheDefaultDocument)
{
    TKorvaneDocument saving(QLocale::c());
    // A password other than the default scrambles differently, so a loader with the default
    // password cannot read this file.
    saving.setPassword(12345);
    saving.Korvane().setClientName(QStringLiteral("saved"));
    ASSERT_TRUE(saving.SaveToFile(path(QStringLiteral("other-password"))));

    // A missing file, one scrambled under another password, and a folder: each must fail to load.
    const QString unreadable[] = {path(QStringLiteral("missing")), path(QStringLiteral("other-password")), m_folder.path()};
    for (const QString &file : unreadable) {
        TKorvaneDocument loading(QLocale::c());
        loading.Korvane().setClientName(QStringLiteral("before"));
        EXPECT_FALSE(loading.LoadFromFile(file)) << file.toStdString();
        // Even a failed load replaces the earlier values with the default document.
        EXPECT_TRUE(loading.XML() == loading.DefaultXML());
    }
}

TEST_F(ProfileFile, SavingWhereNoFileCanBeGivesFalse)
{
    QFile blocker(path(QStringLiteral("a-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // No file can be made under a regular file, and an existing folder cannot be written as a
    // file.
    EXPECT_FALSE(TKorvaneDocument(QLocale::c()).SaveToFile(path(QStringLiteral("a-file/profile"))));
    EXPECT_FALSE(TKorvaneDocument(QLocale::c()).SaveToFile(m_folder.path()));
}

} // namespace
