/*
 * Connects the results screen's labels, icons, stars and buttons to the reward mediator. Widgets
 * look the mediator up in on_start and keep a reference; value labels then poll it per frame and
 * write on a change, while buttons pass presses on as calls that move its state. The score panels
 * share the last floor shown, so a panel that starts late catches up with the others. Stars are
 * driven from outside by repeated calls until they report that they are done. The star reward
 * mediator stands apart and keeps the last animated star total in the preferences.
 */
#include "frontend/frontend_reward_widgets.hpp"

#include <algorithm>
#include <charconv>

#include "catalogue/customisation_map_data.hpp"
#include "core/localization.hpp"
#include "core/scene_helpers.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "frontend/frontend_tweens.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/level_progression_data.hpp"

namespace qs {

namespace {

// Gives an empty reference when the scene has no mediator. The widgets here search once, in
// on_start, and check the reference before use, so one that starts before the mediator exists
// stays idle.
eng::Ref<FrontendRewardMediator> FindRewardWidgetMediator() {
    return eng::Ref<FrontendRewardMediator>(FrontendRewardMediator::GetFromCustomisationCentral());
}

void WriteRewardWidgetLabel(const eng::Ref<eng::ui::Label>& label, std::string text) {
    if (eng::ui::Label* l = label.get()) l->set_text(std::move(text));
}

}  // namespace

// ---- FrontendRewardMoneyValue

void FrontendRewardMoneyValue::on_start() {
    myMediator = FindRewardWidgetMediator();
    // A label assigned in the scene data wins; the one on this object is only the fallback.
    if (!myLabel.get()) myLabel = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>());
}

// Polled, since the mediator's gold amounts may be set after this widget starts. A selector
// outside the two values writes nothing, and an unchanged amount leaves the label alone.
void FrontendRewardMoneyValue::on_update() {
    const FrontendRewardMediator* mediator = myMediator.get();
    if (!mediator) return;
    int value = 0;
    switch (moneyValue) {
        case RewardValue::TowerCompleteGold: value = mediator->towerCompleteGold; break;
        case RewardValue::DistrictCompleteGold: value = mediator->districtCompleteGold; break;
        default: return;
    }
    if (value == writtenValue) return;
    writtenValue = value;
    WriteRewardWidgetLabel(myLabel, FrontendUtils::GoldSymbol + std::to_string(value));
}

void FrontendRewardMoneyValue::describe(eng::TypeBuilder<FrontendRewardMoneyValue>& b) {
    b.field("moneyValue", &FrontendRewardMoneyValue::moneyValue).field("myLabel", &FrontendRewardMoneyValue::myLabel);
}

// ---- FrontendRewardNextUnlockedValue

void FrontendRewardNextUnlockedValue::on_start() {
    myMediator = FindRewardWidgetMediator();
    if (!myLabel.get()) myLabel = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>());
}

void FrontendRewardNextUnlockedValue::on_update() {
    FrontendRewardMediator* mediator = myMediator.get();
    if (!mediator) return;
    const FrontendReportCard& card = mediator->GetReportCard();
    // These are the card fields compared between frames; the name is asked for again only when one
    // of them changes. asked_ lets the first frame through even if the card happens to equal the
    // initial askedFor_.
    const AskedFor now{card.isNewTowerUnlocked, card.whichDistrictUnlocked, card.whichTowerUnlocked, card.district};
    if (asked_ && now == askedFor_) return;
    asked_ = true;
    askedFor_ = now;
    std::string name = mediator->GetNextUnlockedDisplayValue(nextUnlocked);
    if (name == writtenValue) return;
    // An empty name clears the label, so the "has been unlocked" wording never stands there
    // without a name.
    WriteRewardWidgetLabel(myLabel,
                           name.empty() ? std::string() : name + " " + Localization::Localize("HasBeenUnlocked"));
    // Moved only after the label text is built, because that text still reads name.
    writtenValue = std::move(name);
}

void FrontendRewardNextUnlockedValue::describe(eng::TypeBuilder<FrontendRewardNextUnlockedValue>& b) {
    b.field("nextUnlocked", &FrontendRewardNextUnlockedValue::nextUnlocked)
        .field("myLabel", &FrontendRewardNextUnlockedValue::myLabel);
}

// ---- FrontendRewardNoisyIcon

void FrontendRewardNoisyIcon::on_start() {
    myMediator = FindRewardWidgetMediator();
    // The icon hands itself over under its condition and then waits; Fire is what makes it play.
    if (FrontendRewardMediator* mediator = myMediator.get()) mediator->RegisterNoisyIcon(this, whatFiresMe);
}

