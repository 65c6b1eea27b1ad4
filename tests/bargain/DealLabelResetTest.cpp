/*
 * Runs one bargain from start to stop and into the next on a bare hub world, checking that a label
 * text set in between outlasts the stop and is emptied by the following start.
 */
#include <gtest/gtest.h>

#include "bargain/DealLabelReset.h"
#include "core/HubWorld.h"
#include "platform/Text.h"

namespace {

using testworld::HubWorld;

// label must stay above w, whose callback fills it; initialized after w, it would be null again.
struct LabelWorld {
    engine::Text* label = nullptr;
    HubWorld w{[this](HubWorld& h) {
        label = &h.scene.CreateObject("Deal").AddComponent<engine::Text>("", 38.0f);
        h.scene.CreateObject("BargainWindow").AddComponent<DealLabelReset>().deal = label;
    }};
};

TEST(DealLabelReset, TheDealOfOneBargainIsNotNamedInTheNext) {
    LabelWorld l;
    l.w.Frames(1);
    l.w.hub->BargainStart();
    l.label->text = "Купить";  // the drop on the deal slot names the deal
    l.w.Frames(1);
    EXPECT_EQ(l.label->text, "Купить") << "named for the whole bargain";
    l.w.hub->BargainStop();
    EXPECT_EQ(l.label->text, "Купить") << "the window slides out with it";

    l.w.hub->BargainStart();
    EXPECT_EQ(l.label->text, "") << "the next bargain opens with nothing on the slot";
}

}  // namespace
