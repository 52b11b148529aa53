#pragma once
// The lesson that runs alongside the first use of the gun's tagging mode: it marks the enemy
// nearest the player with an effect and a text, takes the mark away once that enemy is tagged
// enough to die, counts the gestures the player makes meanwhile, and reports the use to analytics
// when the mode ends. It lives on an instance of the tutorial manager's weapon-mode template for
// one use of the mode.
#include <vector>

#include "combat/facing.hpp"
#include "combat/swipe_type.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class SmartBombTutorial : public eng::Behaviour {
public:
    eng::Ref<WeaponSelectionMode> weaponMode;
    eng::Ref<eng::Object> player;
    // Every enemy when the lesson woke; the two lists below run alongside, none where no mark.
    std::vector<eng::Ref<eng::Object>> allEnemies;
    std::vector<eng::Ref<eng::Object>> fxObjects;
    std::vector<eng::Ref<eng::Object>> fxTexts;
    eng::TemplateRef effectsPrefab;
    eng::TemplateRef textPrefab;
    eng::AssetRef<eng::AudioClip> TutorialAudio;
    int NumSwipes = 0;
    int NumTaps = 0;
    eng::Ref<eng::Object> closestEnemy;

    // Follows the player's tagging mode; without a player or a mode the lesson removes itself.
    void Init();
    // The enemy whose x is nearest the player's, projectiles and the dead aside; the first of
    // equals.
    eng::Object* FindClosestEnemy() const;
    // Takes the mark off once the marked enemy is a potential kill.
    void MarkEnemy(const WeaponSelectionMode::TaggedEnemy& tagged);
    // Every mark and text, then the lesson's own object.
    void Cleanup();
    void TutorialSwipe(SwipeType direction);
    void TutorialTap(Facing direction);
    void SendAnalyticsEvent(int targetCount, int shotCount, int killCount, int invalidTags, float timeTaken,
                            WeaponSelectionMode::WeaponModeExpireState expireState);

    void on_create() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<SmartBombTutorial>& b);

private:
    // Whether allEnemies[i] is the marked enemy and may carry a mark.
    bool IsMarkable(size_t i) const;
    bool subscribedToMode_ = false;
};

}  // namespace qs
