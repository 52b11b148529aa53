/*
 * Turns one skill's training multipliers from the player profile into two bar fills and a number
 * label. RefreshDisplay is the way in: it reads the maximum and the multipliers into fields, then
 * DrawBars divides them by the maximum and writes the widgets. The position queries work from the
 * fill amounts last set on the sprites, so they are only current after a draw. The text queries
 * read the stored fields instead.
 */
#include "shops/frontend_hero_bar.hpp"

#include <algorithm>
#include <string>

#include "catalogue/customisation_mgr.hpp"
#include "catalogue/int_conversions.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_gear_mediator.hpp"

namespace qs {

namespace {

float HeroBarFilledEnd(const eng::ui::Sprite* bar) {
    return bar ? bar->object().local_scale().x * bar->fill_amount() : 0.0f;
}

}  // namespace

void FrontendUniversalHeroBar::on_start() {
    player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    cMgr = CustomisationMgr::GetFromCustomisationCentral();
    gearMediator = eng::Ref<FrontendGearMediator>(FrontendGearMediator::GetFromCustomisationCentral());
    RefreshDisplay();
}

// Without a profile the previous maximum stays, so the fills keep their scale.
void FrontendUniversalHeroBar::CalculateMax() {
    const CustomisationPlayer* profile = player.get();
    if (!profile) return;
    max = skillType == SkillType::Attack ? profile->GetDojoSkillsMaxAttackMultiplier()
                                         : profile->GetDojoSkillsMaxDefenseMultiplier();
}

float FrontendUniversalHeroBar::Fill(float multiplier) const {
    // A level without a highest multiplier would divide by zero.
    if (!(max > 0)) return 0;
    // Not clamped here: 1.5 against a maximum of 2 gives 0.75, but a multiplier above the maximum
    // gives more than 1.
    return multiplier / max;
}

void FrontendUniversalHeroBar::RefreshDisplay() {
    if (!player) player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    // Both go back to 1 first, so without a profile the current and next strengths are equal and
    // no next step is announced. The label's value is not reset.
    dojoMultiplier = 1;
    nextDojoMultiplier = 1;
    CalculateMax();
    if (const CustomisationPlayer* profile = player.get()) {
        const bool attack = skillType == SkillType::Attack;
        dojoMultiplier =
            attack ? profile->GetDojoSkillsDisplayAttackMultiplier() : profile->GetDojoSkillsDisplayDefenseMultiplier();
        nextDojoMultiplier =
            attack ? profile->GetDojoSkillsNextAttackMultiplier() : profile->GetDojoSkillsNextDefenseMultiplier();
        // Feeds only the label; the fills come from the two multipliers above.
        fullDojoMultiplier =
            float(attack ? profile->GetDojoSkillsAttackDisplayValue() : profile->GetDojoSkillsDefenseDisplayValue());
    }
    DrawBars();
}

void FrontendUniversalHeroBar::DrawBars() {
    const float current = Fill(dojoMultiplier);
    if (eng::ui::Sprite* bar = currentFillBar.get()) bar->set_fill_amount(current);
    // The next step never shows short of the current strength.
    if (eng::ui::Sprite* bar = modifiedFillBar.get()) bar->set_fill_amount(std::max(current, Fill(nextDojoMultiplier)));
    if (eng::ui::Label* label = progressLabel.get()) label->set_text(CurrentDojoValueString());
}

std::string FrontendUniversalHeroBar::CurrentDojoValueString() const {
    return std::to_string(catalogue::TruncateToInt(fullDojoMultiplier));
}

std::string FrontendUniversalHeroBar::NextDojoValueString() const {
    return "+ " + std::to_string(catalogue::TruncateToInt(nextDojoMultiplier - dojoMultiplier));
}

float FrontendUniversalHeroBar::RightOfCurrentBarPosition() const { return HeroBarFilledEnd(currentFillBar.get()); }

float FrontendUniversalHeroBar::CentreOfModifiedBarPosition() const {
    // Midpoint of the stretch between the two filled ends: ends at 50 and 90 give 70.
    return (HeroBarFilledEnd(currentFillBar.get()) + HeroBarFilledEnd(modifiedFillBar.get())) / 2;
}

bool FrontendUniversalHeroBar::CurrentBarIsEmpty() const {
    const eng::ui::Label* label = progressLabel.get();
    const float labelWidth = label ? label->object().local_scale().x : 0.0f;
    // Empty here means too short to hold the label with 10 units to spare, or untrained at exactly
    // 1. With a label 30 wide, a filled length of 39 is empty and 40 is not.
    return RightOfCurrentBarPosition() < labelWidth + 10 || dojoMultiplier == 1.0f;
}

void FrontendUniversalHeroBar::describe(eng::TypeBuilder<FrontendUniversalHeroBar>& b) {
    using H = FrontendUniversalHeroBar;
    b.field("skillType", &H::skillType)
        .field("currentFillBar", &H::currentFillBar)
        .field("modifiedFillBar", &H::modifiedFillBar)
        .field("progressLabel", &H::progressLabel)
        .field("nextLabel", &H::nextLabel)
        .field("fsm", &H::fsm)
        .method("RefreshDisplay", &H::RefreshDisplay)
        .method("DrawBars", &H::DrawBars)
        .property("CurrentDojoValueString", &H::CurrentDojoValueString)
        .property("FormatProgress", &H::FormatProgress)
        .property("NextDojoValueString", &H::NextDojoValueString)
        .property("ShouldDisplayNextDojoValue", &H::ShouldDisplayNextDojoValue)
        .property("RightOfCurrentBarPosition", &H::RightOfCurrentBarPosition)
        .property("CentreOfCurrentBarPosition", &H::CentreOfCurrentBarPosition)
        .property("CentreOfModifiedBarPosition", &H::CentreOfModifiedBarPosition)
        .property("CurrentBarIsEmpty", &H::CurrentBarIsEmpty);
}

}  // namespace qs