// The sprite changes only for a variable icon, and without an atlas the current one stays in use.
// The tween plays in both cases.
void FrontendRewardNoisyIcon::Fire(bool isVariableSprite, std::string_view inSpriteName, eng::ui::Atlas* inAtlas) {
    if (isVariableSprite)
        if (auto* sprite = object().get<eng::ui::Sprite>()) {
            if (inAtlas) sprite->set_atlas(inAtlas);
            sprite->set_sprite_name(std::string(inSpriteName));
        }
    if (auto* tween = object().get<eng::ui::Tween>()) tween->play_forward();
}

void FrontendRewardNoisyIcon::describe(eng::TypeBuilder<FrontendRewardNoisyIcon>& b) {
    b.field("whatFiresMe", &FrontendRewardNoisyIcon::whatFiresMe);
}

// ---- FrontendRewardScreenDoneButton

void FrontendRewardScreenDoneButton::on_start() {
    myMediator = FindRewardWidgetMediator();
    if (!effects.get()) effects = eng::Ref<FrontendEffectsButtonTrigger>(object().get<FrontendEffectsButtonTrigger>());
}

// The done flag is read before the mediator hears of this press, while it still tells only of
// earlier ones. On the first Done the wallet count is tied to the end of the button's effects;
// without an effects trigger nothing is bound, but the mediator is still told.
void FrontendRewardScreenDoneButton::OnClick() {
    FrontendRewardMediator* mediator = myMediator.get();
    if (!mediator) return;
    // A repeat Done for the same card credits nothing, so it must not count the wallet up again.
    if (!mediator->Credits().done)
        if (FrontendEffectsButtonTrigger* trigger = effects.get())
            trigger->OnEffectsFinish = FrontendEffectsButtonTrigger::OnEffectsFinishDel::bind(
                mediator, &FrontendRewardMediator::OnTotalMoneyFinished);
    mediator->OnSuccessScreenDone();
}

void FrontendRewardScreenDoneButton::describe(eng::TypeBuilder<FrontendRewardScreenDoneButton>& b) {
    b.field("effects", &FrontendRewardScreenDoneButton::effects)
        .method("OnClick", &FrontendRewardScreenDoneButton::OnClick);
}

// ---- FrontendRewardSkipButton

void FrontendRewardSkipButton::on_start() { myMediator = FindRewardWidgetMediator(); }

// Only raises the mediator's flag; running counters read it in their next on_update and jump to
// their end.
void FrontendRewardSkipButton::OnClick() {
    if (FrontendRewardMediator* mediator = myMediator.get()) mediator->OnClickSkip();
}

void FrontendRewardSkipButton::describe(eng::TypeBuilder<FrontendRewardSkipButton>& b) {
    b.method("OnClick", &FrontendRewardSkipButton::OnClick);
}

// ---- FrontendRewardStar

void FrontendRewardStar::on_start() {
    // Takes the first sprite found under the children in their order. A sprite on the star's own
    // object is not considered, as the search starts one level down.
    if (!filledSprite.get())
        for (eng::Object* child : object().children())
            if (auto* sprite = child->get_in_children<eng::ui::Sprite>(true)) {
                filledSprite = eng::Ref<eng::ui::Sprite>(sprite);
                break;
            }
    if (!completedTweener.get()) completedTweener = eng::Ref<eng::ui::Tween>(object().get<eng::ui::Tween>());
}

// Called on every filling frame, so the two flags keep the effects and the sound to one start. The
// call that arms the star does not clear them.
void FrontendRewardStar::FireStartEffects() {
    if (!isEffectTriggered) {
        isEffectTriggered = true;
        PlayStartEffects(effectsOnStart);
    }
    if (!isAudioTriggered) {
        isAudioTriggered = true;
        FrontendUtils::PlayAdditionalOneShotSound(fillSound.get());
    }
}

