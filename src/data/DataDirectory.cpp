/*
 * Prepares a café data folder. It checks the database file, makes the folders, and installs the
 * shipped languages and sounds. On a fresh installation it also builds a database whose default
 * rows follow the locale. prepare is the entry point and returns errors as text. createDatabase
 * builds the database under a side name, catches what the build throws, and renames the file into
 * place. create makes the directory tree and remembers the outermost folder it made.
 */
#include "data/DataDirectory.h"

#include "base/PasswordHash.h"
#include "base/TextUtils.h"
#include "base/Windows1252.h"
#include "data/Database.h"
#include "data/DatabaseCheck.h"
#include "data/Sql.h"
#include "profiles/TKorvaneDocument.h"
#include "texts/Languages.h"
#include "texts/ShippedLanguages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <filesystem>
#include <system_error>

namespace {

// Copied from resources by installShippedSounds when missing; the default Setting row points its
// warning files at them.
constexpr const char *ShippedSounds[] = {"Order.wav", "Message.wav", "SessionEnd.wav"};

// The standard VAT rate of the countries whose cafés are most likely to run the console; elsewhere
// a fresh installation starts without tax and the operator sets the rate.
struct StandardTax
{
    QLocale::Territory territory;
    double percent;
};
// Searched in order by territory; a territory not listed gives 0.
constexpr StandardTax StandardTaxes[] = {
    {QLocale::Germany, 19},     {QLocale::Austria, 20},        {QLocale::Switzerland, 8.1}, {QLocale::UnitedKingdom, 20},
    {QLocale::France, 20},      {QLocale::Netherlands, 21},    {QLocale::Belgium, 21},      {QLocale::Italy, 22},
    {QLocale::Spain, 21},       {QLocale::Poland, 23},         {QLocale::Luxembourg, 17},   {QLocale::Denmark, 25},
    {QLocale::Sweden, 25},      {QLocale::CzechRepublic, 21},  {QLocale::Ireland, 23},      {QLocale::Portugal, 23},
};

double standardTaxPercent(const QLocale &locale)
{
    for (const StandardTax &tax : StandardTaxes) {
        if (tax.territory == locale.territory())
            return tax.percent;
    }
    return 0;
}

// Where the locale puts its currency symbol: 0 symbol, blank, number; 1 number, blank, symbol;
// 2 symbol and number; 3 number and symbol.
int currencyPlacement(const QLocale &locale)
{
    const QString symbol = locale.currencySymbol();
    const QString sample = locale.toCurrencyString(1.0);
    // Checked first because any string starts with an empty symbol, which would otherwise give 0
    // or 2.
    if (symbol.isEmpty())
        return 1;
    if (sample.startsWith(symbol))
        return sample.mid(symbol.size(), 1).trimmed().isEmpty() ? 0 : 2;
    return sample.endsWith(symbol) && sample.chopped(symbol.size()).back().isSpace() ? 1 : 3;
}

// Currencies that have no minor unit in everyday use.
int currencyDigits(const QLocale &locale)
{
    static const QStringList withoutCents = {QStringLiteral("JPY"), QStringLiteral("KRW"), QStringLiteral("ISK"),
                                             QStringLiteral("CLP"), QStringLiteral("HUF")};
    // Matched against the ISO code, not the symbol; every other currency gets 2 decimals.
    return withoutCents.contains(locale.currencySymbol(QLocale::CurrencyIsoCode)) ? 0 : 2;
}

bool isGerman(const QLocale &locale)
{
    return locale.language() == QLocale::German;
}

// A configuration document of our own for a default row: the shipped default document, under a new
// GUID file name as every tariff and profile gets one.
QString writeDefaultDocument(const QString &profileFolder, const QLocale &locale)
{
    // Each call makes a new name, so the pricing and the profile row below get separate files.
    const QString fileName = NewGuidText();
    TKorvaneDocument document(locale);
    document.setXML(TKorvaneDocument::DefaultDocument(locale));
    if (!document.SaveToFile(QDir(profileFolder).filePath(fileName)))
        throw std::runtime_error("cannot write a configuration document into " + profileFolder.toStdString());
    return fileName;
}

void insertDefaultRows(SQLite::Database &database, const DataDirectory &directory, const QString &administratorPassword,
                       const QLocale &locale)
{
    const bool german = isGerman(locale);
    // Example: a German locale in Germany gets "MwSt." with its territory's listed percent; a
    // non-German locale outside the table gets "VAT" at 0.
    Sql::insert(database, "Taxes",
                {{"TaxID", 1}, {"PercentVAT", standardTaxPercent(locale)}, {"TaxName", german ? QStringLiteral("MwSt.") : QStringLiteral("VAT")}});
    Sql::insert(database, "SessionPricing",
                {{"PricingID", 1}, {"Name", QStringLiteral("Standard")}, {"XML", writeDefaultDocument(directory.profileFolder(), locale)}});
    Sql::insert(database, "ProfileGrps",
                {{"ProfileID", 1}, {"Name", QStringLiteral("Standard")}, {"XML", writeDefaultDocument(directory.profileFolder(), locale)}});
    // Employee 1 holds every access right, a string of AccessRightCount "1" characters, and the
    // password is stored only as its hash.
    Sql::insert(database, "Employees",
                {{"EmployeeID", 1},
                 {"UserName", QString::fromLatin1(DataDirectory::AdministratorName)},
                 {"Password", PasswordHash::hash(administratorPassword)},
                 {"AccessRights", QString(DataDirectory::AccessRightCount, u'1')}});
    const QDir audio(directory.audioFolder());
    // Both receipt and console language come from the languages folder, so the shipped languages
    // must be installed first; the low-inventory warning reuses the order sound.
    Sql::insert(database, "Setting",
                {{"TaxID", 1},
                 {"CompanyName", QString()},
                 {"ReceiptLanguage", Languages::readCurrentLanguage(directory.languagesFolder())},
                 {"ReceiptTitle", german ? QStringLiteral("Beleg") : QStringLiteral("Receipt")},
                 {"ReceiptHeader", QString()},
                 {"ReceiptFooter", german ? QStringLiteral("Vielen Dank für Ihren Besuch!") : QStringLiteral("Thank you for your visit!")},
                 {"ShowReceiptLogo", false},
                 {"ReceiptPageWidth", 80},
                 {"WarningEnabled", true},
                 {"OrderWarningEnabled", true},
                 {"MessageWarningEnabled", true},
                 {"LowInventoryWarningEnabled", true},
                 {"EndOfBillableSessionWarningEnabled", true},
                 {"OrderWarningFile", audio.filePath(QStringLiteral("Order.wav"))},
                 {"MessageWarningFile", audio.filePath(QStringLiteral("Message.wav"))},
                 {"LowInventoryWarningFile", audio.filePath(QStringLiteral("Order.wav"))},
                 {"EndOfBillableSessionWarningFile", audio.filePath(QStringLiteral("SessionEnd.wav"))},
                 {"Language", Languages::readCurrentLanguage(directory.languagesFolder())},
                 {"CurrencySymbol", locale.currencySymbol()},
                 {"CurrencyIsoSymbol", locale.currencySymbol(QLocale::CurrencyIsoCode)},
                 {"CurrencyPlacement", currencyPlacement(locale)},
                 {"CurrencyDigits", currencyDigits(locale)},
                 {"AllowTicketStations", false},
                 {"TicketStationPassword", QString()},
                 {"EnableDataBackup", true},
                 {"BackupTime", DateTime::encodeTime(3, 0, 0)},
                 {"KeepBackupDays", 7}});
}

// Makes a folder and the missing ones above it; the error names the folder and the reason.
QString makeFolder(const QString &folder)
{
    std::error_code error;
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    // Succeeds without error when the folder already exists.
    std::filesystem::create_directories(path, error);
    // create_directories may report no error when the path exists as a file; this check turns that
    // into not_a_directory.
    if (!error && !std::filesystem::is_directory(path))
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error)
        return {};
    QString reason = QString::fromLocal8Bit(error.message());
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower();
    return QStringLiteral("cannot create the folder %1: %2").arg(folder, reason);
}

