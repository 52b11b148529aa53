#pragma once
// The debug tools of the options screen: clearing the player's state or money, completing the
// opening, forcing a save, unlocking or resetting every floor, and the build's version number.
#include <string>

#include "engine/time/wall_clock.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendDebugClearPlayerStateButton : public eng::Behaviour {
public:
    enum class WhatState { AllState = 0, Money = 1 };

    WhatState clearState = WhatState::AllState;

    void OnClick();

    static void describe(eng::TypeBuilder<FrontendDebugClearPlayerStateButton>& b);
};

class FrontendDebugCompleteUX : public eng::Behaviour {
public:
    void OnClick();

    static void describe(eng::TypeBuilder<FrontendDebugCompleteUX>& b);
};

class FrontendForcePlayerSaveButton : public eng::Behaviour {
public:
    void OnClick();

    static void describe(eng::TypeBuilder<FrontendForcePlayerSaveButton>& b);
};

// The first flag set chooses the change; the progress is loaded before and saved after.
class FrontendOptionLevelProgression : public eng::Behaviour {
public:
    bool UnlockAllLevels = false;
    bool ResetAllLevels = false;
    bool ThreeStarAllLevels = false;

    void OnClick();

    static void describe(eng::TypeBuilder<FrontendOptionLevelProgression>& b);
};

// Reads the changelist and build time from the text resource "BuildInfo" for the version label.
class FrontendDebugDisplay : public eng::Behaviour {
public:
    static constexpr std::string_view BuildInfoResource = "BuildInfo";

    bool HasReadBuildInfo = false;
    int Changelist = -1;
    eng::DateTime BuildTimestamp{};  // the minimum until read

    // Once only.
    void ReadBuildInfo();
    std::string FullVersionNumber() const;
    bool IsFullVersionNumberReady() const { return HasReadBuildInfo; }

    void on_start() override { ReadBuildInfo(); }

    static void describe(eng::TypeBuilder<FrontendDebugDisplay>& b);
};

}  // namespace qs
