#pragma once
// What a bot's hands are about to do: input events, each due some frames after the one before it.
// A bot plans a whole gesture at once (a press, its moves and the release) and plays it out over the
// frames that follow, as a finger would.
#include <deque>

#include "app/Replay.h"

namespace soak {

class Life;

class Schedule {
public:
    void Add(int delay, const app::ReplayEvent& e) { events_.push_back({delay, e}); }
    bool Empty() const { return events_.empty(); }
    void Clear() { events_.clear(); }

    // One frame of it: the next event's wait counts down by a frame or, once it is due, that event
    // and every one due with it go to `deliver`. An event for which `deliver` returns true ends its
    // frame: the one after it, if it was due too, waits for the next frame.
    template <class Deliver>
    void Frame(Deliver&& deliver) {
        if (events_.empty())
            return;
        if (events_.front().delay > 0) {
            --events_.front().delay;
            return;
        }
        while (!events_.empty() && events_.front().delay == 0) {
            const app::ReplayEvent e = events_.front().event;
            events_.pop_front();
            if (deliver(e) && !events_.empty() && events_.front().delay == 0)
                events_.front().delay = 1;
        }
    }
    // The same, queueing each event due into the life.
    void Frame(Life& life);

private:
    struct Planned {
        int delay = 0;  // frames after the previous event
        app::ReplayEvent event;
    };
    std::deque<Planned> events_;
};

}  // namespace soak
