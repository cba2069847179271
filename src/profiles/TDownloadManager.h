/*
 * Holds the download manager's settings, plus two owned string lists for the directories to delete
 * and the allowed URLs.
 */
#pragma once

#include "profiles/ProfileProperty.h"

#include <QString>
#include <QStringList>

// Where the station's browser downloads to, and what it deletes and limits.
class TDownloadManager final
{
    PROFILE_PROPERTY(bool, Enabled)
    PROFILE_PROPERTY(QString, DownloadFolder)
    PROFILE_PROPERTY(bool, DeleteDownloads)
    PROFILE_PROPERTY(bool, DeleteAtLogout)
    PROFILE_PROPERTY(bool, DeleteOldFiles)
    PROFILE_PROPERTY(int, MaxDownloadAge)
    PROFILE_PROPERTY(bool, DeleteDirectories)
    PROFILE_PART(QStringList, DeleteDirs)
    PROFILE_PROPERTY(bool, LimitDownloadSize)
    PROFILE_PROPERTY(int, MaxDownloadSize)
    PROFILE_PROPERTY(bool, DownloadAllowedUrls)
    PROFILE_PART(QStringList, DownloadUrls)

public:
    // Assigning copies the plain values and copies each list part through OwnedPart, which assigns
    // the QStringList.
    void Assign(const TDownloadManager &source) { *this = source; }
};
