#pragma once

#include "base/TkxMessageMonitor.h"

// Base of the program's own non-visual components: each owns a monitor bound to its virtual
// message handler, so that every such component takes part in the program-wide notifications.
class TkxComponent
{
    Q_DISABLE_COPY_MOVE(TkxComponent)

public:
    explicit TkxComponent(MessageMonitorList &notifications);
    virtual ~TkxComponent() = default;

protected:
    // Called for every broadcast; set message.Result to 1 to refuse it. Does nothing by default.
    virtual void handleMessage(TMessage &message);

private:
    TkxMessageMonitor m_monitor;
};
