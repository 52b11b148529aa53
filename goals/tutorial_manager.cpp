#include "goals/tutorial_manager.hpp"

#include "combat/swipe_utility.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

TutorialManager* TutorialManager::InstanceIfExists() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->world().find_first<TutorialManager>(true) : nullptr;
}

bool TutorialManager::IsTutorialLevel(std::string_view sceneName) const {
    for (const std::string& scene : tutorialLevelScenes)
        if (scene == sceneName) return true;
    return false;
}

bool TutorialManager::MatchesSwipeTutorial(SwipeType type) const {
    if (!currentStage) return true;
    const auto& event = currentStage->currentSuccessEvent;
    if (!event || event->kind != SuccessEvent::Kind::Swipe) return false;
    for (SwipeType listed : event->swipes) {
        if (listed == type) return true;
        if (listed == SwipeType::Left && SwipeUtility::IsSwipeLeft(type)) return true;
        if (listed == SwipeType::Right && SwipeUtility::IsSwipeRight(type)) return true;
    }
    return false;
}

bool TutorialManager::MatchesTapTutorial(Facing facing) const {
    if (!currentStage) return true;
    const auto& event = currentStage->currentSuccessEvent;
    if (!event || event->kind != SuccessEvent::Kind::Tap) return false;
    return event->tapFacing == Facing::Unknown || event->tapFacing == facing;
}

void TutorialManager::RecieveBadTutorialSwipe(SwipeType type) {
    if (!currentStage) return;
    const int i = int(type);
    if (i >= 0 && i < int(currentStage->badSwipes.size())) ++currentStage->badSwipes[size_t(i)];
    ++currentStage->badSwipesTotal;
}

void TutorialManager::RecieveBadTutorialTap(Facing facing) {
    if (!currentStage) return;
    const int i = int(facing);
    if (i >= 0 && i < int(currentStage->badTaps.size())) ++currentStage->badTaps[size_t(i)];
    ++currentStage->badTapsTotal;
}

// Stages are run-time state until the tutorial's own assets arrive.
void TutorialManager::describe(eng::TypeBuilder<TutorialManager>& b) {
    b.field("weaponModeTutorialActive", &TutorialManager::weaponModeTutorialActive)
        .field("weaponModeTutorialFired", &TutorialManager::weaponModeTutorialFired);
}

}  // namespace qs
