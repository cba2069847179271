#pragma once

#include <QString>

class DataDirectoryAccess;

// The console runs only for a user who may write its data directory, told so before anything else
// is shown: first whether the system grants writing there at all (the user is no administrator of
// this installation), then whether a file can really be made there and removed again (the rights
// are there but do not work for this process).
class AdministratorCheck final
{
public:
    static constexpr const char *NotAdministratorText = "You must be logged in as an administrator when running this program ";
    static constexpr const char *NoAdministratorRightsText =
        "You must run the Quillon program with administrator rights. Right click on the program, and click on \"Run as administrator\"";

    // The one warning that ends the start on directory, or empty when the console may run on it.
    static QString refusal(const DataDirectoryAccess &access, const QString &directory);
};
