#pragma once

#include "base/TkxMessageMonitor.h"

#include <QString>

#include <functional>

class Languages;
class MessageMonitorList;

// Keeps a window's texts in the current language: its apply function runs once when the texts are
// made and again at every language change (Notifications::LanguageChanged), and reads its texts
// from the window's own section of the language files with text().
class WindowTexts final
{
    Q_DISABLE_COPY_MOVE(WindowTexts)

public:
    WindowTexts(const Languages &languages, MessageMonitorList &notifications, int section, std::function<void()> apply);

    // Text id of the window's section; empty when the language has none.
    QString text(int id) const;
    // Text id of another section (texts shared between windows).
    QString text(int section, int id) const;
    const Languages &languages() const { return m_languages; }

private:
    const Languages &m_languages;
    int m_section;
    std::function<void()> m_apply;
    TkxMessageMonitor m_monitor;
};
