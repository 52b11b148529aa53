/*
 * Turns the profile's dojo skill state and the catalogue's records into cached bars and next
 * prices, and sells the next part of a skill from them. RefreshCachedValues fills the cache for
 * attack and defence; the bar, price and maxed queries just read it, so it must run again whenever
 * the skill state changes, as RequestPurchase does. GetLevelProgress and GetLastLevelProgress ask
 * the profile and the catalogue afresh instead. Discounts gather in one list, lower the price when
 * it is queried and are dropped after a sale. A price of -1 means there is none.
 */
#include "shops/frontend_dojo_mediator.hpp"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/purchase_stat_type.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "catalogue/int_conversions.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_dojo_widgets.hpp"

namespace qs {

namespace {
constexpr std::string_view kDojoPromptButton = "Button_JumpToDojo";

// The finite test has to come first: comparisons with NaN are false, so std::clamp would hand a
// NaN straight back. An infinity becomes 0, not 1, so a broken offer never makes a part free.
float DojoSaneFraction(float fraction) { return std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f; }
}  // namespace

// Null when no engine is running, when the object is not in the world or when the lookup on it
// finds no mediator, so callers test the result.
FrontendDojoMediator* FrontendDojoMediator::GetFromCustomisationCentral() {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    eng::Object* o = engine->world().find(ObjectName);
    return o ? o->get<FrontendDojoMediator>() : nullptr;
}

// Either pointer may still be null here; RefreshCachedValues looks up a missing one again, and
// RequestPurchase does so for the player.
void FrontendDojoMediator::on_create() {
    daCMgr = CustomisationMgr::GetFromCustomisationCentral();
    daCPlayer = CustomisationPlayer::GetPersistentInstance();
}

void FrontendDojoMediator::on_start() { RefreshCachedValues(); }

// The reference is ignored: the page is opened by sending the prompt button the same "OnClick" a
// press would. suppressIGM is set even when the button is not found and stays set until
// UnsuppressIGM.
void FrontendDojoMediator::PromptItem(std::string_view) {
    if (eng::Object* button = world().find(kDojoPromptButton)) world().send_message(button, "OnClick");
    suppressIGM = true;
}

// Appends without looking for an earlier offer on the same skill, so several can stand side by
// side until ClearDiscounts or a purchase empties the list.
void FrontendDojoMediator::ApplyDiscount(SkillType skillType, float goldDiscount, float coinDiscount) {
    discounts.push_back({skillType, DojoSaneFraction(goldDiscount), DojoSaneFraction(coinDiscount)});
}

void FrontendDojoMediator::RegisterUIPanels(eng::ui::Panel* panel) { rootUIPanel = eng::Ref<eng::ui::Panel>(panel); }

// A later registration for the same skill replaces the earlier one; other skill types are ignored.
void FrontendDojoMediator::RegisterSkillDisplay(SkillType skillType, FrontendDojoBuyEffect* effect) {
    if (skillType == SkillType::Attack) attackSkillDisplay = eng::Ref<FrontendDojoBuyEffect>(effect);
    if (skillType == SkillType::Defense) defenseSkillDisplay = eng::Ref<FrontendDojoBuyEffect>(effect);
}

// Does nothing until a panel has been registered, which FrontendDojoUIRoot does when it starts.
void FrontendDojoMediator::EnableUI() {
    if (eng::ui::Panel* panel = rootUIPanel.get()) panel->object().set_active(true);
}

eng::Object* FrontendDojoMediator::fsmObject() const {
    eng::fsm::Fsm* machine = fsm.get();
    return machine ? &machine->object() : nullptr;
}

// A null object leaves the current state machine in place instead of clearing it.
void FrontendDojoMediator::SetFsmObject(eng::Object* object) {
    if (object) fsm = eng::Ref<eng::fsm::Fsm>(object->get<eng::fsm::Fsm>());
}

// ---- The cache -----------------------------------------------------------------------------

float FrontendDojoMediator::BarOf(const catalogue::DojoSkillData& skillData, int level, int part) {
    // Level 1 numbers its parts from 1, later levels from 0, so a later level has bought one
    // part more than its number says.
    const int n = part + (level != 1 ? 1 : 0);
    // At level 1 with part 2, n is 2 and the first two shares are added; at level 2 with part 0, n
    // is 1 and the first share already shows. A null entry adds nothing but still uses up its
    // position, and the size test stops a part number beyond the list.
    float bar = 0;
    for (int i = 0; i < n && size_t(i) < skillData.proportions.size(); ++i)
        if (skillData.proportions[size_t(i)]) bar += skillData.proportions[size_t(i)]->ratioUIBar;
    return bar;
}

// Looks for the part after the current one within this level, then for the first part of the next
// level. With part 2 it wants skillPart 3; if the level has none, the first entry of level + 1
// sets the prices. If that is lacking too, both stay -1, which IsTotallyMaxed reads as fully
// trained.
void FrontendDojoMediator::GetNextPrices(int& coin, int& gold, int part,
                                         const catalogue::DojoSkillData& skillData) const {
    coin = gold = -1;
    for (const auto& prop : skillData.proportions) {
        if (prop && prop->skillPart == part + 1) {
            coin = prop->coinPrice;
            gold = prop->goldPrice;
            return;
        }
    }
    std::shared_ptr<catalogue::DojoSkillData> next;
    // Only the first entry of the next level is considered; if it is null the prices stay -1.
    if (daCMgr && daCMgr->FindDojoItem(next, skillData.skillLevel + 1, skillData.skillType) && next &&
        !next->proportions.empty() && next->proportions.front()) {
        coin = next->proportions.front()->coinPrice;
        gold = next->proportions.front()->goldPrice;
    }
}

void FrontendDojoMediator::RefreshCachedValues() {
    if (!daCMgr) daCMgr = CustomisationMgr::GetFromCustomisationCentral();
    if (!daCPlayer) daCPlayer = CustomisationPlayer::GetPersistentInstance();
    // Each skill on its own: a level the catalogue lacks leaves that skill's bar empty and
    // unpriced without touching the other.
    struct SkillSlot {
        SkillType type;
        std::shared_ptr<catalogue::DojoSkillData>* record;
        float* bar;
        int* coin;
        int* gold;
    };
    // Each row points at the mediator's own fields, so the loop below writes both skills' caches
    // through the same code.
    const SkillSlot slots[] = {
        {SkillType::Attack, &attackSkill, &attackBarProgress, &nextAttackIncreaseCoin, &nextAttackIncreaseGold},
        {SkillType::Defense, &defenseSkill, &defenseBarProgress, &nextDefenseIncreaseCoin, &nextDefenseIncreaseGold},
    };
    for (const SkillSlot& slot : slots) {
        // Without a player these defaults stand: level 1 with nothing bought, which gives an empty
        // bar and the price of skillPart 1.
        int level = 1, part = 0;
        if (daCPlayer) daCPlayer->GetCurrentSkill(level, part, slot.type);
        // Cleared before the lookup so that a failed one cannot leave the previous level's record,
        // bar or prices on show.
        slot.record->reset();
        *slot.bar = 0;
        *slot.coin = *slot.gold = -1;
        if (!daCMgr || !daCMgr->FindDojoItem(*slot.record, level, slot.type) || !*slot.record) {
            // Drops whatever a failed lookup may have put into the record, so GetSkillLevel
            // reports -1.
            slot.record->reset();
            continue;
        }
        *slot.bar = BarOf(**slot.record, level, part);
        GetNextPrices(*slot.coin, *slot.gold, part, **slot.record);
    }
}

// ---- Queries -------------------------------------------------------------------------------

int FrontendDojoMediator::CurrentLevel(SkillType skill) const {
    // Stays 0 without a player, so the level progress is then empty, whereas RefreshCachedValues
    // falls back to level 1.
    int level = 0, part = 0;
    if (daCPlayer) daCPlayer->GetCurrentSkill(level, part, skill);
    return level;
}

float FrontendDojoMediator::GetBarProgress(SkillType skill) const {
    if (skill == SkillType::Attack) return attackBarProgress;
    if (skill == SkillType::Defense) return defenseBarProgress;
    return 0;
}

// Share of all levels reached: level 3 of 10 gives 0.3. The maximum is tested first because it is
// the divisor.
float FrontendDojoMediator::GetLevelProgress(SkillType skill) const {
    const int maximum = daCMgr ? daCMgr->FindMaxLevelForDojoSkill(skill) : 0;
    if (maximum <= 0) return 0;
    const bool known = skill == SkillType::Attack || skill == SkillType::Defense;
    return known ? float(CurrentLevel(skill)) / float(maximum) : 0.0f;
}

float FrontendDojoMediator::GetLastLevelProgress(SkillType skill) const {
    const int maximum = daCMgr ? daCMgr->FindMaxLevelForDojoSkill(skill) : 0;
    if (maximum <= 0) return 0;
    const bool known = skill == SkillType::Attack || skill == SkillType::Defense;
    // One level behind GetLevelProgress: level 3 of 10 gives 0.2. The lower bound of 0 covers
    // level 0, which CurrentLevel returns without a player.
    return known ? float(std::max(CurrentLevel(skill) - 1, 0)) / float(maximum) : 0.0f;
}

int FrontendDojoMediator::GetSkillLevel(SkillType skill) const {
    const catalogue::DojoSkillData* record = skill == SkillType::Attack    ? attackSkill.get()
                                             : skill == SkillType::Defense ? defenseSkill.get()
                                                                           : nullptr;
    // Answers from the cached record, not the profile, so it changes only with
    // RefreshCachedValues.
    return record && record->skillType == skill ? record->skillLevel : -1;
}

// True when neither currency has a next price. That also holds before the first refresh and when
// the level's record was not found, since the prices are -1 then too.
bool FrontendDojoMediator::IsTotallyMaxed(SkillType skill) const {
    if (skill == SkillType::Attack) return nextAttackIncreaseCoin == -1 && nextAttackIncreaseGold == -1;
    if (skill == SkillType::Defense) return nextDefenseIncreaseCoin == -1 && nextDefenseIncreaseGold == -1;
    return true;
}

// Looks at the coin price alone, so a next part sold just for gold already counts as maxed here.
bool FrontendDojoMediator::IsLevelMaxed(SkillType skill) const {
    if (skill == SkillType::Attack) return nextAttackIncreaseCoin == -1;
    if (skill == SkillType::Defense) return nextDefenseIncreaseCoin == -1;
    return false;
}

int FrontendDojoMediator::GetMoneyPrice(SkillType skill, bool isCoins) const {
    int base = 0;
    if (skill == SkillType::Attack)
        base = isCoins ? nextAttackIncreaseCoin : nextAttackIncreaseGold;
    else if (skill == SkillType::Defense)
        base = isCoins ? nextDefenseIncreaseCoin : nextDefenseIncreaseGold;
    else
        return -1;
    // A missing price is returned before any discount, so that -1 stays recognisable to callers.
    if (base < 0) return base;
    int reduction = 0;
    // Discounts do not add up: each match overwrites the reduction. With a base of 500 and a
    // fraction of 0.25 the reduction is 125 and the price 375. Rounding the reduction down rounds
    // the price up. The fraction is cleaned again because the list is public and can be filled
    // without ApplyDiscount.
    for (const Discount& d : discounts)
        if (d.skillType == skill)
            reduction =
                catalogue::FloorToInt(DojoSaneFraction(isCoins ? d.coinDiscount : d.goldDiscount) * float(base));
    return base - reduction;
}

// Both outputs are set to 0 even when nothing matches. Fractions are cut to whole per cent, so
// 0.125 reads as 12.
bool FrontendDojoMediator::IsDiscounted(SkillType skill, int& coinPercent, int& goldPercent) const {
    coinPercent = goldPercent = 0;
    for (const Discount& d : discounts) {
        if (d.skillType != skill) continue;
        coinPercent = catalogue::TruncateToInt(DojoSaneFraction(d.coinDiscount) * 100.0f);
        goldPercent = catalogue::TruncateToInt(DojoSaneFraction(d.goldDiscount) * 100.0f);
        return true;
    }
    return false;
}

// ---- Buying --------------------------------------------------------------------------------

bool FrontendDojoMediator::RequestPurchase(SkillType skill, bool isCoins) {
    if (!daCPlayer) daCPlayer = CustomisationPlayer::GetPersistentInstance();
    // Taken before the upgrade, because the refresh below moves the cache on to the following part
    // while analytics still needs the sum paid.
    const int price = GetMoneyPrice(skill, isCoins);
    // AttemptPurchase would take a negative price as a gift.
    if (price < 0 || !daCPlayer || !daCPlayer->AttemptPurchase(price, isCoins, false)) return false;
    std::string analyticsId = "-1";
    daCPlayer->UpgradeDojoSkill(skill, analyticsId);
    int level = 0, part = 0;
    // Read again after the upgrade, so the effect belongs to the part just bought: part 1 plays
    // index 0.
    daCPlayer->GetCurrentSkill(level, part, skill);
    FrontendDojoBuyEffect* display = skill == SkillType::Attack ? attackSkillDisplay.get() : defenseSkillDisplay.get();
    if (display) display->TriggerLevelUp(part - 1);
    // A sale uses up every offer, including those for the other skill.
    discounts.clear();
    RefreshCachedValues();
    // Sent after the refresh, so a listener that queries the mediator sees the new prices.
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(
            GameplayEvent::Type::Upgrade,
            std::any(skill == SkillType::Attack ? GameplayEvent::PurchasedThing::Power
                                                : GameplayEvent::PurchasedThing::Defence),
            0));
    AnalyticsSubmitter::SubmitAnyPurchase(
        skill == SkillType::Attack ? PurchaseStatType::Upgrade_Attack_Any : PurchaseStatType::Upgrade_Defense_Any,
        analyticsId, 1, isCoins, price, OriginType::Shop, false);
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("DojoPurchaseMade");
    return true;
}

// Registers these members under string names; the names are what outside callers use, so a rename
// in C++ has to keep or update them.
void FrontendDojoMediator::describe(eng::TypeBuilder<FrontendDojoMediator>& b) {
    b.field("fsm", &FrontendDojoMediator::fsm)
        .method("RefreshCachedValues", &FrontendDojoMediator::RefreshCachedValues)
        .method("ClearDiscounts", &FrontendDojoMediator::ClearDiscounts)
        .method("EnableUI", &FrontendDojoMediator::EnableUI)
        .method("SetFsmObject",
                [](FrontendDojoMediator& m, const eng::Value& object) { m.SetFsmObject(object.as_object()); });
}

}  // namespace qs
