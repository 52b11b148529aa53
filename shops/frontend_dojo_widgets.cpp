/*
 * Drives the dojo page from the mediator's cache. The level label, skill bar, price and button
 * enabler poll the mediator each frame, and apart from the bar they touch their widgets only when
 * the value has changed. Presses go through a delay: the click arms it, and on_update acts once it
 * triggers. At start the UI root and the buy effects register themselves with the mediator, which
 * later opens the page or plays the effect through them. A widget that finds no mediator does
 * nothing.
 */
#include "shops/frontend_dojo_widgets.hpp"

#include <algorithm>
#include <string>

#include "analytics/core/analytics_submitter.hpp"
#include "core/localization.hpp"
#include "core/localization_actions.hpp"
#include "engine/audio/audio.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/level_manager.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {
// May wrap null when the mediator does not exist yet. The widgets call this once, in on_start, so
// the mediator has to be in the world by then.
eng::Ref<FrontendDojoMediator> DojoMediatorRef() {
    return eng::Ref<FrontendDojoMediator>(FrontendDojoMediator::GetFromCustomisationCentral());
}
}  // namespace

// ---- Buy buttons and their hiding ------------------------------------------------------------

void FrontendDojoBuyButtonEnabler::Register(eng::Object* button, DojoSkillType skillType) {
    if (!button) return;
    for (const ButtonToBeEnabled& entry : buttons)
        if (entry.myGo.get() == button) return;
    // Entered as enabled, so the first update after a skill is found fully trained sees a
    // difference and hides the button.
    buttons.push_back({true, eng::Ref<eng::Object>(button), skillType});
}

void FrontendDojoBuyButtonEnabler::on_start() { myMediator = DojoMediatorRef(); }

void FrontendDojoBuyButtonEnabler::on_update() {
    FrontendDojoMediator* mediator = myMediator.get();
    if (!mediator) return;
    for (ButtonToBeEnabled& entry : buttons) {
        const bool enabled = !mediator->IsTotallyMaxed(entry.skillType);
        // Acts on changes only, so set_active is not called every frame. The remembered state is
        // this entry's own, not read back from the button.
        if (enabled == entry.buttonEnabled) continue;
        entry.buttonEnabled = enabled;
        if (eng::Object* button = entry.myGo.get()) button->set_active(enabled);
    }
}

void FrontendDojoBuyButton::on_start() {
    eng::Object* parent = object().parent();
    // The enabler sits on the parent so that hiding the button does not also switch off the
    // component that has to show it again. Buttons under one parent share a single enabler.
    if (parent) parent->get_or_add<FrontendDojoBuyButtonEnabler>()->Register(&object(), skillType);
}

void FrontendDojoBuyButton::describe(eng::TypeBuilder<FrontendDojoBuyButton>& b) {
    b.field("skillType", &FrontendDojoBuyButton::skillType);
}

// ---- Effects and opening ---------------------------------------------------------------------

void FrontendDojoBuyEffect::on_start() {
    myMediator = DojoMediatorRef();
    // RequestPurchase reaches this effect through the registration; without it a purchase still
    // succeeds but plays no part effect.
    if (FrontendDojoMediator* mediator = myMediator.get()) mediator->RegisterSkillDisplay(whichStat, this);
}

void FrontendDojoBuyEffect::TriggerLevelUp(int part) {
    if (part < 0 || size_t(part) >= BuyPartParticles.size()) return;
    FrontendUtils::PlayParticleEffect(BuyPartParticles[size_t(part)].get());
}

void FrontendDojoBuyEffect::describe(eng::TypeBuilder<FrontendDojoBuyEffect>& b) {
    b.field("BuyPartParticles", &FrontendDojoBuyEffect::BuyPartParticles)
        .field("whichStat", &FrontendDojoBuyEffect::whichStat);
}

void FrontendDojoEnableButton::on_start() {
    myMediator = DojoMediatorRef();
    delay.Reset();
}

void FrontendDojoEnableButton::OnClick() {
    // Further presses while the delay is running are ignored, so they cannot postpone the opening.
    if (!delay.IsSet()) delay.Set();
}

