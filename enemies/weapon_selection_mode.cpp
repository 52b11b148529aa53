/*
 * Runs one use of the tagging mode from its start to its report. Trigger resets the earlier use,
 * copies the stats, subscribes to picked enemies and asks for slow motion; EnemyPicked then turns
 * each delivered tap into at most one tag. The slow motion's expiry or a named timer leads to
 * WeaponModeExpired, which hands the shots to the smart bomb, raises the totals and clears up. Two
 * lists share the same tag objects: one entry per enemy for counting, one per tag for the order of
 * shots.
 */
#include "enemies/weapon_selection_mode.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/weapon_use_event.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/rv_extensions.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/weapon_mode_input.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/audio_manager.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

struct WeaponSelectionEvents {
    eng::Event<const SmartBombData*> triggered;
    eng::Event<const WeaponSelectionMode::TaggedEnemy&> newEnemyTagged;
    eng::Event<const WeaponSelectionMode::TaggedEnemy&> enemyTagged;
    eng::Event<int, int, int, int, float, WeaponSelectionMode::WeaponModeExpireState> onWeaponModeExpire;
    eng::Event<> expired;
};

WeaponSelectionEvents& WeaponSelectionEventLists() { return eng::engine_local<WeaponSelectionEvents>(); }

// One string serves invoke, is_invoking, cancel_invoke and the method name registered in describe.
// The timer reaches WeaponModeExpired through that name, so these uses must stay the same.
constexpr const char* kWeaponModeExpiredTimer = "WeaponModeExpired";

void SetWeaponModeMusic(bool on) {
    if (AudioManager* audio = ExistingInstance<AudioManager>()) audio->SetWeaponMode(on);
}

}  // namespace

eng::Event<const SmartBombData*>& WeaponSelectionMode::Triggered() { return WeaponSelectionEventLists().triggered; }
eng::Event<const WeaponSelectionMode::TaggedEnemy&>& WeaponSelectionMode::NewEnemyTagged() {
    return WeaponSelectionEventLists().newEnemyTagged;
}
eng::Event<const WeaponSelectionMode::TaggedEnemy&>& WeaponSelectionMode::EnemyTagged() {
    return WeaponSelectionEventLists().enemyTagged;
}
eng::Event<int, int, int, int, float, WeaponSelectionMode::WeaponModeExpireState>&
WeaponSelectionMode::OnWeaponModeExpire() {
    return WeaponSelectionEventLists().onWeaponModeExpire;
}
eng::Event<>& WeaponSelectionMode::Expired() { return WeaponSelectionEventLists().expired; }

// ---------------------------------------------------------------------------------------------
// Tagged enemies

WeaponSelectionMode::TaggedEnemy::TaggedEnemy(EnemyController* enemy, float damage)
    : damagePerTag(damage), m_Enemy(enemy) {}

EnemyController* WeaponSelectionMode::TaggedEnemy::Enemy() const { return m_Enemy.get(); }

// Compares the health at the moment of the tag with the damage of the tags so far. With 100 health
// and 40 per tag, the first two give 40 and 80, and the third gives 120 and sets the flag.
void WeaponSelectionMode::TaggedEnemy::IncreaseTagCount() {
    ++m_TagCount;
    const EnemyController* enemy = m_Enemy.get();
    if (enemy && enemy->GetHealth() <= damagePerTag * float(m_TagCount)) m_PotentialKill = true;
}

WeaponSelectionMode::TaggedEnemy* WeaponSelectionMode::GetTaggedEnemy(const EnemyController* enemy) const {
    // A handle whose enemy is gone also reads as null, so a null argument would otherwise match
    // such an entry.
    if (!enemy) return nullptr;
    for (const TaggedEnemyPtr& tagged : uniqueTaggedEnemies)
        if (tagged->Enemy() == enemy) return tagged.get();
    return nullptr;
}

int WeaponSelectionMode::GetPotentialKillEnemyCount() const {
    int count = 0;
    for (const TaggedEnemyPtr& tagged : uniqueTaggedEnemies) count += tagged->PotentialKill() ? 1 : 0;
    return count;
}

