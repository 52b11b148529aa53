/*
 * Builds a Challenge from one catalogue item by looking its designer texts up in fixed tables and
 * in the authored tag lists. CreateChallenge runs the helpers in a set order: event lists first,
 * then the kind, which decides how the attack text is read, then target, validation gate, reset
 * and the remaining tags. The helpers hand results on through the Challenge itself, so later ones
 * read fields that earlier ones wrote. They compare whole texts, apart from the target search.
 */
#include "goals/challenge_factory.hpp"

#include <algorithm>

#include "combat/combo.hpp"
#include "combat/input_recognition_manager.hpp"
#include "engine/types/types.hpp"
#include "profile/save_text.hpp"
#include "profile/save_tokens.hpp"

namespace qs {

namespace {

using FactoryEvent = GameplayEvent::Type;

struct FactoryEventText {
    std::string_view text;
    std::vector<FactoryEvent> types;
};

// The table is built on the first call and reused, because its vectors rule out a constexpr array
// like the one for targets. The evade and counter rows list start and cancel events beside the
// finishing ones; ValidateChallenge recognises a gated challenge by those start events.
const std::vector<FactoryEventText>& FactoryEventTexts() {
    static const std::vector<FactoryEventText> table = {
        {"Attack", {FactoryEvent::Attack, FactoryEvent::Kill}},
        {"Combo", {FactoryEvent::Attack, FactoryEvent::Kill}},
        {"Counter",
         {FactoryEvent::SkillEvadeStarted, FactoryEvent::EvadeCancelled, FactoryEvent::Attack, FactoryEvent::Kill}},
        {"Kill", {FactoryEvent::Kill}},
        {"Ranged kill", {FactoryEvent::Kill}},
        {"Destroy Barricade", {FactoryEvent::Kill}},
        {"Evade",
         {FactoryEvent::EvadeStarted, FactoryEvent::SkillEvadeStarted, FactoryEvent::EvadeCancelled,
          FactoryEvent::Evade, FactoryEvent::SkillEvade}},
        {"Skill evade", {FactoryEvent::SkillEvadeStarted, FactoryEvent::EvadeCancelled, FactoryEvent::SkillEvade}},
        {"Grab", {FactoryEvent::Grab}},
        {"Throw", {FactoryEvent::Throw}},
        {"Charged Attack", {FactoryEvent::ChargedAttack}},
        {"Level Up", {FactoryEvent::KrovanRank}},
        {"Purchase", {FactoryEvent::Purchase}},
        {"Upgrade", {FactoryEvent::Upgrade}},
        {"Collect", {FactoryEvent::Collect}},
        {"Score", {FactoryEvent::AddScore}},
        {"Perform combo", {FactoryEvent::Combo}},
    };
    return table;
}

struct FactoryTargetText {
    std::string_view text;
    TargetType target;
};

// In order of precedence: the first contained wins, so a crazy-barrel gang is no barrel target
// and a barricade barrel is a barricade.
constexpr FactoryTargetText kFactoryTargetTexts[] = {
    {"One enemy", TargetType::SingleEnemy},
    {"Specific Gang - Broken Wheel", TargetType::SingleGangBrokenWheel},
    {"Specific Gang - Toxic Youth", TargetType::SingleGangToxicYouth},
    {"Specific Gang - Ghouls", TargetType::SingleGangGhouls},
    {"Specific Gang - Crazy Barrel", TargetType::SingleGangCrazyBarrel},
    {"Specific Gang - Albino", TargetType::SingleGangAlbino},
    {"Specific Gang - Baller", TargetType::SingleGangBaller},
    {"Specific Gang - FatBoss", TargetType::SingleGangFatBoss},
    {"Specific Gang - Samurai", TargetType::SingleGangSamurai},
    {"Specific Gang - Voodoo", TargetType::SingleGangVoodoo},
    {"Specific Gang - Crazy Blade", TargetType::SingleGangCrazyBlade},
    {"Barricade", TargetType::Barricade},
    {"Barrel", TargetType::Barrel},
};

bool FactoryListHas(const Challenge::EventTypes& list, FactoryEvent t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}

}  // namespace

std::shared_ptr<Challenge> ChallengeFactory::CreateChallenge(const catalogue::ChallengeItem& item) const {
    auto challenge = std::make_shared<Challenge>();
    Challenge& c = *challenge;
    c.Name = item.Name;
    c.DescriptionLocalisationKey = item.DescriptionLocalisationKey;
    c.Reference = item.Reference;
    c.Order = item.Order;
    c.SetReward(item.reward);

    const catalogue::ChallengeDefinition& d = item.definition;
    c.AcceptTypes = CreateEventList(d.acceptTypes);
    // The default applies only when the negate text is empty: "Combo" with no negate text gets
    // HitInterrupt, "Kill" gets nothing. A negate text that is present but has no row gives an
    // empty list and does not fall back to the default.
    c.NegateTypes = d.negateTypes.empty() ? CreateNegateEventList(d.acceptTypes) : CreateEventList(d.negateTypes);
    // Has to come after NegateTypes is assigned, since a "No hits" item appends to that list and
    // the assignment would wipe it out, and before the switch, which reads the type.
    ExtractChallengeType(item, c);
    switch (c.type) {
        case ChallengeType::Survive:
        case ChallengeType::EventDriven:
            c.AllowedAttackTags = CreateAttackTags(d.acceptAttacks);
            c.NegateAttackTags = CreateAttackTags(d.negateAttacks);
            break;
        // The attack text has a second meaning here: for a Frontend challenge it names the thing
        // bought, not an attack tag list.
        case ChallengeType::Frontend: c.PurchaseTypes = CreatePurchaseTypes(d.acceptAttacks); break;
        case ChallengeType::BattleMode: break;
    }
    // Third reading of the same attack text, as combo ids. It depends on the accept text alone, so
    // it applies whatever the category is.
    if (d.acceptTypes == "Perform combo") c.AllowedCombos = CreateComboList(d.acceptAttacks);
    c.SuccessesRequired = d.successesRequired;
    c.TimeLimit = float(d.timeLimit);
    c.Target = ExtractTargetInfo(item);
    ValidateChallenge(item, c);
    // Needs SuccessesRequired to be in place, as the progress goes back to that count: with 5
    // required the new challenge starts with 5 left.
    c.Reset();
    ExtractSpecificTags(item, c);
    return challenge;
}

Challenge::EventTypes ChallengeFactory::CreateEventList(std::string_view text) {
    // "No hits" has no row, so such a challenge ends up with an empty accept list and is defined
    // by its negate list and the Survive kind.
    for (const FactoryEventText& entry : FactoryEventTexts())
        if (entry.text == text) return entry.types;
    return {};
}

Challenge::EventTypes ChallengeFactory::CreateNegateEventList(std::string_view acceptText) {
    if (acceptText == "Combo") return {FactoryEvent::HitInterrupt};
    return {};
}

// Sets the kind from the category. A category that matches none of the three leaves the kind the
// Challenge was constructed with, Survive. Only Combat looks further, at the accept text.
void ChallengeFactory::ExtractChallengeType(const catalogue::ChallengeItem& item, Challenge& challenge) {
    const std::string& category = item.Category;
    if (category == "Combat") {
        if (item.definition.acceptTypes == "No hits") {
            challenge.type = ChallengeType::Survive;
            challenge.NegateTypes.push_back(FactoryEvent::HitInterrupt);
            return;
        }
        challenge.type = ChallengeType::EventDriven;
        // "Combo" accepts the same events as "Attack"; what sets it apart is this reset at level
        // end and the default negate list.
        if (item.definition.acceptTypes == "Combo") challenge.ResetAtLevelEnd = true;
    } else if (category == "Shop") {
        challenge.type = ChallengeType::Frontend;
    } else if (category == "Battle Mode") {
        challenge.type = ChallengeType::BattleMode;
    }
}

Challenge::AttackTags ChallengeFactory::CreateAttackTags(std::string_view text) const {
    for (const TagList& list : allTags)
        if (list.Reference == text) return list.tags;
    return {};
}

std::vector<GameplayEvent::PurchasedThing> ChallengeFactory::CreatePurchaseTypes(std::string_view text) {
    using P = GameplayEvent::PurchasedThing;
    // Both texts select the same purchase; the uniqueness demand is kept apart, as
    // NeedUniqueUpgrade, and set in ExtractSpecificTags.
    if (text == "Weapon" || text == "Unique weapon") return {P::Weapon};
    if (text == "Clothing") return {P::Clothing};
    if (text == "Tattoo") return {P::Tattoo};
    if (text == "Power") return {P::Power};
    if (text == "Defense") return {P::Defence};
    if (text == "Move") return {P::Move};
    if (text == "Supply") return {P::Supplies};
    if (text == "Cash") return {P::Cash};
    if (text == "Gold") return {P::Gold};
    return {};
}

std::vector<std::shared_ptr<Combo>> ChallengeFactory::CreateComboList(std::string_view text) {
    std::vector<std::shared_ptr<Combo>> combos;
    const InputRecognitionManager* recogniser = InputRecognitionManager::Instance();
    if (!recogniser) return combos;
    // An id the recogniser does not know is left out, so the result can be shorter than the text:
    // "4|9" gives one combo if only 4 exists. Order and repeated ids are kept.
    for (std::string_view piece : SaveTokens::Split(text, '|'))
        if (ComboPtr combo = recogniser->GetComboByID(SaveText::ReadInt(piece).value_or(0)))
            combos.push_back(std::move(combo));
    return combos;
}

// The target shares its field with the other specific tags, hence the search for a contained text.
// "Reset at end of level" contains none of the entries and gives None. The search is
// case-sensitive.
TargetType ChallengeFactory::ExtractTargetInfo(const catalogue::ChallengeItem& item) {
    const std::string& tags = item.definition.specificTags;
    for (const FactoryTargetText& entry : kFactoryTargetTexts)
        if (tags.find(entry.text) != std::string::npos) return entry.target;
    return TargetType::None;
}

// One start event in the accept list is enough to gate the challenge. IsValid and NeedsValidate
// start as opposites: "Evade" begins invalid and needs validation, while "Kill" is valid from the
// start and needs none.
void ChallengeFactory::ValidateChallenge(const catalogue::ChallengeItem&, Challenge& challenge) {
    const Challenge::EventTypes& accept = challenge.AcceptTypes;
    const bool gated = FactoryListHas(accept, FactoryEvent::EvadeStarted) ||
                       FactoryListHas(accept, FactoryEvent::Counter) ||
                       FactoryListHas(accept, FactoryEvent::SkillEvadeStarted);
    challenge.IsValid = !gated;
    challenge.NeedsValidate = gated;
}

// Only switches flags on, so a ResetAtLevelEnd already set for "Combo" survives. Both reset texts
// are compared with the whole field, so one item can carry at most one of them.
void ChallengeFactory::ExtractSpecificTags(const catalogue::ChallengeItem& item, Challenge& challenge) {
    const catalogue::ChallengeDefinition& d = item.definition;
    if (d.specificTags == "Reset at end of level") challenge.ResetAtLevelEnd = true;
    if (d.acceptAttacks == "Unique weapon") challenge.NeedUniqueUpgrade = true;
    // For this accept text the specific tags hold a number, the weapon level: "2" requires level
    // 2, and a text that does not read gives 0, which accepts any weapon.
    if (d.acceptTypes == "Ranged kill") challenge.WeaponLevelRequired = SaveText::ReadInt(d.specificTags).value_or(0);
    if (d.specificTags == "No Reset") challenge.NoResetOnNegate = true;
}

void ChallengeFactory::TagList::describe(eng::TypeBuilder<TagList>& b) {
    b.field("Reference", &TagList::Reference).field("tags", &TagList::tags);
}

// The tag lists are the only field registered for the factory; their elements are described by
// TagList's own function.
void ChallengeFactory::describe(eng::TypeBuilder<ChallengeFactory>& b) {
    b.field("allTags", &ChallengeFactory::allTags);
}

}  // namespace qs
