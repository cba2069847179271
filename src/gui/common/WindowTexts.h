#pragma once

#include "base/TkxMessageMonitor.h"
#include "texts/TextId.h"

#include <QString>

#include <functional>

class Languages;
class MessageMonitorList;

// Keeps a window's texts in the current language: its apply function runs once when the texts are
// made and again at every language change (Notifications::LanguageChanged), and reads the texts
// of the catalogue (Texts::...) with text().
class WindowTexts final
{
    Q_DISABLE_COPY_MOVE(WindowTexts)

public:
    WindowTexts(const Languages &languages, MessageMonitorList &notifications, std::function<void()> apply);

    // Empty when the current language has no such text.
    QString text(TextId id) const;
    const Languages &languages() const { return m_languages; }

private:
    const Languages &m_languages;
    std::function<void()> m_apply;
    TkxMessageMonitor m_monitor;
};