QString installShippedSounds(const QString &audioFolder)
{
    for (const char *name : ShippedSounds) {
        const QString target = QDir(audioFolder).filePath(QString::fromLatin1(name));
        // An existing file is kept, so a sound the operator replaced survives.
        if (QFileInfo::exists(target))
            continue;
        QFile source(QStringLiteral(":/sounds/") + QString::fromLatin1(name));
        // QSaveFile replaces the target only on commit, so a failed copy leaves no partial file
        // behind.
        QSaveFile out(target);
        if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(source.readAll()) < 0 || !out.commit())
            return QStringLiteral("cannot install the sound %1").arg(target);
    }
    return {};
}

} // namespace

// Made absolute so that every derived path stays the same if the working directory changes.
DataDirectory::DataDirectory(const QString &path)
    : m_path(QDir(path).absolutePath())
{
}

QString DataDirectory::databaseFile() const { return QDir(m_path).filePath(QStringLiteral("Data")); }
QString DataDirectory::profileFolder() const { return QDir(m_path).filePath(QStringLiteral("Profile")); }
QString DataDirectory::languagesFolder() const { return Languages::folderIn(m_path); }
QString DataDirectory::backupFolder() const { return QDir(m_path).filePath(QStringLiteral("Backup")); }
QString DataDirectory::audioFolder() const { return QDir(m_path).filePath(QStringLiteral("Audio")); }

