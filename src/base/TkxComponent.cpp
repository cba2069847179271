/*
 * Binds the component's monitor to its virtual handler.
 */
#include "base/TkxComponent.h"

TkxComponent::TkxComponent(MessageMonitorList &notifications)
    : m_monitor(notifications)
{
    // The lambda calls through this, so overrides in derived classes receive the broadcasts.
    m_monitor.OnMessage = [this](TkxMessageMonitor &, TMessage &message) { handleMessage(message); };
}

void TkxComponent::handleMessage(TMessage &)
{
}