// Meant to be called once a frame until it returns true. The first call only arms the star and
// returns false. With timeToFill 0.5 and frames of 0.2 s, the next calls reach ratios 0.4, 0.8 and
// 1.2; the last starts the tween, and later calls return true once OnTweenFinish has run.
bool FrontendRewardStar::IsStarWorkDone(bool isSkipping) {
    if (!isWorking) {
        timeFilledSoFar = 0;
        isTweenerTriggered = false;
        isTweenerFinished = false;
        isWorking = true;
        return false;
    }
    eng::ui::Tween* tween = completedTweener.get();
    // A skip fills the star and ends its tween in one call, without the start effects or the sound
    // if they have not fired yet. If the tween was already started, the star counts as done at
    // once, even while the tween is still playing.
    if (isSkipping) {
        if (isTweenerTriggered) return true;
        if (eng::ui::Sprite* sprite = filledSprite.get()) sprite->set_fill_amount(1);
        if (tween) {
            tween->play_forward();
            tween->finish_now();
        }
        isTweenerTriggered = true;
        isTweenerFinished = true;
        return true;
    }
    FireStartEffects();
    timeFilledSoFar += eng::Engine::current().clock().delta();
    // A star without a fill time is full at once.
    const float ratio = timeToFill > 0 ? timeFilledSoFar / timeToFill : 2.0f;
    if (eng::ui::Sprite* sprite = filledSprite.get()) sprite->set_fill_amount(std::clamp(ratio, 0.0f, 1.0f));
    // Strictly above 1 is needed, so a ratio of exactly 1 waits one more frame. The 2.0 used for a
    // star without a fill time passes straight away.
    if (ratio <= 1) return false;
    if (isTweenerTriggered) return isTweenerFinished;
    if (tween) {
        tween->play_forward();
        tween->add_on_finished(eng::Delegate<void()>::bind(this, &FrontendRewardStar::OnTweenFinish), true);
    } else {
        // Nothing to wait for.
        isTweenerFinished = true;
    }
    // This call still returns false, so a star without a tween reports done on the next one,
    // through the check above.
    isTweenerTriggered = true;
    return false;
}

void FrontendRewardStar::describe(eng::TypeBuilder<FrontendRewardStar>& b) {
    b.field("starOrder", &FrontendRewardStar::starOrder)
        .field("timeToFill", &FrontendRewardStar::timeToFill)
        .field("effectsOnStart", &FrontendRewardStar::effectsOnStart)
        .field("fillSound", &FrontendRewardStar::fillSound)
        .field("filledSprite", &FrontendRewardStar::filledSprite)
        .field("completedTweener", &FrontendRewardStar::completedTweener)
        .method("GetStarNumber", &FrontendRewardStar::GetStarNumber)
        .method("IsStarWorkDone", [](FrontendRewardStar& star,
                                     const eng::Value& skipping) { return star.IsStarWorkDone(skipping.as_bool()); })
        .method("OnTweenFinish", &FrontendRewardStar::OnTweenFinish);
}

// ---- The panel buttons

void FrontendRewardPanelButton::on_start() {
    delay.Reset();
    myMediator = FindRewardWidgetMediator();
}

// The press is acted on once the delay has run out, not at the click itself. The reset then
// readies the button for another press.
void FrontendRewardPanelButton::on_update() {
    if (!delay.IsTriggered()) return;
    Trigger();
    delay.Reset();
}

// This and the next two buttons only set the mediator's state to the matching finalise value; the
// work for that state is left to the mediator's own step.
void FrontendRewardTowerCompleteButton::Trigger() {
    if (FrontendRewardMediator* mediator = myMediator.get()) mediator->OnTowerCompletePanelDone();
}

void FrontendRewardDistrictCompleteButton::Trigger() {
    if (FrontendRewardMediator* mediator = myMediator.get()) mediator->OnDistrictCompletePanelDone();
}

void FrontendUnlockCompleteButton::Trigger() {
    if (FrontendRewardMediator* mediator = myMediator.get()) mediator->OnTowerUnlockPanelDone();
}

// With ShouldDoMediatorNotification set, the press does not reach the mediator; only with it clear
// does the state move to XPFinalise.
void FrontendRewardLevelUpButton::Trigger() {
    if (ShouldDoMediatorNotification) return;
    if (FrontendRewardMediator* mediator = myMediator.get()) mediator->OnLevelUpPanelDone();
}

void FrontendRewardTowerCompleteButton::describe(eng::TypeBuilder<FrontendRewardTowerCompleteButton>& b) {
    DescribePanelButton(b);
}

void FrontendRewardDistrictCompleteButton::describe(eng::TypeBuilder<FrontendRewardDistrictCompleteButton>& b) {
    DescribePanelButton(b);
}

void FrontendUnlockCompleteButton::describe(eng::TypeBuilder<FrontendUnlockCompleteButton>& b) {
    DescribePanelButton(b);
}

void FrontendRewardLevelUpButton::describe(eng::TypeBuilder<FrontendRewardLevelUpButton>& b) {
    DescribePanelButton(b);
    b.field("ShouldDoMediatorNotification", &FrontendRewardLevelUpButton::ShouldDoMediatorNotification);
}

// ---- FrontendScoreRewardPanel

