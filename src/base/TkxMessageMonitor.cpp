/*
 * Registers a monitor with its list for as long as the monitor lives.
 */
#include "base/TkxMessageMonitor.h"

#include "base/MessageMonitorList.h"

TkxMessageMonitor::TkxMessageMonitor(MessageMonitorList &list)
    : m_list(&list)
{
    list.add(this);
}

TkxMessageMonitor::~TkxMessageMonitor()
{
    if (m_list)
        m_list->remove(this);
}