std::vector<SmartBombController::TargetHitData> WeaponSelectionMode::GetSequenceTaggedEnemies() const {
    std::vector<SmartBombController::TargetHitData> shots;
    shots.reserve(sequenceTaggedEnemies.size());
    for (const TaggedEnemyPtr& tagged : sequenceTaggedEnemies) {
        SmartBombController::TargetHitData shot;
        // An enemy gone since its tag keeps its place as an empty shot, which the smart bomb skips.
        if (EnemyController* enemy = tagged->Enemy()) {
            shot.TargetObj = eng::Ref<eng::Object>(&enemy->object());
            shot.Target = eng::Ref<eng::Component>(enemy);
        }
        // The entries of one enemy share a tag object, so each shot carries that enemy's total:
        // tags on A, B, A give hit counts 2, 1, 2.
        shot.HitCount = tagged->TagCount();
        shots.push_back(std::move(shot));
    }
    return shots;
}

// ---------------------------------------------------------------------------------------------
// A use

void WeaponSelectionMode::Trigger(const SmartBombData* levelData, const catalogue::WeaponStats& weaponStats) {
    const eng::Clock& clock = world().engine().clock();
    m_Active = true;
    // Raised before the slow-motion callback captures it, so a callback left from an earlier use
    // finds a different number and does nothing.
    ++useSerial_;
    timeWeaponModeStarted = clock.real_time_since_startup();
    invalidTags = 0;
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (profile) profile->UseEquippedWeapon();
    if (LevelManager* manager = LevelManager::InstanceIfExists()) manager->OnPlayerUsedSmartBomb();

    RequestStartLoopingSound();
    FrontendUtils::PlayAdditionalOneShotSound(startWeaponModeOneShotClip.get());
    // Drops the tags and the subscription of an earlier use before SubscribeToInput below, so that
    // the handler is registered once and one tap cannot place two tags.
    Cleanup();

    currentWeaponStats = weaponStats;
    currentWeaponStats.tagCount = weaponStats.tagCount + (profile ? profile->GetWeaponTargetCountModifier() : 0);
    SubscribeToInput();
    expireState = WeaponModeExpireState::Timeout;

    // A slow-motion clock made after the player woke still serves.
    if (!chronoComponent)
        chronoComponent = eng::Ref<RVChronomaticComponent>(world().find_first<RVChronomaticComponent>());
    // With the default fields the request runs for 0.1 * 5 = 0.5 seconds of slowed time.
    if (RVChronomaticComponent* chrono = chronoComponent.get()) {
        const uint32_t use = useSerial_;
        auto expired = DurationExpired::bind(this, eng::DelegateKey(uint64_t(use)), [this, use] {
            if (use == useSerial_) WeaponModeExpired();
        });
        // The window is counted on the slowed clock: Duration real seconds at this scale.
        slomoRequest = chrono->ScheduleSloMoDuration(SlomoMultiplier, SlomoMultiplier * Duration, std::move(expired));
    }
    Triggered().raise(levelData);

    // With nobody on screen the use still starts, then ends after a short wait: 1 * 0.1 = 0.1 with
    // the defaults. The pending timer also keeps EnemyPicked from changing the reason set here.
    if (RVExtensions::GetOnScreenEnemyCount() == 0) {
        expireState = WeaponModeExpireState::RanOutOfEnemies;
        invoke(kWeaponModeExpiredTimer, NoEnemyResumeDelay * SlomoMultiplier);
    }
    SetWeaponModeMusic(true);
}

