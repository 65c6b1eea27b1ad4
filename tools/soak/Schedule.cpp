/*
 * Feeds due events into a life's queue; returning false, none ends its frame.
 */
#include "tools/soak/Schedule.h"

#include "tools/soak/Life.h"

namespace soak {

void Schedule::Frame(Life& life) {
    Frame([&](const app::ReplayEvent& e) {
        life.Queue(e);
        return false;
    });
}

}  // namespace soak