namespace {

// State shared by the score panels of one engine. wasLast tells whether a floor was ever set,
// which the zeros in the other fields could not show.
struct ScoreRewardPanelStatics {
    int lastDistrict = 0;
    int lastTower = 0;
    int lastFloor = 0;
    bool lastIsReplay = false;
    bool wasLast = false;
    std::vector<eng::Ref<FrontendScoreRewardPanel>> these;
};

ScoreRewardPanelStatics& ScoreRewardPanels() { return eng::engine_local<ScoreRewardPanelStatics>(); }

}  // namespace

// The floor is stored before the panels are filled, and panels that have not started are passed
// over. They read the stored floor in on_start, so SetUI may come before or after a panel starts.
void FrontendScoreRewardPanel::SetUI(int district, int tower, int floor, bool isReplay) {
    ScoreRewardPanelStatics& statics = ScoreRewardPanels();
    statics.lastDistrict = district;
    statics.lastTower = tower;
    statics.lastFloor = floor;
    statics.lastIsReplay = isReplay;
    statics.wasLast = true;
    for (const eng::Ref<FrontendScoreRewardPanel>& ref : statics.these)
        if (FrontendScoreRewardPanel* panel = ref.get(); panel && panel->isInitalised)
            panel->Fill(district, tower, floor);
}

// Works on all started panels, not just this one, as it goes through SetUI. Without a mediator the
// panels and the stored floor stay as they were.
void FrontendScoreRewardPanel::SetUIFromReportCard() {
    const FrontendRewardMediator* mediator = FrontendRewardMediator::GetFromCustomisationCentral();
    if (!mediator) return;
    const FrontendReportCard& card = mediator->GetReportCard();
    SetUI(card.district, card.tower, card.floor, card.isReplayPlay);
}

// A panel is listed from its creation, before its labels are known. The search keeps it from being
// listed twice and so filled twice.
void FrontendScoreRewardPanel::on_create() {
    std::vector<eng::Ref<FrontendScoreRewardPanel>>& these = ScoreRewardPanels().these;
    const eng::Ref<FrontendScoreRewardPanel> self(this);
    if (std::find(these.begin(), these.end(), self) == these.end()) these.push_back(self);
}

void FrontendScoreRewardPanel::on_destroy() {
    std::vector<eng::Ref<FrontendScoreRewardPanel>>& these = ScoreRewardPanels().these;
    const eng::Ref<FrontendScoreRewardPanel> self(this);
    // Panels freed without their hook leave dead handles; they go too.
    std::erase_if(these, [&](const eng::Ref<FrontendScoreRewardPanel>& r) { return r == self || !r.get(); });
}

// A child that is missing or has no label gives an empty reference, which later writes skip, so a
// panel may carry just some of the six labels.
void FrontendScoreRewardPanel::on_start() {
    const auto findLabel = [this](const char* name) {
        eng::Object* child = object().find_child(name);
        return eng::Ref<eng::ui::Label>(child ? child->get<eng::ui::Label>() : nullptr);
    };
    greatScoreLabel = findLabel(greatScoreStr);
    goodScoreLabel = findLabel(goodScoreStr);
    badScoreLabel = findLabel(badScoreStr);
    greatRewardLabel = findLabel(greatRewardStr);
    goodRewardLabel = findLabel(goodRewardStr);
    badRewardLabel = findLabel(badRewardStr);
    isInitalised = true;
    const ScoreRewardPanelStatics& statics = ScoreRewardPanels();
    // Catches up with a SetUI call made before this panel started; if there was none, the labels
    // keep their scene text.
    if (statics.wasLast) Fill(statics.lastDistrict, statics.lastTower, statics.lastFloor);
}

// Without a map nothing is written. A floor with data sets only the great score's cutoff, and a
// floor without a record or its data puts MissingText on all six labels.
void FrontendScoreRewardPanel::Fill(int district, int tower, int floor) {
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    if (!map) return;
    const std::shared_ptr<CustomisationMapData::MapFloor> record = map->GetFloorData(district, tower, floor);
    if (record && record->floorData) {
        WriteRewardWidgetLabel(greatScoreLabel, FrontendUtils::FormatAmount(record->floorData->greatScoreCutoff));
        return;
    }
    for (const eng::Ref<eng::ui::Label>* label :
         {&greatScoreLabel, &goodScoreLabel, &badScoreLabel, &greatRewardLabel, &goodRewardLabel, &badRewardLabel})
        WriteRewardWidgetLabel(*label, MissingText);
}

