#pragma once

// The program-wide notifications broadcast to every TkxMessageMonitor.
namespace Notifications {

inline constexpr int MessagesPageShown = 38; // re-check what depends on the messages page
inline constexpr int LanguageChanged = 48; // re-apply the current language's texts
inline constexpr int DisplayFormatsChanged = 49; // re-apply display formats such as the money format

} // namespace Notifications