bool DataDirectory::hasDatabase() const
{
    return QFileInfo::exists(databaseFile());
}

DataDirectory::Creation DataDirectory::create() const
{
    Creation creation;
    // Walks upwards while the folder is missing. Example: /a exists and /a/b/c does not: c, then
    // b, leaves outermost /a/b. An existing path gives an empty outermost.
    for (QString folder = m_path; !QFileInfo::exists(folder); folder = QFileInfo(folder).path())
        creation.outermost = folder;
    creation.error = makeFolder(m_path);
    // Cleared on failure, so outermost names a folder only when the whole tree was made.
    if (!creation.ok())
        creation.outermost.clear();
    return creation;
}

DataDirectory::Result DataDirectory::prepare(const QString &administratorPassword, const QLocale &locale) const
{
    Result result;
    const DatabaseCheck check = DatabaseCheck::ofFile(databaseFile());
    // A refused database stops here, before any folder or file is written.
    if (check.verdict == DatabaseCheck::Verdict::Refused) {
        result.error = QStringLiteral("the database %1 is refused and left as it is: %2").arg(databaseFile(), check.problem);
        return result;
    }
    const bool fresh = check.verdict == DatabaseCheck::Verdict::New;
    // Only a fresh database needs the password; an existing one is completed without it.
    if (fresh && administratorPassword.isEmpty()) {
        result.error = QStringLiteral("%1 holds no database yet, and a new one needs the administrator's password "
                                      "(set QUILLON_ADMIN_PASSWORD for the first start)")
                           .arg(m_path);
        return result;
    }
    // Passwords are hashed over their Windows-1252 bytes, in which a character the code page lacks
    // becomes "?": "пароль" would be kept as "??????", which anybody could type.
    if (fresh && !Windows1252::canEncode(administratorPassword)) {
        result.error = QStringLiteral("the administrator's password may use only the letters, digits and signs of Western European "
                                      "keyboards (Windows-1252); choose another for QUILLON_ADMIN_PASSWORD");
        return result;
    }
    // The data folder comes first; the first folder that cannot be made ends the preparation.
    for (const QString &folder : {m_path, profileFolder(), backupFolder(), audioFolder()}) {
        result.error = makeFolder(folder);
        if (!result.ok())
            return result;
    }
    // Installed before the database is built, because the default Setting row reads the current
    // language from this folder.
    const LanguageInstallResult languages = InstallShippedLanguages(languagesFolder(), locale);
    if (!languages.ok()) {
        result.error = languages.errors.join(u'\n');
        return result;
    }
    result.error = installShippedSounds(audioFolder());
    // An existing database is only completed; the database is built only when it is fresh and
    // every earlier step succeeded.
    if (result.ok() && fresh) {
        // Backups and profile files hold what the database holds: keep the whole folder private.
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        result.error = createDatabase(administratorPassword, locale);
        // true only when the database was built and moved into place.
        result.created = result.ok();
    }
    return result;
}

QString DataDirectory::createDatabase(const QString &administratorPassword, const QLocale &locale) const
{
    // Built under another name and renamed when complete, so that a failure leaves no half-made
    // database behind that a second start would take for the real one.
    const QString partial = databaseFile() + QStringLiteral(".new");
    // Leftovers of an earlier failed attempt, including SQLite's WAL and shared-memory files, are
    // removed so the build starts empty.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(partial + QString::fromLatin1(suffix));
    try {
        {
            // The inner scope closes the database before the rename, so the file is complete when
            // moved; if the default rows throw, the Transaction is not committed and SQLiteCpp
            // rolls it back.
            auto database = Database::open(partial);
            SQLite::Transaction transaction(database->connection());
            insertDefaultRows(database->connection(), *this, administratorPassword, locale);
            transaction.commit();
        }
        // In place of a file that holds no data (DatabaseCheck), whose log must not be read as the
        // new file's.
        for (const char *suffix : {"-wal", "-shm"})
            QFile::remove(databaseFile() + QString::fromLatin1(suffix));
        std::error_code error;
        // std::filesystem::rename replaces a file already at the target, such as one that holds no
        // data.
        std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(databaseFile()).toStdString(), error);
        if (error)
            return QStringLiteral("cannot move the new database into place at %1: %2").arg(databaseFile(), QString::fromLocal8Bit(error.message()));
        return {};
    } catch (const std::exception &error) {
        // Only the main side file is removed here; its WAL and shared-memory files are cleared by
        // the next attempt's removal above.
        QFile::remove(partial);
        return QStringLiteral("cannot create the database %1: %2").arg(databaseFile(), QString::fromUtf8(error.what()));
    }
}
