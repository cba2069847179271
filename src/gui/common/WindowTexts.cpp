/*
 * Ties a window's apply function to the program-wide notifications through a monitor it owns,
 * reacting only to the language-change message. Each text is read from the language catalogue by
 * its id.
 */
#include "gui/common/WindowTexts.h"

#include "base/Notifications.h"
#include "texts/Languages.h"

WindowTexts::WindowTexts(const Languages &languages, MessageMonitorList &notifications, std::function<void()> apply)
    : m_languages(languages)
    , m_apply(std::move(apply))
    , m_monitor(notifications)
{
    // The monitor is a member, so the callback that captures this cannot outlive the object.
    m_monitor.OnMessage = [this](TkxMessageMonitor &, TMessage &message) {
        if (message.Msg == Notifications::LanguageChanged)
            m_apply();
    };
    // Apply runs inside the constructor, so everything it touches must already exist when the
    // WindowTexts is made.
    m_apply();
}

QString WindowTexts::text(TextId id) const
{
    return m_languages.languageText(id);
}
