/*
 * Tests how DataDirectory::prepare sets up a data folder. A fresh folder is refused unless it gets
 * a password that stations can type. Otherwise prepare creates the database with owner-only
 * permissions, the folders and the language and sound files, and default rows chosen from the
 * locale. A later start keeps the stored rows and puts back a missing sound file. Each check reads
 * the results back by opening the folder's database file anew.
 */
#include "data/DataDirectory.h"

#include "base/PasswordHash.h"
#include "data/Database.h"

#include "common/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString Password = QStringLiteral("s3cret-Passwort");

class DataDirectoryTest : public ::testing::Test
{
protected:
    // Opens the database again for each query and returns the first column of the first row as
    // text.
    std::string value(const char *sql)
    {
        return Database::open(directory.databaseFile())->connection().execAndGet(sql).getString();
    }

    QTemporaryDir temporary;
    // The directory is a subfolder of the temporary one, so prepare has to create it.
    DataDirectory directory{temporary.filePath(QStringLiteral("quillon"))};
};

TEST_F(DataDirectoryTest, AFreshDirectoryNeedsTheAdministratorsPassword)
{
    // On a fresh folder, an empty password is an error that names the environment variable, and no
    // database is left behind.
    const DataDirectory::Result result = directory.prepare(QString(), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains(QStringLiteral("QUILLON_ADMIN_PASSWORD"))) << qPrintable(result.error);
    EXPECT_FALSE(directory.hasDatabase());
}

TEST_F(DataDirectoryTest, AnAdministratorsPasswordStationsCannotTypeIsRefused)
{
    // Kept as "??????" it would let anybody in who types six question marks.
    const DataDirectory::Result result = directory.prepare(QStringLiteral("пароль"), QLocale(QLocale::English, QLocale::UnitedStates));
    // Cyrillic letters are refused in the same way as an empty password.
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains(QStringLiteral("QUILLON_ADMIN_PASSWORD"))) << qPrintable(result.error);
    EXPECT_FALSE(directory.hasDatabase());
}

TEST_F(DataDirectoryTest, AFreshDirectoryGetsTheDefaultRowsFoldersLanguagesAndSounds)
{
    const DataDirectory::Result result = directory.prepare(Password, QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(result.ok()) << qPrintable(result.error);
    EXPECT_TRUE(result.created);

    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(directory.databaseFile()).constData(), &info), 0);
    // Masking st_mode with 0777 drops the file-type bits; only the owner may read and write the
    // database (0600) and enter the folder (0700).
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(directory.path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // No file with the ".new" suffix may remain next to the database once it has been created.
    EXPECT_FALSE(QFileInfo::exists(directory.databaseFile() + QStringLiteral(".new")));
    for (const QString &folder : {directory.profileFolder(), directory.backupFolder(), directory.languagesFolder(), directory.audioFolder()})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << qPrintable(folder);
    for (const char *file : {"Languages/English", "Languages/Deutsch", "Audio/Order.wav", "Audio/Message.wav", "Audio/SessionEnd.wav"})
        EXPECT_TRUE(QFileInfo(QDir(directory.path()).filePath(QString::fromLatin1(file))).isFile()) << file;

    // The first employee is the administrator, with 24 access-right characters that are all '1'.
    EXPECT_EQ(value("SELECT UserName || ':' || AccessRights FROM Employees WHERE EmployeeID = 1"), "Administrator:" + std::string(24, '1'));
    const PasswordHash::Verdict administrator = PasswordHash::verify(Password, QString::fromStdString(value("SELECT Password FROM Employees WHERE EmployeeID = 1")));
    // The stored hash matches the given password and needs no rehash, so it is already in the form
    // that verify expects.
    EXPECT_TRUE(administrator.Matches && !administrator.NeedsRehash);
    // One pricing row and one profile group, each with ID 1; their XML column names a file that
    // the loop below finds in the profile folder.
    EXPECT_EQ(value("SELECT count(*) || ' ' || min(PricingID) FROM SessionPricing"), "1 1");
    EXPECT_EQ(value("SELECT count(*) || ' ' || min(ProfileID) FROM ProfileGrps"), "1 1");
    for (const char *sql : {"SELECT XML FROM SessionPricing", "SELECT XML FROM ProfileGrps"})
        EXPECT_TRUE(QFileInfo(QDir(directory.profileFolder()).filePath(QString::fromStdString(value(sql)))).isFile()) << sql;
    EXPECT_EQ(value("SELECT count(*) FROM Setting"), "1");
    // The German locale gives a 19 % tax, and since the rate is stored as a real it reads back as
    // "19.0".
    EXPECT_EQ(value("SELECT Taxes.PercentVAT FROM Setting JOIN Taxes ON Taxes.TaxID = Setting.TaxID"), "19.0");
    EXPECT_EQ(value("SELECT CurrencySymbol || '|' || CurrencyIsoSymbol || '|' || CurrencyPlacement || '|' || CurrencyDigits FROM Setting"),
              "€|EUR|1|2");
    EXPECT_EQ(value("SELECT Language FROM Setting"), "Deutsch");
}

