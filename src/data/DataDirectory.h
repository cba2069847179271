#pragma once

#include <QLocale>
#include <QString>

// The folder that holds everything the café keeps: the database file "Data" and the folders
// "Profile" (configuration documents of tariffs and profiles), "Languages", "Backup" and "Audio".
//
// prepare() makes a directory ready for use. A directory without a database, or whose database
// file holds no data at all, gets one with the default rows; one that has a database is checked
// first (DatabaseCheck) and only completed (missing folders, shipped languages and sounds that are
// not there yet): user data is never rewritten, and a database that fails the check is refused
// before anything is written.
class DataDirectory final
{
public:
    // Employee 1's login name on a fresh database.
    static constexpr const char *AdministratorName = "Administrator";
    // The number of access rights an employee has (one "1" or "0" each).
    static constexpr int AccessRightCount = 24;

    explicit DataDirectory(const QString &path);

    QString path() const { return m_path; }
    QString databaseFile() const;
    QString profileFolder() const;
    QString languagesFolder() const;
    QString backupFolder() const;
    QString audioFolder() const;

    bool hasDatabase() const;

    struct Creation
    {
        QString outermost; // the outermost folder made, empty when the directory existed
        QString error; // names the folder and the reason; empty on success

        bool ok() const { return error.isEmpty(); }
    };

    // Makes the directory and every missing folder above it, so that a start can remove again what
    // it made when it fails.
    Creation create() const;

    struct Result
    {
        bool created = false; // a fresh database was made
        QString error; // empty on success

        bool ok() const { return error.isEmpty(); }
    };

    // Prepares the directory. A fresh database needs the administrator's password (never built
    // in): without one nothing is created and the result says so. The locale chooses the
    // language, the currency and the tax of a fresh installation.
    Result prepare(const QString &administratorPassword, const QLocale &locale) const;

private:
    QString createDatabase(const QString &administratorPassword, const QLocale &locale) const;

    QString m_path;
};
