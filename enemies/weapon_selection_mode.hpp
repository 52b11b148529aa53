#pragma once
// The gun's tagging mode on the player's object: from the trigger until it expires the game runs
// in slow motion with the music lowered, and each tap on an enemy places one tag (one shot) until
// the tags run out, every enemy on screen is doomed or time is up. The ordered shots then go to
// the player's smart bomb.
#include <array>
#include <memory>
#include <vector>

#include "catalogue/records.hpp"
#include "core/rv_chronomatic.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class EnemyController;
class SmartBombData;
class WeaponModeInput;

class WeaponSelectionMode : public eng::Behaviour {
public:
    enum class WeaponModeExpireState : int { Timeout = 0, RanOutOfEnemies = 1, RanOutOfTags = 2 };

    // One enemy tagged in a use. The enemy is held by handle: one gone since reads as none.
    class TaggedEnemy {
    public:
        TaggedEnemy(EnemyController* enemy, float damagePerTag);

        // One more tag; the enemy becomes a potential kill, for good, once its health is within
        // the damage of its tags.
        void IncreaseTagCount();

        EnemyController* Enemy() const;
        const eng::Ref<EnemyController>& EnemyRef() const { return m_Enemy; }
        bool PotentialKill() const { return m_PotentialKill; }
        int TagCount() const { return m_TagCount; }
        float damagePerTag = 0;

    private:
        eng::Ref<EnemyController> m_Enemy;
        bool m_PotentialKill = false;
        int m_TagCount = 0;
    };
    using TaggedEnemyPtr = std::shared_ptr<TaggedEnemy>;

    // Tagged and doomed enemies of one analytics type in the use that ended last.
    struct TaggedEnemyTypes {
        int numTagged = 0;
        int numDead = 0;
    };
    static constexpr int kAnalyticsTypes = 5;

    // Class-wide events, one list each per engine. Triggered is cleared, with the smart bomb's
    // events, when a smart-bomb controller is destroyed.
    // When a use starts, with the gun's smart-bomb data.
    static eng::Event<const SmartBombData*>& Triggered();
    // When an enemy is tagged for the first time in a use.
    static eng::Event<const TaggedEnemy&>& NewEnemyTagged();
    // After every tag, the first included.
    static eng::Event<const TaggedEnemy&>& EnemyTagged();
    // When a use ends, before it is cleared: targets, shots, kills, refused taps, real seconds
    // taken and how it ended.
    static eng::Event<int, int, int, int, float, WeaponModeExpireState>& OnWeaponModeExpire();
    // When a use ends, after it is cleared.
    static eng::Event<>& Expired();

    // ---- designer fields
    float SlomoMultiplier = 0.1f;
    float Duration = 5;  // real seconds of slow motion before the use times out
    float DelayBeforeCinematic = 0.2f;
    float NoEnemyResumeDelay = 1;
    eng::AssetRef<eng::AudioClip> startWeaponModeOneShotClip;
    eng::AssetRef<eng::AudioClip> startWeaponModeLoopingClip;
    float startWeaponModeLoopDelay = 0;
    eng::AssetRef<eng::AudioClip> stopWeaponModeOneShotClip;
    float stopWeaponModeLoopDelay = 0;
    eng::AssetRef<eng::AudioClip> initialTagClip;
    eng::AssetRef<eng::AudioClip> subsequentTagClip;
    eng::AssetRef<eng::AudioClip> lethalTagClip;
    eng::AssetRef<eng::AudioClip> failedTagClip;

    // Starts a use with the equipped gun's smart-bomb data and stats; the stats are copied.
    void Trigger(const SmartBombData* levelData, const catalogue::WeaponStats& weaponStats);
    // Ends the use; the slow motion's expiry and the named timer of the same name call it.
    void WeaponModeExpired();
    // One tap's candidates: at most one tag, on the first candidate not yet doomed.
    void EnemyPicked(const std::vector<eng::Ref<EnemyController>>& enemies);

    int TagCountLeft() const { return currentWeaponStats.tagCount - currentTagCount; }
    bool Active() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    void RequestStartLoopingSound();
    void RequestStopLoopingSound();

    // One shot per tag, in tagging order, with the enemy's tag count now.
    std::vector<SmartBombController::TargetHitData> GetSequenceTaggedEnemies() const;
    TaggedEnemy* GetTaggedEnemy(const EnemyController* enemy) const;
    int GetPotentialKillEnemyCount() const;
    void Cleanup();

    // ---- read-outs
    const catalogue::WeaponStats& CurrentWeaponStats() const { return currentWeaponStats; }
    int CurrentTagCount() const { return currentTagCount; }
    int InvalidTags() const { return invalidTags; }
    WeaponModeExpireState ExpireState() const { return expireState; }
    const std::vector<TaggedEnemyPtr>& UniqueTaggedEnemies() const { return uniqueTaggedEnemies; }
    const std::vector<TaggedEnemyPtr>& SequenceTaggedEnemies() const { return sequenceTaggedEnemies; }
    const std::array<TaggedEnemyTypes, kAnalyticsTypes>& TaggedTypes() const { return taggedEnemyTypes; }
    eng::AudioSource* WeaponModeLoopSource() const { return weaponModeLoopSource.get(); }

    void on_create() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<WeaponSelectionMode>& b);

private:
    void SubscribeToInput();
    void UnsubscribeFromInput();
    eng::Delegate<void(const std::vector<eng::Ref<EnemyController>>&)> EnemyPickedHandler();
    void PlayTagSound(const eng::AssetRef<eng::AudioClip>& clip) const;
    void CountTaggedTypes();
    void SubmitTutorialAnalytics() const;

    eng::Ref<eng::AudioSource> weaponModeLoopSource;
    float startWeaponModeLoopStarted = -1;  // game time; -1 while nothing is pending
    float stopWeaponModeLoopStarted = -1;
    eng::Ref<WeaponModeInput> input;
    eng::Ref<SmartBombController> sbController;
    eng::Ref<RVChronomaticComponent> chronoComponent;
    std::vector<TaggedEnemyPtr> uniqueTaggedEnemies;
    std::vector<TaggedEnemyPtr> sequenceTaggedEnemies;
    catalogue::WeaponStats currentWeaponStats{};
    int currentTagCount = 0;
    RVTimeDilationRequestPtr slomoRequest;
    float timeWeaponModeStarted = 0;  // real time since start-up
    WeaponModeExpireState expireState = WeaponModeExpireState::Timeout;
    int invalidTags = 0;
    std::array<TaggedEnemyTypes, kAnalyticsTypes> taggedEnemyTypes{};
    bool m_Active = false;
    // Counts uses, so that the slow-motion expiry of an earlier use cannot end a later one.
    uint32_t useSerial_ = 0;
};

}  // namespace qs
