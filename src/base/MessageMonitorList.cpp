/*
 * Keeps the program's monitors and delivers each broadcast to them. Monitors add and remove
 * themselves through their constructor and destructor, and the list's destructor detaches those
 * still registered. A broadcast counts how deeply broadcasts are nested, so that monitors leaving
 * mid-broadcast leave gaps rather than shifting the entries a running loop is about to reach.
 */
#include "base/MessageMonitorList.h"

#include "base/TkxMessageMonitor.h"

#include <QDebug>

#include <algorithm>
#include <exception>

MessageMonitorList::~MessageMonitorList()
{
    // Clearing each monitor's back pointer stops its destructor from calling remove() on a list
    // that no longer exists.
    for (TkxMessageMonitor *monitor : m_monitors) {
        if (monitor)
            monitor->m_list = nullptr;
    }
}

bool MessageMonitorList::broadcast(int message)
{
    ++m_broadcastDepth;
    bool accepted = true;
    // Fixing the count here keeps monitors added during a handler out of this round.
    const std::size_t count = m_monitors.size(); // monitors registered from here on wait for the next
    try {
        for (std::size_t i = 0; i < count; ++i) {
            TkxMessageMonitor *monitor = m_monitors[i];
            // A nullptr is a monitor removed while some broadcast was running.
            if (!monitor || !monitor->OnMessage)
                continue;
            // A copy, because the handler may destroy the monitor that holds it.
            const auto handler = monitor->OnMessage;
            TMessage record{message};
            handler(*monitor, record);
            if (record.Result == 1)
                accepted = false;
        }
    } catch (const std::exception &error) {
        qWarning() << "Notification" << message << "ended by a handler's error:" << error.what();
    } catch (...) {
        qWarning() << "Notification" << message << "ended by a handler's error";
    }
    // Only the outermost broadcast closes the gaps: erasing earlier would shift the indices of the
    // loops still running.
    if (--m_broadcastDepth == 0)
        std::erase(m_monitors, nullptr);
    return accepted;
}

void MessageMonitorList::add(TkxMessageMonitor *monitor)
{
    m_monitors.push_back(monitor);
}

void MessageMonitorList::remove(TkxMessageMonitor *monitor)
{
    const auto position = std::find(m_monitors.begin(), m_monitors.end(), monitor);
    if (position == m_monitors.end())
        return;
    if (m_broadcastDepth > 0)
        *position = nullptr;
    else
        m_monitors.erase(position);
}