void FrontendDojoEnableButton::on_update() {
    if (!delay.IsTriggered()) return;
    if (FrontendDojoMediator* mediator = myMediator.get()) mediator->EnableUI();
    // Disarmed even when there was no mediator to open the page, so that one press is handled
    // once.
    delay.Reset();
}

void FrontendDojoEnableButton::describe(eng::TypeBuilder<FrontendDojoEnableButton>& b) {
    b.field("delay", &FrontendDojoEnableButton::delay).method("OnClick", &FrontendDojoEnableButton::OnClick);
}

// ---- Levels and bars -------------------------------------------------------------------------

void FrontendDojoLevelIndicator::on_start() {
    myMediator = DojoMediatorRef();
    // A sprite assigned beforehand is kept; otherwise the one on this object is used.
    if (!myFilledSprite.get()) myFilledSprite = eng::Ref<eng::ui::Sprite>(object().get<eng::ui::Sprite>());
}

// Not polled: nothing in this class calls it, so whoever changes the level has to call it, for
// which describe registers it by name. At level 3 of 10 the filled sprite goes to 0.3 and the
// shade to 0.2, so the gap between them is the latest level.
void FrontendDojoLevelIndicator::RefreshDisplay() {
    FrontendDojoMediator* mediator = myMediator.get();
    if (!mediator) return;
    if (eng::ui::Sprite* sprite = myFilledSprite.get()) sprite->set_fill_amount(mediator->GetLevelProgress(whichStat));
    if (eng::ui::Sprite* shade = shadeSprite.get()) shade->set_fill_amount(mediator->GetLastLevelProgress(whichStat));
}

void FrontendDojoLevelIndicator::describe(eng::TypeBuilder<FrontendDojoLevelIndicator>& b) {
    b.field("shadeSprite", &FrontendDojoLevelIndicator::shadeSprite)
        .field("whichStat", &FrontendDojoLevelIndicator::whichStat)
        .method("RefreshDisplay", &FrontendDojoLevelIndicator::RefreshDisplay);
}

void FrontendDojoLevelLabel::on_start() {
    myMediator = DojoMediatorRef();
    myLabel = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>());
}

void FrontendDojoLevelLabel::on_update() {
    FrontendDojoMediator* mediator = myMediator.get();
    // A missing mediator counts as level -1, the same value setLevel starts with, so the label
    // keeps its initial text until a real level is known.
    const int level = mediator ? mediator->GetSkillLevel(skillType) : -1;
    if (level == setLevel) return;
    setLevel = level;
    if (eng::ui::Label* label = myLabel.get())
        label->set_text(FormatLocalised(Localization::Localize("LevelN"), {std::to_string(level)}));
}

void FrontendDojoLevelLabel::describe(eng::TypeBuilder<FrontendDojoLevelLabel>& b) {
    b.field("skillType", &FrontendDojoLevelLabel::skillType);
}

void FrontendDojoSkillValue::on_start() {
    myMediator = DojoMediatorRef();
    myFilledSprite = eng::Ref<eng::ui::Sprite>(object().get<eng::ui::Sprite>());
}

void FrontendDojoSkillValue::on_update() {
    FrontendDojoMediator* mediator = myMediator.get();
    eng::ui::Sprite* sprite = myFilledSprite.get();
    // Set every frame without comparing, so the bar follows the cache as soon as a purchase
    // refreshes it.
    if (mediator && sprite) sprite->set_fill_amount(mediator->GetBarProgress(whichStat));
}

void FrontendDojoSkillValue::describe(eng::TypeBuilder<FrontendDojoSkillValue>& b) {
    b.field("whichStat", &FrontendDojoSkillValue::whichStat);
}

// ---- Prices ----------------------------------------------------------------------------------

void FrontendDojoPrice::on_start() { meditor = DojoMediatorRef(); }

