/*
 * Checks how MessageMonitorList delivers a broadcast to its monitors: in registration order, each
 * handler starting from a zero Result, and false returned once any handler answers non-zero. It
 * also covers throwing handlers, monitors created or destroyed mid-broadcast, nested broadcasts,
 * monitors that outlive their list, and TkxComponent joining the same list.
 */
#include "base/MessageMonitorList.h"
#include "base/TkxComponent.h"
#include "base/TkxMessageMonitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Monitors that write "<name>:<number>" into a shared log when they hear a broadcast.
struct MonitorLog
{
    MessageMonitorList list;
    std::vector<std::string> entries;

    // Each monitor joins the list when it is constructed. Its handler captures this, so the
    // MonitorLog must outlive every monitor it makes; the tests ensure this by declaring the log
    // first.
    std::unique_ptr<TkxMessageMonitor> monitor(const std::string &name, std::function<void(TMessage &)> action = {})
    {
        auto monitor = std::make_unique<TkxMessageMonitor>(list);
        monitor->OnMessage = [this, name, action](TkxMessageMonitor &, TMessage &message) {
            entries.push_back(name + ':' + std::to_string(message.Msg));
            if (action)
                action(message);
        };
        return monitor;
    }
};

TEST(MessageMonitorList, ReachesEveryMonitorInRegistrationOrder)
{
    MonitorLog log;
    const auto first = log.monitor("first");
    const auto refusing = log.monitor("refusing", [](TMessage &message) {
        EXPECT_EQ(message.Result, 0);
        message.Result = 1;
    });
    const auto last = log.monitor("last", [](TMessage &message) { EXPECT_EQ(message.Result, 0) << "each starts at 0"; });

    EXPECT_FALSE(log.list.broadcast(48)) << "a handler answered 1";
    EXPECT_EQ(log.entries, (std::vector<std::string>{"first:48", "refusing:48", "last:48"}));

    // A monitor with an empty OnMessage is passed over. Once the refusing handler is cleared, no
    // one answers 1 and broadcast returns true.
    refusing->OnMessage = {};
    EXPECT_TRUE(log.list.broadcast(49));
}

// broadcast catches whatever the handler throws, an int included, and stops delivering. It does
// not pass the error on to the caller.
TEST(MessageMonitorList, AThrowingHandlerEndsTheBroadcastThere)
{
    MonitorLog log;
    const auto refusing = log.monitor("refusing", [](TMessage &message) { message.Result = 1; });
    const auto throwing = log.monitor("throwing", [](TMessage &) { throw std::runtime_error("broken window"); });
    const auto unreached = log.monitor("unreached");

    bool accepted = true;
    EXPECT_NO_THROW(accepted = log.list.broadcast(38));
    EXPECT_FALSE(accepted) << "the answer given before the error still counts";
    EXPECT_EQ(log.entries, (std::vector<std::string>{"refusing:38", "throwing:38"}));

    throwing->OnMessage = [](TkxMessageMonitor &, TMessage &) { throw 42; }; // not even an exception class
    EXPECT_NO_THROW(log.list.broadcast(49));
}

// A monitor destroyed during a broadcast is not called after that. One created during it first
// hears the next broadcast, after the monitors already registered.
TEST(MessageMonitorList, MonitorsMayComeAndGoDuringABroadcast)
{
    MonitorLog log;
    std::unique_ptr<TkxMessageMonitor> self;
    std::unique_ptr<TkxMessageMonitor> later;
    std::unique_ptr<TkxMessageMonitor> created;
    self = log.monitor("self", [&](TMessage &) {
        self.reset(); // a window closing itself
        later.reset();
        created = log.monitor("created");
    });
    later = log.monitor("later");
    const auto last = log.monitor("last");

    log.list.broadcast(48);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"self:48", "last:48"}));

    log.entries.clear();
    log.list.broadcast(49);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"last:49", "created:49"}));
}

// The nested broadcast runs to completion, reaching relay and last, before the outer one moves on
// to last.
TEST(MessageMonitorList, HandlersMayBroadcastInTurn)
{
    MonitorLog log;
    const auto relay = log.monitor("relay", [&](TMessage &message) {
        if (message.Msg == 49)
            log.list.broadcast(48);
    });
    const auto last = log.monitor("last");
    EXPECT_TRUE(log.list.broadcast(49));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"relay:49", "relay:48", "last:48", "last:49"}));
}

// Destroying a monitor after its list is gone must not fail.
TEST(MessageMonitorList, MonitorsMayOutliveTheirList)
{
    auto list = std::make_unique<MessageMonitorList>();
    auto monitor = std::make_unique<TkxMessageMonitor>(*list);
    list.reset();
    EXPECT_NO_FATAL_FAILURE(monitor.reset());
}

class LanguageAwareComponent : public TkxComponent
{
public:
    using TkxComponent::TkxComponent;
    std::vector<int> heard;

protected:
    void handleMessage(TMessage &message) override
    {
        heard.push_back(message.Msg);
        message.Result = 1;
    }
};

// TkxComponent registers with the list given to its constructor and receives broadcasts in
// handleMessage. Setting Result to 1 there makes broadcast return false.
TEST(TkxComponent, TakesPartInBroadcasts)
{
    MessageMonitorList list;
    LanguageAwareComponent component(list);
    EXPECT_FALSE(list.broadcast(48));
    EXPECT_EQ(component.heard, std::vector<int>{48});
}

} // namespace
