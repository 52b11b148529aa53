#pragma once
// The shipped floors' star panels as a player meets them: the intro panel, which holds play frozen
// after the intro cinematic until its continue button is clicked, and the outro panel, which holds
// the way off the floor until its own is; and the objectives' score screen. For the floor tests
// of every folder that enter a floor with the panels and mean to play on past them.
#include <string>

#include "engine/testkit/sim.hpp"
#include "engine/world/world.hpp"

namespace level_test {

inline constexpr const char* kIntroStarPanel = "StarPanels(Clone)/IntroPanel";
inline constexpr const char* kOutroStarPanel = "StarPanels(Clone)/OutroPanel";

// Steps until the intro panel shows, lets it stand a frame as a player would see it, then clicks
// "Button_IntroContinue" and steps once, so that play runs again; false when the panel does not
// show within the seconds.
inline bool ContinuePastIntroPanel(eng::Sim& sim, double seconds = 10) {
    eng::World& world = sim.world();
    if (!sim.step_until([&] { return world.find(kIntroStarPanel) != nullptr; }, int(seconds * 64))) return false;
    sim.step();
    eng::Object* button = world.find(std::string(kIntroStarPanel) + "/Button_IntroContinue");
    if (!button) return false;
    world.send_message(button, "OnClick");
    sim.step();
    return world.find(kIntroStarPanel) == nullptr;
}

// Clicks "Button_OutroContinue" when the outro panel is up, for the fighting loops that play a
// floor to its end: true when it was up.
inline bool ContinuePastOutroPanel(eng::World& world) {
    if (!world.find(kOutroStarPanel)) return false;
    eng::Object* button = world.find(std::string(kOutroStarPanel) + "/Button_OutroContinue");
    if (!button) return false;
    world.send_message(button, "OnClick");
    return true;
}

inline constexpr const char* kScoreScreen = "UI Root(Clone)/ScoreScreen/Panel_ScoreScreen";

// Clicks the objectives' score screen's close button when the screen is up: the first click
// skips its count, a later one closes it, which is what ends the floor's objectives. True when it
// was up.
inline bool CloseScoreScreen(eng::World& world) {
    if (!world.find(kScoreScreen)) return false;
    eng::Object* button = world.find(std::string(kScoreScreen) + "/Button_Close");
    if (!button) return false;
    world.send_message(button, "OnClick");
    return true;
}

inline constexpr const char* kIntroObjectivePanel = "UI Root(Clone)/IntroObjectives/Panel_IntroObjectives";

// Steps until the intro objective panel, which freezes play before the intro cinematic, shows;
// clicks its "Button_Close" and steps until it has gone: false when it does not show, or does
// not go, within the seconds.
inline bool CloseIntroObjectivePanel(eng::Sim& sim, double seconds = 10) {
    eng::World& world = sim.world();
    if (!sim.step_until([&] { return world.find(kIntroObjectivePanel) != nullptr; }, int(seconds * 64))) return false;
    eng::Object* button = world.find(std::string(kIntroObjectivePanel) + "/Button_Close");
    if (!button) return false;
    world.send_message(button, "OnClick");
    return sim.step_until([&] { return world.find(kIntroObjectivePanel) == nullptr; }, int(seconds * 64));
}

}  // namespace level_test