void FrontendDojoPrice::on_update() {
    FrontendDojoMediator* mediator = meditor.get();
    if (!mediator) return;
    const int gold = mediator->GetMoneyPrice(skill, false);
    const int coins = mediator->GetMoneyPrice(skill, true);
    // Coins take precedence: with 375 coins and 5 gold the label shows 375. Gold is shown when
    // there is no coin price. FrontendDojoPurchaseButton picks its currency by the same rule, so
    // the price shown is the one charged; change both together.
    const int shown = coins != -1 ? coins : gold;
    // price starts at -1, so while nothing is for sale from the start the label is left alone. The
    // badge is updated past this point too, so it follows changes of the price.
    if (shown == price) return;
    price = shown;
    if (eng::ui::Label* label = object().get<eng::ui::Label>()) {
        // A full discount brings the price down to 0, which gets a word instead of a number.
        if (shown == 0)
            label->set_text(Localization::Localize("Free"));
        else
            label->set_text(std::string(coins != -1 ? FrontendUtils::CashPrefix : FrontendUtils::GoldPrefix) +
                            FrontendUtils::FormatAmount(shown) + "[-]");
    }
    UpdateBadge(*mediator);
}

void FrontendDojoPrice::UpdateBadge(FrontendDojoMediator& mediator) {
    eng::Object* parent = object().parent();
    if (!parent) return;
    // The badge hangs beside this label under the shared parent and is found by name, so the scene
    // objects have to carry exactly these names.
    eng::Object* badge = parent->find_child(skill == DojoSkillType::Attack ? "DISCOUNTED_Power" : "DISCOUNTED_Defense");
    if (!badge) return;
    int coinPercent = 0, goldPercent = 0;
    const bool discounted = mediator.IsDiscounted(skill, coinPercent, goldPercent);
    badge->set_active(discounted);
    if (!discounted) return;
    if (eng::Object* text = badge->find_child("Label"))
        if (eng::ui::Label* label = text->get<eng::ui::Label>())
            label->set_text(std::to_string(coinPercent != 0 ? coinPercent : goldPercent) + "%\n OFF!");
}

void FrontendDojoPrice::describe(eng::TypeBuilder<FrontendDojoPrice>& b) {
    b.field("skill", &FrontendDojoPrice::skill);
}

// ---- Buying ----------------------------------------------------------------------------------

void FrontendDojoPurchaseButton::OnClick() { delay.Set(); }

void FrontendDojoPurchaseButton::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendDojoPurchaseButton::on_disable() {
    // A press never goes unanswered because the page closed during its delay.
    if (delay.IsSet()) Trigger();
}

void FrontendDojoPurchaseButton::Trigger() {
    // Disarmed before anything else, because on_update and on_disable both test the delay and one
    // press must not buy twice.
    delay.Reset();
    FrontendDojoMediator* mediator = FrontendDojoMediator::GetFromCustomisationCentral();
    if (!mediator) return;
    // Read before the purchase, since a successful RequestPurchase moves the prices on. It chooses
    // the currency, coins whenever there is a coin price, and on failure the matching panel.
    const int coinPrice = mediator->GetMoneyPrice(skillType, true);
    if (!mediator->RequestPurchase(skillType, coinPrice != -1)) {
        if (eng::AudioClip* clip = purchaseFailureAudio.get()) eng::ui::play_sound(clip, volume, pitch);
        if (coinPrice == -1)
            FrontendGoldFailurePanel::Display();
        else
            FrontendCoinFailurePanel::Display();
        return;
    }
    FrontendUtils::PlayParticleEffect(purchaseSuccessFX.get());
    // The method is named by string here and registered under the same string in describe; keep
    // the two in step.
    if (upgradeAudio.get()) invoke("PlayUpgradeAudio", upgradeSoundDelay);
    if (eng::AudioClip* clip = purchaseSuccessAudio.get()) eng::ui::play_sound(clip, volume, pitch);
    // Messaging is told about attack purchases only.
    if (skillType == DojoSkillType::Attack)
        if (IGMManager* igm = IGMManager::GetFromInGameMessaging()) igm->OnSkillPowerPurchase_SpecialCase();
}

void FrontendDojoPurchaseButton::PlayUpgradeAudio() {
    if (eng::AudioClip* clip = upgradeAudio.get()) eng::ui::play_sound(clip, volume, pitch);
}

