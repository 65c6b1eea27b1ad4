#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/HubWorld.h"
#include "meta/EnergyUI.h"

using testworld::HubWorld;
using Shown = std::vector<bool>;

namespace {

// Notes in a journal each time its icon is shown.
struct IconProbe : engine::Component {
    std::vector<int>* journal;
    int index;
    IconProbe(std::vector<int>* j, int i) : journal(j), index(i) {}
    void OnEnable() override { journal->push_back(index); }
};

TEST(EnergyUI, AddOneShowsTheNewUnitsIconAndAlwaysLogs) {
    struct Case {
        int before;
        int after;
        Shown icons;
        const char* line;
    };
    const Case cases[] = {
        {4, 4, {true, true, true, true}, "energy 4"},  // full: no change, still the line
        {2, 3, {true, true, true, false}, "energy 3"},
        {0, 1, {true, false, false, false}, "energy 1"},
        {-1, 0, {false, false, false, false}, "energy 0"},  // no icon below index 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        HubWorld w([&](HubWorld& h) { h.hub->energy = c.before; });
        w.Frames(1);  // the start-up pass hides what is above the energy
        w.log.Clear();
        w.gauge->AddOneEnergy();
        EXPECT_EQ(w.hub->energy, c.after);
        EXPECT_EQ(w.IconsShown(), c.icons);
        EXPECT_EQ(w.log.Lines(), std::vector<std::string>{c.line});
    }
}

TEST(EnergyUI, RemoveOneGoesDownToMinusOneAndNoFurther) {
    HubWorld w([](HubWorld& h) { h.hub->energy = 1; });
    w.Frames(1);
    w.gauge->RemoveOneEnergy();
    EXPECT_EQ(w.hub->energy, 0);
    EXPECT_EQ(w.IconsShown(), (Shown{false, false, false, false}));
    w.icons[0]->SetActive(true);  // so that a stray hide would show
    w.gauge->RemoveOneEnergy();
    EXPECT_EQ(w.hub->energy, -1);
    EXPECT_TRUE(w.icons[0]->ActiveSelf());
    w.gauge->RemoveOneEnergy();
    EXPECT_EQ(w.hub->energy, -1);
}

TEST(EnergyUI, RefillShowsTheMissingIconsInOrderWithoutALine) {
    for (int start : {0, -1}) {
        SCOPED_TRACE(start);
        std::vector<int> shownOrder;
        HubWorld w([&](HubWorld& h) {
            h.hub->energy = start;
            for (int i = 0; i < 4; ++i)
                h.icons[static_cast<size_t>(i)]->AddComponent<IconProbe>(&shownOrder, i);
        });
        w.Frames(1);
        shownOrder.clear();
        w.log.Clear();
        w.gauge->RefillFullEnrgy();
        EXPECT_EQ(w.hub->energy, 4);
        EXPECT_EQ(shownOrder, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(w.IconsShown(), (Shown{true, true, true, true}));
        EXPECT_TRUE(w.log.Lines().empty());
    }
}

TEST(EnergyUI, StartUpHidesTheIconsAboveTheEnergyAndLeavesTheOthers) {
    HubWorld w([](HubWorld& h) {
        h.hub->energy = 2;
        h.icons[1]->SetActive(false);  // whatever the scene gives the lower icons, they keep it
    });
    w.Frames(1);
    EXPECT_EQ(w.IconsShown(), (Shown{true, false, false, false}));
}

TEST(EnergyUI, StartUpSeesTheEnergyTheSaveRestored) {
    // A restore that starts before the gauge (its place in the start order) decides what shows.
    struct Restore : engine::Component {
        int StartOrder() const override { return StartOrder::SaveRestore; }
        void OnStart() override { GameEvents::instance->energy = 1; }
    };
    HubWorld w([](HubWorld& h) { h.scene.CreateObject("Restore").AddComponent<Restore>(); });
    w.Frames(1);
    EXPECT_EQ(w.IconsShown(), (Shown{true, false, false, false}));
}

}  // namespace