void FrontendScoreRewardPanel::describe(eng::TypeBuilder<FrontendScoreRewardPanel>& b) {
    b.method("SetUIFromReportCard", &FrontendScoreRewardPanel::SetUIFromReportCard);
}

// ---- FrontendStarCount

void FrontendStarCount::on_start() {
    if (!label.get()) label = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>());
}

// Waits for the level data to load, then writes the total once. isSet ends the polling, so stars
// won later do not change this label.
void FrontendStarCount::on_update() {
    if (isSet || !LevelProgressionData::IsLoaded()) return;
    WriteRewardWidgetLabel(label, "}" + std::to_string(LevelProgressionData::GetTotalStarCount()));
    isSet = true;
}

void FrontendStarCount::describe(eng::TypeBuilder<FrontendStarCount>& b) {
    b.field("label", &FrontendStarCount::label);
}

// ---- FrontendStarRewardMediator

namespace {

struct StarRewardMediatorCache {
    eng::Ref<FrontendStarRewardMediator> cachedStaticReference;
};

}  // namespace

// The cached reference is used only while its object is alive and not being destroyed; otherwise
// the world is searched by type, not by object name. A failed search is not held against later
// calls, which search again.
FrontendStarRewardMediator* FrontendStarRewardMediator::GetFromCustomisationCentral() {
    StarRewardMediatorCache& cache = eng::engine_local<StarRewardMediatorCache>();
    if (FrontendStarRewardMediator* cached = cache.cachedStaticReference.get(); cached && !cached->destroying())
        return cached;
    eng::Engine* engine = eng::Engine::current_or_null();
    FrontendStarRewardMediator* found = engine ? engine->world().find_first<FrontendStarRewardMediator>() : nullptr;
    cache.cachedStaticReference = eng::Ref<FrontendStarRewardMediator>(found);
    return found;
}

// Reads the number between the first bar and the next one or the end: "StarsAnimated|42" and
// "StarsAnimated|42|7" both give 42. Text without a bar, an empty token or a number too large for
// an int gives 0.
int FrontendStarRewardMediator::ParseStoredTotal(std::string_view text) {
    const size_t split = text.find('|');
    if (split == std::string_view::npos) return 0;
    std::string_view token = text.substr(split + 1);
    token = token.substr(0, token.find('|'));
    int value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The end check refuses trailing characters: for "42a" the parse itself succeeds with 42, but
    // it stops before the "a", so the result is 0.
    return error == std::errc() && end == token.data() + token.size() ? value : 0;
}

// Without a preferences store the current total is kept. With no stored text, the current total is
// saved at once, so the entry exists from then on.
void FrontendStarRewardMediator::Load() {
    eng::Prefs* prefs = eng::Engine::current().prefs_or_null();
    if (!prefs) return;
    const std::string_view text = prefs->get_string_view(StarsAnimatedKey);
    if (text.empty()) {
        Save();
        return;
    }
    LastStarTotalAnimated = ParseStoredTotal(text);
}

// Writes the same form ParseStoredTotal reads, so the bar must stay in step between the two. The
// store is saved straight away and not left to a later save.
void FrontendStarRewardMediator::Save() {
    eng::Prefs* prefs = eng::Engine::current().prefs_or_null();
    if (!prefs) return;
    prefs->set_string(StarsAnimatedKey, std::string("StarsAnimated|") + std::to_string(LastStarTotalAnimated));
    prefs->save();
}

// The way to change the total so that it lasts: it is stored as well as set.
void FrontendStarRewardMediator::SetLastStarTotal(int newTotal) {
    LastStarTotalAnimated = newTotal;
    Save();
}

void FrontendStarRewardMediator::on_start() { Load(); }

// Setting the LastStarTotalAnimated property changes only the value in memory; SetLastStarTotal
// also writes it to the preferences.
void FrontendStarRewardMediator::describe(eng::TypeBuilder<FrontendStarRewardMediator>& b) {
    b.property(
         "LastStarTotalAnimated", [](const FrontendStarRewardMediator& m) { return m.LastStarTotalAnimated; },
         [](FrontendStarRewardMediator& m, int v) { m.LastStarTotalAnimated = v; })
        .method("SetLastStarTotal",
                [](FrontendStarRewardMediator& m, const eng::Value& total) {
                    m.SetLastStarTotal(static_cast<int>(total.as_int()));
                })
        .method("ResetLastStarTotal", &FrontendStarRewardMediator::ResetLastStarTotal)
        .method("Load", &FrontendStarRewardMediator::Load)
        .method("Save", &FrontendStarRewardMediator::Save);
}

}  // namespace qs
