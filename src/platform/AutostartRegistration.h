#pragma once

#include <QString>

// Whether the console is registered to start with the operator's desktop session. The console asks
// at its first login: registered, it logs in as the administrator without a dialog. Registering and
// unregistering belong to the settings, beside this question.
class AutostartRegistration
{
public:
    virtual ~AutostartRegistration() = default;

    // Registered to start the program at executablePath (absolute), not another copy of it.
    virtual bool isRegistered(const QString &executablePath) const = 0;
};
