/*
 * Holds the connection settings as flat profile properties; Assign overwrites all of them,
 * credentials and idle time included, through copy assignment.
 */
#pragma once

#include "profiles/ProfileProperty.h"

#include <QString>

// How the station connects to the internet.
class TNetworking final
{
    PROFILE_PROPERTY(int, Mode)
    PROFILE_PROPERTY(QString, Connection)
    PROFILE_PROPERTY(QString, User)
    PROFILE_PROPERTY(QString, Pass)
    PROFILE_PROPERTY(bool, CheckIntranet)
    PROFILE_PROPERTY(bool, ConnectOnDemand)
    PROFILE_PROPERTY(int, IdleTime)
    PROFILE_PROPERTY(bool, DisableNetLogon)

public:
    void Assign(const TNetworking &source) { *this = source; }
};