// Walks the candidates until one takes a tag. Those gone are passed over in silence; a doomed one
// costs a refused tap and the failure sound, and the search goes on. A doomed A followed by a
// healthy B therefore gives one refusal and one tag on B.
void WeaponSelectionMode::EnemyPicked(const std::vector<eng::Ref<EnemyController>>& enemies) {
    for (const eng::Ref<EnemyController>& ref : enemies) {
        // Tested inside the loop, so an empty list counts no refusal; the break keeps a tap beyond
        // the budget to a single one.
        if (currentTagCount >= currentWeaponStats.tagCount) {
            ++invalidTags;
            break;
        }
        EnemyController* enemy = ref.get();
        if (!enemy) continue;  // gone between the touch and its release
        TaggedEnemyPtr tagged;
        for (const TaggedEnemyPtr& known : uniqueTaggedEnemies)
            if (known->Enemy() == enemy) tagged = known;
        if (tagged && tagged->PotentialKill()) {
            PlayTagSound(failedTagClip);
            ++invalidTags;
            continue;
        }
        if (!tagged) {
            tagged = std::make_shared<TaggedEnemy>(enemy, float(currentWeaponStats.firePower));
            uniqueTaggedEnemies.push_back(tagged);
            // Goes out before the tag is counted, so its handlers read a tag count of 0, while
            // EnemyTagged below shows the raised count.
            NewEnemyTagged().raise(*tagged);
        }
        sequenceTaggedEnemies.push_back(tagged);
        tagged->IncreaseTagCount();
        EnemyTagged().raise(*tagged);
        // The counter is raised after the sound, so 0 here means the first tag of the use; that
        // one gets the initial clip even when it is lethal.
        if (currentTagCount == 0)
            PlayTagSound(initialTagClip);
        else
            PlayTagSound(tagged->PotentialKill() ? lethalTagClip : subsequentTagClip);
        ++currentTagCount;
        break;
    }

    // Once the ending is under way, later taps still tag but do not put the end off.
    if (is_invoking(kWeaponModeExpiredTimer)) return;
    // Spent tags win over doomed enemies when both hold. With 3 tags allowed and 2 enemies on
    // screen, a third tag that dooms the second enemy ends the use as RanOutOfTags.
    if (currentTagCount >= currentWeaponStats.tagCount)
        expireState = WeaponModeExpireState::RanOutOfTags;
    else if (GetPotentialKillEnemyCount() >= RVExtensions::GetOnScreenEnemyCount())
        expireState = WeaponModeExpireState::RanOutOfEnemies;
    else
        return;
    invoke(kWeaponModeExpiredTimer, DelayBeforeCinematic * SlomoMultiplier);
}

// Both the slow motion's callback and the named timer lead here. The first to arrive does the work
// and clears m_Active, and the guard turns the other away.
void WeaponSelectionMode::WeaponModeExpired() {
    if (!m_Active) return;
    if (weaponModeLoopSource) {
        RequestStopLoopingSound();
        FrontendUtils::PlayAdditionalOneShotSound(stopWeaponModeOneShotClip.get());
    } else {
        // Ended before the loop began: a start still pending would play it with nothing to stop it.
        startWeaponModeLoopStarted = -1;
    }
    if (!sbController) sbController = eng::Ref<SmartBombController>(object().get<SmartBombController>());

    // The timer carries no use number, unlike the slow-motion callback, so one left pending could
    // end the next use early.
    cancel_invoke(kWeaponModeExpiredTimer);
    SetWeaponModeMusic(false);
    if (RVChronomaticComponent* chrono = chronoComponent.get(); chrono && slomoRequest)
        chrono->CancelSloMoRequest(slomoRequest);

    CountTaggedTypes();
    if (AnalyticsSubmitter::StartTutorialActive()) {
        SubmitTutorialAnalytics();
        AnalyticsSubmitter::CheckTutorialComplete();
    }

    // Without a smart bomb the shots have nowhere to go; the use still reports and ends in full.
    if (SmartBombController* smartBomb = sbController.get()) {
        // The shots are built into a vector of their own, so the later Cleanup does not empty
        // them. With no tags the lists are empty already, and clearing early leaves the reported
        // totals unchanged.
        if (!sequenceTaggedEnemies.empty())
            smartBomb->RequestSmartBomb(GetSequenceTaggedEnemies());
        else
            Cleanup();
    }

    const float taken = world().engine().clock().real_time_since_startup() - timeWeaponModeStarted;
    OnWeaponModeExpire().raise(int(uniqueTaggedEnemies.size()), currentTagCount, GetPotentialKillEnemyCount(),
                               invalidTags, taken, expireState);
    // Follows the report, whose totals come from the lists, and precedes Expired, whose handlers
    // find them empty. m_Active is cleared after both events.
    Cleanup();
    Expired().raise();
    m_Active = false;
}

