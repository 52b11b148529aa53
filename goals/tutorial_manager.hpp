#pragma once
// The in-level tutorial: the authored stage list, the stages offered events on the loaded floor,
// the one stage running, the prompts it asks the HUD for, and the save text "TutorialState". It
// follows the gameplay event bus and ticks the active stage every frame; while a stage is active
// the player's input lets only the gesture it waits for through.
#include <string>
#include <string_view>
#include <vector>

#include "combat/facing.hpp"
#include "combat/swipe_type.hpp"
#include "core/gameplay_event.hpp"
#include "core/singleton.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class TutorialStage;

class TutorialManager : public SingletonBehaviour<TutorialManager> {
public:
    // Authored, in order: a stage's position here is its saved index.
    std::vector<eng::AssetRef<TutorialStage>> tutorialStages;
    // The stage now running, or none.
    TutorialStage* activeTutorialStage = nullptr;
    // The stages offered events on the current scene, rebuilt when a scene finishes loading.
    std::vector<TutorialStage*> tutorialForThisLevel;
    // Saved as "TutorialProgress"; nothing changes it.
    int tutorialStage = 0;
    bool tutorialEffectFired = false;
    bool weaponButtonTutorialFired = false;
    // The weapon-mode tutorial has been started once.
    bool weaponModeTutorialFired = false;
    eng::TemplateRef weaponModeTutorial;

    // The prompts the active stage asks the HUD to show or hide; subscribers add and remove
    // themselves. Swipe carries the HUD's arrow index, Tap the tap hint's (0 right, 1 left).
    using OnTutorialSwipeDel = eng::Event<int>;
    using OnTutorialTapDel = eng::Event<int>;
    using OnTutorialFinishDel = eng::Event<>;
    using OnTutorialHideDel = eng::Event<>;
    using OnTutorialGunDel = eng::Event<>;
    using OnTutorialPickupDel = eng::Event<>;
    OnTutorialSwipeDel OnTutorialSwipe;
    OnTutorialTapDel OnTutorialTap;
    OnTutorialFinishDel OnTutorialFinish;
    OnTutorialHideDel OnTutorialHide;
    OnTutorialFinishDel OnTutorialBarricade;
    OnTutorialGunDel OnTutorialGun;
    OnTutorialPickupDel OnTutorialPickup;

    // Set together by the smart-bomb tutorial while it runs; the player's input then raises the
    // accepted gestures here.
    bool weaponModeTutorialActive = false;
    eng::Event<SwipeType> OnWeaponTutorialSwipe;
    eng::Event<Facing> OnWeaponTutorialTap;

    int waveNumber = 0;
    eng::Ref<eng::fsm::Fsm> fsm;
    std::string tutorialSaveDataKey = "TutorialState";
    // Switched on when the manager wakes; while off, gameplay events are ignored.
    bool IsTutorialMode = false;

    // The live manager, or null; never creates one (callers then treat the tutorial as inactive).
    static TutorialManager* InstanceIfExists();

    bool IsTutorialActiveNow() const { return activeTutorialStage != nullptr; }
    bool IsWeaponTutorialActiveNow() const;
    void RecieveEvent(GameplayEventPtr e);
    // True when no stage is active; otherwise whether the stage waits for this gesture.
    bool MatchesSwipeTutorial(SwipeType type) const;
    bool MatchesTapTutorial(Facing facing) const;
    // Counts one wrong gesture in the active stage; nothing without one.
    void RecieveBadTutorialSwipe(SwipeType type);
    void RecieveBadTutorialTap(Facing facing);
    void CancelTutorial();
    // Pauses or resumes the active stage; nothing without one.
    void PauseTutorial(bool pausing);
    // Every listed stage back to Inactive; not saved.
    void nextTutorial();
    void UpdateWaveNumber(int number) { waveNumber = number; }
    int WaveNumber() const { return waveNumber; }
    void TriggerWeaponModeTutorial();
    // Some listed stage still to do is bound to exactly this scene name.
    bool IsTutorialLevel(std::string_view sceneName) const;
    // Every stage reset and the three flags off, then saved.
    void Clear();
    void Save();
    void Load();

    // Sends "OnTutorialStarted" or "OnTutorialFinished" to the machine on this object, if any.
    void SendFsmEvent(std::string_view event);
    // A scene finished loading: the running stage is stopped and the scene's stages listed.
    void OnSceneLoaded(const std::string& scene);

    void on_create() override;
    void on_update() override;
    void on_pause(bool paused) override;
    void on_quit() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<TutorialManager>& b);

private:
    void ResetStages();
    bool listening_ = false;
    int sceneLoadedId_ = 0;
};

}  // namespace qs
