#include "gui/common/WindowTexts.h"

#include "base/Notifications.h"
#include "texts/Languages.h"

WindowTexts::WindowTexts(const Languages &languages, MessageMonitorList &notifications, int section, std::function<void()> apply)
    : m_languages(languages)
    , m_section(section)
    , m_apply(std::move(apply))
    , m_monitor(notifications)
{
    m_monitor.OnMessage = [this](TkxMessageMonitor &, TMessage &message) {
        if (message.Msg == Notifications::LanguageChanged)
            m_apply();
    };
    m_apply();
}

QString WindowTexts::text(int id) const
{
    return m_languages.languageText(m_section, id);
}

QString WindowTexts::text(int section, int id) const
{
    return m_languages.languageText(section, id);
}
