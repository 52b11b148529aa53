#pragma once
// The first steps of start-up: the boot scene hands over to the terms scene, whose bridge moves
// the game on to the splash screen; and the application's version text.
#include <string>

#include "core/singleton.hpp"
#include "engine/core/ref.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// Leaves the boot scene for the terms scene as soon as it starts.
class DownloadObb : public eng::Behaviour {
public:
    static constexpr std::string_view NextScene = "TermsAndConditions";
    std::string NextLevel;  // designer note only; the next scene is fixed

    void on_start() override;
    static void describe(eng::TypeBuilder<DownloadObb>& b);
};

// Moves the terms scene on: its machine receives "LoadSplashScreen" and does the rest. The
// partner terms service answers nothing in this build, so only the start step fires.
class TermsSDK_BridgeTrigger : public eng::Behaviour {
public:
    eng::Ref<eng::fsm::Fsm> fsm;

    void on_start() override { ContinueIntoApp(); }
    void ContinueIntoApp();
    void OnTermsCriteriaMet(const std::string&) { ContinueIntoApp(); }
    void OnTermsCriteriaNotMet(const std::string&) { ContinueIntoApp(); }
    void OnTermsPendingDialogDisplay(const std::string&) {}

    static void describe(eng::TypeBuilder<TermsSDK_BridgeTrigger>& b);
};

// The application's version: the first line of the text resource "ApplicationInfo", else "1.0".
class ApplicationInfo : public Singleton<ApplicationInfo> {
public:
    static constexpr std::string_view ResourceName = "ApplicationInfo";
    ApplicationInfo();

    std::string AppVersion = "1.0";

    // The first piece of `text` between carriage returns and line feeds that is not empty;
    // `fallback` when there is none.
    static std::string FirstLine(std::string_view text, std::string_view fallback);
};

}  // namespace qs