TEST_F(DataDirectoryTest, ASecondStartKeepsEveryRow)
{
    // English settings are written first; the second, German prepare below must not replace them.
    ASSERT_TRUE(directory.prepare(Password, QLocale(QLocale::English, QLocale::UnitedStates)).ok());
    {
        auto database = Database::open(directory.databaseFile());
        database->connection().exec("INSERT INTO UserAccounts (UserName) VALUES ('anna')");
        database->connection().exec("UPDATE Setting SET CompanyName = 'Café Pixel', CurrencySymbol = 'CHF'");
    }
    // The deleted sound file shows that a second start puts missing files back without touching
    // the rows.
    QFile::remove(QDir(directory.audioFolder()).filePath(QStringLiteral("Order.wav")));

    // An empty password is accepted here because a database already exists.
    const DataDirectory::Result again = directory.prepare(QString(), QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(again.ok()) << qPrintable(again.error);
    EXPECT_FALSE(again.created);
    EXPECT_EQ(value("SELECT UserName FROM UserAccounts"), "anna");
    EXPECT_EQ(value("SELECT CompanyName || ' ' || CurrencySymbol FROM Setting"), "Café Pixel CHF");
    // Still a single employee, so the second start adds no second administrator.
    EXPECT_EQ(value("SELECT count(*) FROM Employees"), "1");
    EXPECT_TRUE(QFileInfo(QDir(directory.audioFolder()).filePath(QStringLiteral("Order.wav"))).isFile());
}

TEST_F(DataDirectoryTest, TheLocaleChoosesCurrencyPlacementAndTax)
{
    struct Case
    {
        QLocale locale;
        const char *expected; // symbol|placement|digits|tax
    };
    // The euro is placed 1 and the dollar, pound and yen 2; the yen has zero digits, and the US
    // and Japan get a tax of 0.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "$|2|2|0.0"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "£|2|2|20.0"},
        {QLocale(QLocale::French, QLocale::France), "€|1|2|20.0"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "￥|2|0|0.0"},
    };
    for (const Case &c : cases) {
        // Each locale needs its own empty folder, because a second prepare on one folder would
        // keep the rows of the first case.
        QTemporaryDir dir;
        DataDirectory fresh(dir.path());
        ASSERT_TRUE(fresh.prepare(Password, c.locale).ok());
        auto database = Database::open(fresh.databaseFile());
        EXPECT_EQ(database->connection()
                      .execAndGet("SELECT CurrencySymbol || '|' || CurrencyPlacement || '|' || CurrencyDigits || '|' || PercentVAT "
                                  "FROM Setting JOIN Taxes ON Taxes.TaxID = Setting.TaxID")
                      .getString(),
                  c.expected)
            << qPrintable(c.locale.name());
    }
}

} // namespace