void WeaponSelectionMode::CountTaggedTypes() {
    taggedEnemyTypes = {};
    for (const TaggedEnemyPtr& tagged : uniqueTaggedEnemies) {
        const EnemyController* enemy = tagged->Enemy();
        const EnemyParameters* params = enemy ? enemy->EnemyParameters.get() : nullptr;
        if (!params) continue;
        const int type = int(params->AnalyticsEnemyType);
        // The type indexes an array of kAnalyticsTypes entries, so 0 to 4 are counted and other
        // values are skipped.
        if (type < 0 || type >= kAnalyticsTypes) continue;
        ++taggedEnemyTypes[size_t(type)].numTagged;
        if (tagged->PotentialKill()) ++taggedEnemyTypes[size_t(type)].numDead;
    }
}

void WeaponSelectionMode::SubmitTutorialAnalytics() const {
    using Type = AnalyticsAttributes::EnemyTypeHit::EnemyType;
    auto hit = [&](Type t) { return WeaponUseAnalyticsEvent::Hit(t, taggedEnemyTypes[size_t(t)].numTagged); };
    auto killed = [&](Type t) { return WeaponUseAnalyticsEvent::Killed(t, taggedEnemyTypes[size_t(t)].numDead); };
    AnalyticsSubmitter::Submit(
        WeaponUseAnalyticsEvent(AnalyticsAttributes::SessionID::CurrentID(),
                                AnalyticsAttributes::InventoryItem(AnalyticsSubmitter::EquippedGunSwrveID()),
                                hit(Type::BrokenWheel), killed(Type::BrokenWheel), hit(Type::ToxicYouth),
                                killed(Type::ToxicYouth), hit(Type::Ghoul), killed(Type::Ghoul), hit(Type::KnifeHigh),
                                killed(Type::KnifeHigh), hit(Type::KnifeLow), killed(Type::KnifeLow)));
}

// Serves at both ends of a use. It drops the slow-motion handle without cancelling the request, so
// WeaponModeExpired cancels first. The refused taps, expire state, stats and type counts are left
// as they are.
void WeaponSelectionMode::Cleanup() {
    UnsubscribeFromInput();
    uniqueTaggedEnemies.clear();
    sequenceTaggedEnemies.clear();
    slomoRequest.reset();
    currentTagCount = 0;
}

// ---------------------------------------------------------------------------------------------
// Sounds

void WeaponSelectionMode::RequestStartLoopingSound() { startWeaponModeLoopStarted = world().engine().clock().time(); }

void WeaponSelectionMode::RequestStopLoopingSound() { stopWeaponModeLoopStarted = world().engine().clock().time(); }

void WeaponSelectionMode::PlayTagSound(const eng::AssetRef<eng::AudioClip>& clip) const {
    FrontendUtils::PlayAdditionalOneShotSound(clip.get());
}

// Polls the two marks, with -1 for nothing pending. The comparison is strict, so even a delay of 0
// waits for an update whose game time is later than the request; clearing the mark makes each
// request act once.
void WeaponSelectionMode::on_update() {
    const float now = world().engine().clock().time();
    if (startWeaponModeLoopStarted != -1 && now - startWeaponModeLoopStarted > startWeaponModeLoopDelay) {
        weaponModeLoopSource =
            eng::Ref<eng::AudioSource>(FrontendUtils::PlayLoopingSound(startWeaponModeLoopingClip.get()));
        startWeaponModeLoopStarted = -1;
    }
    if (stopWeaponModeLoopStarted != -1 && now - stopWeaponModeLoopStarted > stopWeaponModeLoopDelay) {
        if (eng::AudioSource* loop = weaponModeLoopSource.get()) FrontendUtils::StopLoopingSound(loop);
        weaponModeLoopSource = {};
        stopWeaponModeLoopStarted = -1;
    }
}

