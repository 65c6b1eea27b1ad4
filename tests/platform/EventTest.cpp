/*
 * Checks the order, removal and reentrancy of Event callbacks by having each one append its name
 * to a shared log. Listeners subscribe methods bound to an object, a raise runs them, and the log
 * is compared as a whole, so a missing, extra or misplaced call fails. The listeners have to
 * outlive the raises, since the event is given their addresses.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Event.h"

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    // Needed only by the two methods below that change the subscriptions during a raise; listeners
    // that use neither leave it null.
    engine::Event* event = nullptr;
    void A() { log->push_back(name + ".A"); }
    void B() { log->push_back(name + ".B"); }
    void RemoveSelfAndB() {
        log->push_back(name + ".remove");
        event->Unsubscribe<&Listener::RemoveSelfAndB>(this);
        event->Unsubscribe<&Listener::B>(this);
    }
    void AddA() {
        log->push_back(name + ".add");
        event->Subscribe<&Listener::A>(this);
    }
};

TEST(Event, RaiseWithoutSubscribersDoesNothing) {
    engine::Event e;
    e.Raise();
    EXPECT_EQ(e.Count(), 0u);
}

TEST(Event, CallbacksRunInSubscriptionOrder) {
    std::vector<std::string> log;
    Listener x{&log, "x"}, y{&log, "y"};
    engine::Event e;
    e.Subscribe<&Listener::B>(&y);
    e.Subscribe<&Listener::A>(&x);
    e.Subscribe<&Listener::A>(&y);
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"y.B", "x.A", "y.A"}));
}

TEST(Event, UnsubscribeRemovesTheMostRecentMatchOnly) {
    std::vector<std::string> log;
    Listener x{&log, "x"}, y{&log, "y"};
    engine::Event e;
    e.Subscribe<&Listener::A>(&x);
    e.Subscribe<&Listener::B>(&y);
    e.Subscribe<&Listener::A>(&x);
    // Removing the older x.A instead would leave y.B first and reverse the expected order.
    e.Unsubscribe<&Listener::A>(&x);
    e.Unsubscribe<&Listener::B>(&x);  // same method name on another object: no match, no change
    e.Unsubscribe<&Listener::A>(&y);  // same object, other method: no match
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"x.A", "y.B"}));
}

TEST(Event, ARaiseKeepsTheListItStartedWith) {
    std::vector<std::string> log;
    engine::Event e;
    Listener remover{&log, "r", &e}, adder{&log, "n", &e}, other{&log, "o", &e};
    e.Subscribe<&Listener::RemoveSelfAndB>(&remover);
    e.Subscribe<&Listener::B>(&remover);
    e.Subscribe<&Listener::AddA>(&adder);
    e.Subscribe<&Listener::B>(&other);
    e.Raise();
    // r.B was removed during the raise but still runs; n.A was added but waits for the next raise.
    EXPECT_EQ(log, (std::vector<std::string>{"r.remove", "r.B", "n.add", "o.B"}));
    log.clear();
    e.Raise();
    // The second n.add subscribes A once more, and that copy waits again, so n.A appears once.
    EXPECT_EQ(log, (std::vector<std::string>{"n.add", "o.B", "n.A"}));
}

}  // namespace
