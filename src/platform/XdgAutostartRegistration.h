#pragma once

#include "platform/AutostartRegistration.h"

// The registration as the desktops of Linux keep it: a desktop entry in the autostart folder of the
// user's configuration ($XDG_CONFIG_HOME/autostart, ~/.config/autostart), whose Exec line names the
// program to start. An entry that is hidden (Hidden=true) is switched off.
class XdgAutostartRegistration final : public AutostartRegistration
{
public:
    static constexpr const char *EntryName = "quillon.desktop";

    bool isRegistered(const QString &executablePath) const override;

    // The entry's file, as the environment names the configuration folder now.
    static QString entryFile();
    // The program an Exec value starts: its first word, unquoted and unescaped as desktop entries
    // quote it; empty when there is none.
    static QString programOf(const QString &execValue);
};
