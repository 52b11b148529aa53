/*
 * Runs one challenge to completion by counting SuccessesLeft down to 0 or, for a Survive
 * challenge, by letting its time run out. Start prepares the counters, Tick adds up unpaused time,
 * and RecieveEvent puts an event through the negations, then the accepted types and their filters,
 * and finally AllowedEvent, which counts it. Completion, progress and misses are announced to
 * listeners by the Register methods. IsValid links events together: an evade or an attack counts
 * only while it is set.
 */
#include "goals/challenge.hpp"

#include <algorithm>
#include <any>
#include <string_view>

#include "catalogue/int_conversions.hpp"
#include "catalogue/texts.hpp"
#include "combat/attack_parameters.hpp"
#include "combat/character_body.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combo.hpp"
#include "core/localization.hpp"
#include "core/localization_actions.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/projectile_bridge.hpp"
#include "engine/world/engine.hpp"
#include "levels/barricade_bridge.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/save_text.hpp"

namespace qs {

namespace {

using ChallengeEventType = GameplayEvent::Type;

// The types whose extra data the tag and target tests read as a contact. Counter is not among
// them, so those tests let it pass, although AttackSuccess later needs a contact for it.
bool ChallengeCarriesContact(ChallengeEventType t) {
    return t == ChallengeEventType::Attack || t == ChallengeEventType::Kill || t == ChallengeEventType::Evade;
}

const CombatContact* ChallengeContactOf(const GameplayEvent& event) {
    // The pointer form of any_cast gives null for another type instead of throwing. The event
    // keeps ownership, so the result must not be kept beyond it.
    const auto* contact = std::any_cast<CombatContactPtr>(&event.additionalInfo);
    return contact ? contact->get() : nullptr;
}

// The text a gang's enemies carry in the name of their parameters asset; empty for a target
// that is not a gang.
std::string_view ChallengeGangText(TargetType target) {
    // TargetPasses looks for these texts with a case-sensitive find, so their spelling must match
    // the asset names.
    switch (target) {
        case TargetType::SingleGangBrokenWheel: return "BrokenWheel";
        case TargetType::SingleGangToxicYouth: return "Toxic";
        case TargetType::SingleGangGhouls: return "Ghoul";
        case TargetType::SingleGangCrazyBarrel: return "Barrel";
        case TargetType::SingleGangAlbino: return "Albino";
        case TargetType::SingleGangBaller: return "Baller";
        case TargetType::SingleGangFatBoss: return "FatBoss";
        case TargetType::SingleGangSamurai: return "Samurai";
        case TargetType::SingleGangVoodoo: return "Voodoo";
        case TargetType::SingleGangCrazyBlade: return "Blade";
        default: return {};
    }
}

bool ChallengeNameHoldsBarrel(const std::string& name) {
    static constexpr std::string_view kBarrel = "barrel";
    // Adding on the left keeps the unsigned sizes from wrapping for names shorter than the word. A
    // name such as OilBarrel2 matches at i = 3.
    for (size_t i = 0; i + kBarrel.size() <= name.size(); ++i)
        if (catalogue::EqualsIgnoreCaseAscii(std::string_view(name).substr(i, kBarrel.size()), kBarrel)) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// State

std::string Challenge::Description() const {
    return FormatLocalised(Localization::Localize(DescriptionLocalisationKey),
                           {SaveText::Int(SuccessesRequired), SaveText::Number(TimeLimit)});
}

// Does not raise OnComplete, so restoring a save announces nothing. A Survive challenge is
// finished by time, so its count does not complete it.
void Challenge::SetSuccessesLeft(int n) {
    SuccessesLeft = n;
    if (n <= 0 && type != ChallengeType::Survive) Completed = true;
}

void Challenge::SetValidated(bool valid) {
    // Once validity has been taken away, NeedsValidate stays on, and from then each attack success
    // uses up one validation.
    IsValid = valid;
    if (!valid) NeedsValidate = true;
}

// Compares instead of subtracting, which could overflow: orders 2 and 5 give -1, equal ones 0.
int Challenge::CompareTo(const Challenge& other) const { return Order < other.Order ? -1 : Order > other.Order; }

float Challenge::Now() const { return eng::Engine::current().clock().time(); }

void Challenge::ResetProgress() {
    TimeTaken = 0;
    SuccessesLeft = SuccessesRequired;
}

void Challenge::Reset() {
    if (!Completed) ResetProgress();
}

void Challenge::HardReset() {
    Completed = false;
    ResetProgress();
}

void Challenge::RegisterComplete() {
    // Set before the listeners run, so an event they send back in is answered with Complete and
    // not counted again.
    Completed = true;
    OnComplete.raise(Self());
}

void Challenge::RegisterPartialComplete() { OnPartialComplete.raise(Self()); }

void Challenge::RegisterMiss() {
    if (!NoResetOnNegate && !Completed) ResetProgress();
    OnMiss.raise(Self());
}

// ---------------------------------------------------------------------------------------------
// Time

void Challenge::Unpause() {
    Paused = false;
    // Moves the time base up to now so that the pause is not counted: with lastTick 10 and a
    // resume at 25, the next tick would otherwise add 15 seconds.
    if (!Failed && !Completed) lastTick = Now();
}

void Challenge::Tick() {
    // The floor timer's pause wins over whatever paused or unpaused the challenge meanwhile.
    const LevelManager* level = LevelManager::Instance();
    const bool timerPaused = level && level->PauseTimeinLevel();
    if (timerPaused && !Paused)
        Pause();
    else if (!timerPaused && Paused)
        Unpause();
    if (Paused || Completed) return;

    const float now = Now();
    TimeTaken += now - lastTick;
    lastTick = now;
    if (type == ChallengeType::Survive) {
        if (TimeTaken >= TimeLimit) {
            RegisterComplete();
        } else {
            // A step is announced when the game clock enters a new whole second: going from 12.9
            // to 13.1 raises one. A long frame that skips several seconds also raises just one.
            const int second = catalogue::FloorToInt(now);
            if (second > lastSecond) RegisterPartialComplete();
            lastSecond = second;
        }
    } else if (TimeLimit != 0 && !Failed && TimeTaken >= TimeLimit) {
        // Without a reset the time stays over the limit, so the miss comes again every tick.
        RegisterMiss();
    }
}

void Challenge::Start() {
    if (Completed || type == ChallengeType::Frontend) return;
    const float now = Now();
    lastTick = now;
    lastSecond = catalogue::FloorToInt(now);
    // Restored progress survives one start only; the flag is cleared, so the next start begins
    // again from the full requirement.
    if (Loaded) {
        Loaded = false;
        if (ResetAtLevelEnd) ResetProgress();
    } else {
        ResetProgress();
    }
    if (OnChallengeModeSetup) OnChallengeModeSetup();
}

void Challenge::Stop() {
    if (OnChallengeModeExit) OnChallengeModeExit();
}

// ---------------------------------------------------------------------------------------------
// Events

CompleteStatus Challenge::RecieveEvent(const GameplayEvent& event) {
    if (Completed) return CompleteStatus::Complete;
    if (Failed) return CompleteStatus::Fail;

    // Negations come first, so an event that matches both lists is normally a miss and not a
    // success.
    for (ChallengeEventType t : NegateTypes) {
        if (t != event.type) continue;
        // With tags listed, an event with a contact negates only if its attack has one of them;
        // types without a contact pass the tag test and negate regardless.
        if (!NegateAttackTags.empty() && !AttackTagsPass(t, event, NegateAttackTags)) continue;
        // These two only change IsValid and are no miss, so the search goes on and the event may
        // still be accepted below.
        if (t == ChallengeEventType::EvadeStarted || t == ChallengeEventType::EvadeCancelled) {
            AllowedEvent(event);
            continue;
        }
        // Further evades do not count until an evade start or SetValidated makes the challenge
        // valid again.
        if (t == ChallengeEventType::Evade || t == ChallengeEventType::SkillEvade) IsValid = false;
        RegisterMiss();
        return CompleteStatus::Miss;
    }

    const auto accepted = std::find(AcceptTypes.begin(), AcceptTypes.end(), event.type);
    if (accepted == AcceptTypes.end()) return CompleteStatus::Irrelevant;
    const ChallengeEventType t = *accepted;
    // The order matters: TargetPasses may register a miss and change the remembered victim, so the
    // tag test before it keeps attacks with other tags from doing that.
    const bool counts = (AllowedAttackTags.empty() || AttackTagsPass(t, event, AllowedAttackTags)) &&
                        TargetPasses(t, event) && PurchasePasses(t, event) && ComboPasses(t, event) &&
                        WeaponLevelPasses(t);
    return counts ? AllowedEvent(event) : CompleteStatus::Irrelevant;
}

CompleteStatus Challenge::AllowedEvent(const GameplayEvent& event) {
    if (Completed) return CompleteStatus::Complete;
    switch (event.type) {
        case ChallengeEventType::Attack:
        case ChallengeEventType::Kill:
        case ChallengeEventType::Counter: return AttackSuccess(ChallengeContactOf(event));
        case ChallengeEventType::Evade:
        case ChallengeEventType::SkillEvade: return IsValid ? Success() : CompleteStatus::Irrelevant;
        case ChallengeEventType::GunAttack:
        case ChallengeEventType::KrovanRank:
        case ChallengeEventType::Purchase: return Success();
        case ChallengeEventType::Combo: {
            const auto* combo = std::any_cast<std::shared_ptr<Combo>>(&event.additionalInfo);
            return combo && *combo ? Success() : CompleteStatus::Irrelevant;
        }
        case ChallengeEventType::EvadeStarted:
        case ChallengeEventType::SkillEvadeStarted: IsValid = true; return CompleteStatus::Setup;
        case ChallengeEventType::EvadeCancelled: {
            const auto* attack = std::any_cast<CombatAttackPtr>(&event.additionalInfo);
            if (attack && *attack) IsValid = false;
            return CompleteStatus::Setup;
        }
        case ChallengeEventType::HitInterrupt:
        case ChallengeEventType::ComboReset: RegisterMiss(); return CompleteStatus::Miss;
        case ChallengeEventType::Upgrade:
            if (event.secondarySuccesses > 0 && NeedUniqueUpgrade) return CompleteStatus::Irrelevant;
            return Success();
        case ChallengeEventType::Collect: return Collect(event.secondarySuccesses);
        case ChallengeEventType::AddScore: {
            const auto* gain = std::any_cast<float>(&event.additionalInfo);
            // Fractions are dropped: a gain of 12.9 collects 12, while 0.5 collects 0 and gives
            // Miss.
            return gain ? Collect(catalogue::TruncateToInt(*gain)) : CompleteStatus::Irrelevant;
        }
        // Returns Miss without registering one, so progress stays.
        default: return CompleteStatus::Miss;
    }
}

CompleteStatus Challenge::AttackSuccess(const CombatContact* contact) {
    const CombatAttack* attack = contact ? contact->Attack() : nullptr;
    if (!attack || !attack->AnyImpacted() || !IsValid) return CompleteStatus::Irrelevant;
    if (NeedsValidate) IsValid = false;  // each validation is used up by one success
    // A timed window opens at the first counted success, not when the challenge started.
    if (TimeLimit > 0 && type == ChallengeType::EventDriven && SuccessesLeft == SuccessesRequired) TimeTaken = 0;
    return Success();
}

CompleteStatus Challenge::Success() {
    // The last success raises only OnComplete, not a partial step as well.
    --SuccessesLeft;
    if (SuccessesLeft <= 0) {
        RegisterComplete();
        return CompleteStatus::Complete;
    }
    RegisterPartialComplete();
    return CompleteStatus::Partial;
}

CompleteStatus Challenge::Collect(int n) {
    // Saturates, so a huge gain completes rather than wrapping round.
    SuccessesLeft = catalogue::SaturatedInt(double(SuccessesLeft) - double(n));
    if (SuccessesLeft <= 0) {
        RegisterComplete();
        return CompleteStatus::Complete;
    }
    // An amount of 0 or less is reported as Miss, but no miss is registered and progress is not
    // reset. A negative one has already raised the count above.
    if (n <= 0) return CompleteStatus::Miss;
    RegisterPartialComplete();
    return CompleteStatus::Partial;
}

// ---------------------------------------------------------------------------------------------
// Tests

bool Challenge::AttackTagsPass(ChallengeEventType t, const GameplayEvent& event, const AttackTags& tags) const {
    if (!ChallengeCarriesContact(t)) return true;
    const CombatContact* contact = ChallengeContactOf(event);
    const CombatAttack* attack = contact ? contact->Attack() : nullptr;
    const AttackParameters* parameters = attack ? attack->AttackParameters : nullptr;
    // Without parameters no tag can match: an accepted attack is refused, and a negation does not
    // apply.
    if (!parameters) return false;
    for (const eng::AssetRef<AttackTag>& tag : parameters->TagsNew)
        if (tag && std::find(tags.begin(), tags.end(), tag) != tags.end()) return true;
    return false;
}

bool Challenge::TargetPasses(ChallengeEventType t, const GameplayEvent& event) {
    if (!ChallengeCarriesContact(t)) return true;
    const CombatContact* contact = ChallengeContactOf(event);
    if (!contact) return false;
    const eng::Ref<eng::Object> victimRef = contact->Victim();
    const eng::Object* victim = victimRef.get();
    const bool barricade = BarricadeExtensions::IsBarricade(victim);
    // Barricades count for the Barricade target alone; even None turns them away.
    if (Target == TargetType::Barricade) return barricade;
    if (barricade) return false;
    switch (Target) {
        case TargetType::None: return true;
        case TargetType::SingleEnemy:
            // A remembered victim that is gone is another one too.
            if (!lastTarget.alive() || lastTarget != victimRef) {
                // Unless NoResetOnNegate is set, the miss refills the count, and the hit then
                // counts for the new victim: with 3 required and 2 hits on one enemy, a hit on
                // another resets to 3 and leaves 2.
                RegisterMiss();
                lastTarget = victimRef;
            }
            return true;
        case TargetType::Barrel:
            return victim && victim->get<CharacterSockets>() && victim->get<ProjectileBridge>() &&
                   ChallengeNameHoldsBarrel(victim->name());
        default: {
            const EnemyController* enemy = victim ? victim->get<EnemyController>() : nullptr;
            // A victim that is no enemy, or none at all, is not held to the gang.
            if (!enemy) return true;
            const EnemyParameters* parameters = enemy->EnemyParameters.get();
            const std::string_view name = parameters ? Localization::AssetName(*parameters) : std::string_view();
            return name.find(ChallengeGangText(Target)) != std::string_view::npos;
        }
    }
}

bool Challenge::PurchasePasses(ChallengeEventType t, const GameplayEvent& event) const {
    if (t != ChallengeEventType::Purchase && t != ChallengeEventType::Upgrade) return true;
    const auto* thing = std::any_cast<GameplayEvent::PurchasedThing>(&event.additionalInfo);
    // Unlike the tag and combo lists, an empty PurchaseTypes lets no purchase or upgrade through.
    return thing && std::find(PurchaseTypes.begin(), PurchaseTypes.end(), *thing) != PurchaseTypes.end();
}

bool Challenge::ComboPasses(ChallengeEventType t, const GameplayEvent& event) const {
    // An empty list accepts any combo here; AllowedEvent still refuses an event that carries none.
    if (t != ChallengeEventType::Combo || AllowedCombos.empty()) return true;
    const auto* combo = std::any_cast<std::shared_ptr<Combo>>(&event.additionalInfo);
    return combo && *combo && std::find(AllowedCombos.begin(), AllowedCombos.end(), *combo) != AllowedCombos.end();
}

bool Challenge::WeaponLevelPasses(ChallengeEventType t) {
    if (t != ChallengeEventType::Kill || WeaponLevelRequired == 0) return true;
    if (!player) player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    CustomisationPlayer* profile = player.get();
    // The level must be equal: a higher one does not count, nor does a kill without a profile.
    return profile && profile->GetEquippedWeaponConfigLevel() == WeaponLevelRequired;
}

}  // namespace qs