void FrontendDojoPurchaseButton::describe(eng::TypeBuilder<FrontendDojoPurchaseButton>& b) {
    b.field("purchaseSuccessAudio", &FrontendDojoPurchaseButton::purchaseSuccessAudio)
        .field("purchaseFailureAudio", &FrontendDojoPurchaseButton::purchaseFailureAudio)
        .field("volume", &FrontendDojoPurchaseButton::volume)
        .field("pitch", &FrontendDojoPurchaseButton::pitch)
        .field("upgradeAudio", &FrontendDojoPurchaseButton::upgradeAudio)
        .field("upgradeSoundDelay", &FrontendDojoPurchaseButton::upgradeSoundDelay)
        .field("delay", &FrontendDojoPurchaseButton::delay)
        .field("skillType", &FrontendDojoPurchaseButton::skillType)
        .field("purchaseSuccessFX", &FrontendDojoPurchaseButton::purchaseSuccessFX)
        .method("OnClick", &FrontendDojoPurchaseButton::OnClick)
        .method("PlayUpgradeAudio", &FrontendDojoPurchaseButton::PlayUpgradeAudio);
}

// Holds only while attack is untouched, at level 1 with part 0, so the first attack purchase ends
// it.
bool FrontendDojoPurchaseTutorialTrigger::IsActionValid() {
    CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    int level = 0, part = 0;
    return player && player->GetCurrentSkill(level, part, DojoSkillType::Attack) && level == 1 && part == 0;
}

void FrontendDojoPurchaseTutorialTrigger::OnClick() {
    CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    FrontendDojoMediator* mediator = FrontendDojoMediator::GetFromCustomisationCentral();
    if (!player || !mediator || !IsActionValid()) return;
    const int price = mediator->GetMoneyPrice(DojoSkillType::Attack, true);
    // Adds the whole price rather than the shortfall: with a price of 100 and 40 coins the player
    // ends up with 140. The test for a price above 0 leaves out both free parts and the -1 of a
    // part not sold for coins.
    if (price > 0 && player->currentCoins < price) player->AddCoinEarned(price);
}

// Refreshes the three sets of identifiers first and then leaves the page by loading the latest
// level, if there is a level manager.
void FrontendDojoPurchaseTutorialTrigger::OnFailureFallback() {
    AnalyticsSubmitter::UpdateItemSwrveIDs();
    AnalyticsSubmitter::UpdatePerkSwrveIDs();
    AnalyticsSubmitter::UpdateDojoSwrveIDs();
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadLatestLevel();
}

void FrontendDojoPurchaseTutorialTrigger::describe(eng::TypeBuilder<FrontendDojoPurchaseTutorialTrigger>& b) {
    b.method("OnClick", &FrontendDojoPurchaseTutorialTrigger::OnClick);
}

// ---- The page ------------------------------------------------------------------------------

void FrontendDojoPanelSentry::on_start() { mediator = DojoMediatorRef(); }

// Offers last no longer than the visit: leaving the page drops them even if nothing was bought.
void FrontendDojoPanelSentry::DoMenuExit() {
    if (FrontendDojoMediator* m = mediator.get()) m->ClearDiscounts();
}

void FrontendDojoPanelSentry::describe(eng::TypeBuilder<FrontendDojoPanelSentry>& b) {
    b.method("DoMenuExit", &FrontendDojoPanelSentry::DoMenuExit);
}

// Null at any step, be it no parent, no such child or no panel on it, gives null, so the lookups
// can be chained without checks between them.
eng::ui::Panel* FrontendDojoUIRoot::FindChildPanel(eng::Object* transform, std::string_view name) {
    eng::Object* child = transform ? transform->find_child(name) : nullptr;
    return child ? child->get<eng::ui::Panel>() : nullptr;
}

eng::ui::Panel* FrontendDojoUIRoot::FindPanel(std::string_view name) const {
    // The cast is there because this method is const while FindChildPanel takes a mutable object;
    // the lookup itself changes nothing here.
    return FindChildPanel(const_cast<eng::Object*>(&object()), name);
}

eng::ui::Panel* FrontendDojoUIRoot::FindSubpanel(eng::ui::Panel* parentPanel, std::string_view name) {
    return parentPanel ? FindChildPanel(&parentPanel->object(), name) : nullptr;
}

void FrontendDojoUIRoot::on_start() {
    FrontendDojoMediator* mediator = FrontendDojoMediator::GetFromCustomisationCentral();
    if (!mediator) return;
    // Hands over the panel that EnableUI later activates; if it is not found, nothing is
    // registered and EnableUI has no effect.
    if (eng::ui::Panel* panel = FindPanel(RootPanelName)) mediator->RegisterUIPanels(panel);
}

}  // namespace qs
