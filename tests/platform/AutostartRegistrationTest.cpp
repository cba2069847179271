// The autostart registration as the desktop keeps it: an entry in the configuration folder that the
// environment names, which counts only when it starts this very program.

#include "platform/XdgAutostartRegistration.h"

#include "common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Points XDG_CONFIG_HOME at a fresh temporary folder for each test and restores the earlier state
// afterwards. entryFile() therefore resolves inside that folder.
class AutostartRegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(configHome.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    }
    void TearDown() override
    {
        if (previous)
            qputenv("XDG_CONFIG_HOME", *previous);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    void writeEntry(const QByteArray &text) const
    {
        // The temporary configuration folder starts empty, so the autostart folder has to be made
        // first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(XdgAutostartRegistration::entryFile()).path()));
        QFile entry(XdgAutostartRegistration::entryFile());
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(entry.write(text), text.size());
    }

    // Captured when the fixture is built, before SetUp overwrites it. The optional tells "unset"
    // apart from "set to empty", so TearDown restores the right state.
    const std::optional<QByteArray> previous =
        qEnvironmentVariableIsSet("XDG_CONFIG_HOME") ? std::optional(qgetenv("XDG_CONFIG_HOME")) : std::nullopt;
    QTemporaryDir configHome;
    const QString program = QStringLiteral("/opt/quillon cafe/bin/quillon");
};

TEST_F(AutostartRegistrationTest, TheEntryLivesInTheConfigurationFolderTheEnvironmentNames)
{
    EXPECT_EQ(XdgAutostartRegistration::entryFile(), configHome.filePath(QStringLiteral("autostart/quillon.desktop")));
}

TEST_F(AutostartRegistrationTest, RegisteredOnlyWhenTheEntryStartsThisProgram)
{
    struct Case
    {
        const char *name;
        std::optional<QByteArray> entry; // none: no file
        bool registered;
    };
    // The program path contains a blank, so the entry has to quote it or write the blank as \s. A
    // name that only begins with the path does not match. Hidden=true switches the entry off, an
    // Exec under another group does not count, and an unclosed quote is refused.
    const Case cases[] = {
        {"no entry", std::nullopt, false},
        {"another program", "[Desktop Entry]\nType=Application\nExec=/usr/bin/quillon\n", false},
        {"a longer name", "[Desktop Entry]\nExec=\"/opt/quillon cafe/bin/quillon2\"\n", false},
        {"quoted, with arguments", "[Desktop Entry]\nType=Application\nExec=\"/opt/quillon cafe/bin/quillon\" --data-dir /srv/q\n", true},
        {"blank-padded", "[Desktop Entry]\nExec =   \"/opt/quillon cafe/bin/quillon\"   \nName=Quillon\n", true},
        {"a blank written as an escape", "[Desktop Entry]\nExec=\"/opt/quillon\\scafe/bin/quillon\"\n", true},
        {"switched off", "[Desktop Entry]\nExec=\"/opt/quillon cafe/bin/quillon\"\nHidden=true\n", false},
        {"in another group", "[Desktop Action open]\nExec=\"/opt/quillon cafe/bin/quillon\"\n", false},
        {"a quote never closed", "[Desktop Entry]\nExec=\"/opt/quillon cafe/bin/quillon\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no file, so a previous case's entry cannot decide the "no entry"
        // case.
        QFile::remove(XdgAutostartRegistration::entryFile());
        if (c.entry)
            writeEntry(*c.entry);
        EXPECT_EQ(XdgAutostartRegistration().isRegistered(program), c.registered);
    }
}

TEST(XdgAutostartRegistration, TheProgramIsTheFirstWordUnquotedAndUnescaped)
{
    EXPECT_EQ(XdgAutostartRegistration::programOf(QStringLiteral("  /usr/bin/quillon  --minimised ")), QStringLiteral("/usr/bin/quillon"));
    // The entry text holds two backslashes before each inner quote. After the value is unescaped
    // and then unquoted, each becomes a plain quote. The trailing %u is dropped with everything
    // after the first word.
    EXPECT_EQ(XdgAutostartRegistration::programOf(QStringLiteral("\"/opt/a \\\\\"b\\\\\"/quillon\" %u")), QStringLiteral("/opt/a \"b\"/quillon"));
    EXPECT_EQ(XdgAutostartRegistration::programOf(QStringLiteral("\"/opt/my\\sapp/quillon\"")), QStringLiteral("/opt/my app/quillon"));
    // A command of blanks only yields an empty program.
    EXPECT_EQ(XdgAutostartRegistration::programOf(QStringLiteral("   ")), QString());
}

} // namespace
