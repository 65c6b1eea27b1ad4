/*
 * Hands over to the controller's StopFall, which clears the fall state.
 */
#include "run/ZarboAnima.h"

#include "platform/Log.h"
#include "run/ZarboController.h"

void ZarboAnima::IGotUp() {
    engine::Log::Info("MOVE");
    if (controller)
        controller->StopFall();
}