// ---------------------------------------------------------------------------------------------
// Life cycle

eng::Delegate<void(const std::vector<eng::Ref<EnemyController>>&)> WeaponSelectionMode::EnemyPickedHandler() {
    // Built anew for each call from the same object and method, which is how the one passed to
    // remove matches the one that was added.
    return eng::Delegate<void(const std::vector<eng::Ref<EnemyController>>&)>::bind(this,
                                                                                    &WeaponSelectionMode::EnemyPicked);
}

void WeaponSelectionMode::SubscribeToInput() {
    if (WeaponModeInput* in = input.get()) in->RegisterEnemyPicked(EnemyPickedHandler());
}

void WeaponSelectionMode::UnsubscribeFromInput() {
    if (WeaponModeInput* in = input.get()) in->UnregisterEnemyPicked(EnemyPickedHandler());
}

// Trigger and WeaponModeExpired look again for the slow motion and the smart bomb when these are
// missing; the input is sought here alone.
void WeaponSelectionMode::on_create() {
    input = eng::Ref<WeaponModeInput>(object().get<WeaponModeInput>());
    sbController = eng::Ref<SmartBombController>(object().get<SmartBombController>());
    chronoComponent = eng::Ref<RVChronomaticComponent>(world().find_first<RVChronomaticComponent>());
}

// Undoes what would outlast the component. A use cut short here sends no shots and raises neither
// OnWeaponModeExpire nor Expired.
void WeaponSelectionMode::on_destroy() {
    UnsubscribeFromInput();
    // The loop's source lives on the listener's object, which outlives the mode: a mode gone
    // after its end but before the delayed stop would leave the loop playing for good.
    if (eng::AudioSource* loop = weaponModeLoopSource.get()) FrontendUtils::StopLoopingSound(loop);
    weaponModeLoopSource = {};
    if (!m_Active) return;
    // Gone mid-use (a quit from the pause menu, say): the slow motion and the lowered music would
    // otherwise outlive the mode.
    if (RVChronomaticComponent* chrono = chronoComponent.get(); chrono && slomoRequest)
        chrono->CancelSloMoRequest(slomoRequest);
    SetWeaponModeMusic(false);
    m_Active = false;
}

void WeaponSelectionMode::describe(eng::TypeBuilder<WeaponSelectionMode>& b) {
    b.field("SlomoMultiplier", &WeaponSelectionMode::SlomoMultiplier)
        .field("Duration", &WeaponSelectionMode::Duration)
        .field("DelayBeforeCinematic", &WeaponSelectionMode::DelayBeforeCinematic)
        .field("NoEnemyResumeDelay", &WeaponSelectionMode::NoEnemyResumeDelay)
        .field("startWeaponModeOneShotClip", &WeaponSelectionMode::startWeaponModeOneShotClip)
        .field("startWeaponModeLoopingClip", &WeaponSelectionMode::startWeaponModeLoopingClip)
        .field("startWeaponModeLoopDelay", &WeaponSelectionMode::startWeaponModeLoopDelay)
        .field("stopWeaponModeOneShotClip", &WeaponSelectionMode::stopWeaponModeOneShotClip)
        .field("stopWeaponModeLoopDelay", &WeaponSelectionMode::stopWeaponModeLoopDelay)
        .field("initialTagClip", &WeaponSelectionMode::initialTagClip)
        .field("subsequentTagClip", &WeaponSelectionMode::subsequentTagClip)
        .field("lethalTagClip", &WeaponSelectionMode::lethalTagClip)
        .field("failedTagClip", &WeaponSelectionMode::failedTagClip)
        .property("Active", &WeaponSelectionMode::Active, &WeaponSelectionMode::SetActive)
        .method(kWeaponModeExpiredTimer, &WeaponSelectionMode::WeaponModeExpired);
}

}  // namespace qs
