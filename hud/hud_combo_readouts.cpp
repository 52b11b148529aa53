/*
 * Keeps small HUD read-outs in step with the score manager. Each read-out subscribes in on_create,
 * reads the current value in on_start to cover changes it was not told of, and unsubscribes in
 * on_destroy. Between those, events drive one setter per class, which either writes digits to a
 * label or switches the read-out's own object on and off. The combo guide stands apart: it passes
 * its combo to a renderer on a click.
 */
#include "hud/hud_combo_readouts.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>

#include "combat/combo_renderer.hpp"
#include "engine/core/delegate.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/score_manager.hpp"

namespace qs {

namespace {

using ReadoutCountHandler = eng::Event<int>::Handler;
using ReadoutMultiplierHandler = eng::Event<float>::Handler;

// Rounded down, saturating: designer multipliers are data and may be anything.
int ReadoutWholeMultiplier(float m) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it. As 0
    // it is written as a plain digit and keeps the visibility object hidden.
    if (std::isnan(m)) return 0;
    // Floor, not truncation: 2.9 gives 2 and -0.5 gives -1.
    const float whole = std::floor(m);
    // As a float, INT_MAX rounds up to 2147483648, one more than an int holds, so the test has to
    // be >= for the cast to stay in range.
    if (whole >= float(INT_MAX)) return INT_MAX;
    if (whole <= float(INT_MIN)) return INT_MIN;
    return int(whole);
}

void ReadoutShowDigits(eng::ui::Label* label, int value) {
    if (!label) return;
    // Room for the longest 32-bit value, -2147483648 with its 11 characters, so the conversion
    // cannot run out of space and ec needs no test. to_chars writes no terminator, which is why
    // the text is bounded by end.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    const std::string_view text(digits, size_t(end - digits));
    // The label is set just when its digits change, so repeated events with the same value cost a
    // comparison.
    if (label->text() != text) label->set_text(std::string(text));
}

void ReadoutSetActive(eng::Object& object, bool on) {
    if (object.active_self() != on) object.set_active(on);
}

}  // namespace

// ---- combo guide

void HUDComboGuide::OnClick() {
    // Without a renderer the click does nothing. The guide keeps its combo, so a later click hands
    // over the same one.
    if (ComboRenderer* r = renderer.get()) r->SetCombo(combo);
}

void HUDComboGuide::describe(eng::TypeBuilder<HUDComboGuide>& b) {
    b.field("renderer", &HUDComboGuide::renderer).method("OnClick", &HUDComboGuide::OnClick);
}

// ---- hit counter

void HUDHitCounterLabel::on_create() {
    // An object without a label leaves this empty, and ReadoutShowDigits then skips the write.
    Label_ = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>());
    if (ScoreManager* m = ScoreManager::Instance()) {
        // Remembered so that on_destroy unsubscribes from this very manager, whatever Instance()
        // returns by then.
        subscribedTo_ = eng::Ref<ScoreManager>(m);
        // Both events carry the count to show, so a reset needs no handler of its own.
        m->HitAdded.add(ReadoutCountHandler::bind(this, &HUDHitCounterLabel::SetHitCounter));
        m->HitsReset.add(ReadoutCountHandler::bind(this, &HUDHitCounterLabel::SetHitCounter));
    }
}

void HUDHitCounterLabel::on_start() {
    if (ScoreManager* m = ScoreManager::Instance()) SetHitCounter(m->CurrentTotalHitCount());
}

void HUDHitCounterLabel::SetHitCounter(int count) { ReadoutShowDigits(Label_.get(), count); }

void HUDHitCounterLabel::on_destroy() {
    if (ScoreManager* m = subscribedTo_.get()) {
        // The delegates are rebuilt here and must name the same object and method as in on_create,
        // or the handler would stay on the event after this object has gone.
        m->HitAdded.remove(ReadoutCountHandler::bind(this, &HUDHitCounterLabel::SetHitCounter));
        m->HitsReset.remove(ReadoutCountHandler::bind(this, &HUDHitCounterLabel::SetHitCounter));
    }
}

void HUDHitCounterVisibility::on_create() {
    if (ScoreManager* m = ScoreManager::Instance()) {
        subscribedTo_ = eng::Ref<ScoreManager>(m);
        m->HitAdded.add(ReadoutCountHandler::bind(this, &HUDHitCounterVisibility::SetHitCounter));
        m->HitsReset.add(ReadoutCountHandler::bind(this, &HUDHitCounterVisibility::SetHitCounter));
    }
}

void HUDHitCounterVisibility::on_enable() {
    const ScoreManager* m = subscribedTo_.get();
    // Hides the object again when something else enables it while there is nothing to show. It
    // never has to show it, since it runs on an object just enabled.
    if (m && m->CurrentTotalHitCount() <= 1) ReadoutSetActive(object(), false);
}

void HUDHitCounterVisibility::on_start() {
    if (ScoreManager* m = ScoreManager::Instance()) SetHitCounter(m->CurrentTotalHitCount());
}

// A single hit stays hidden; the second one brings the object up, and a reset to 0 or 1 hides it.
void HUDHitCounterVisibility::SetHitCounter(int count) { ReadoutSetActive(object(), count > 1); }

void HUDHitCounterVisibility::on_destroy() {
    if (ScoreManager* m = subscribedTo_.get()) {
        m->HitAdded.remove(ReadoutCountHandler::bind(this, &HUDHitCounterVisibility::SetHitCounter));
        m->HitsReset.remove(ReadoutCountHandler::bind(this, &HUDHitCounterVisibility::SetHitCounter));
    }
}

// ---- multiplier

void HUDScoreMultiplierLabel::on_create() {
    Label_ = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>());
    if (ScoreManager* m = ScoreManager::Instance()) {
        subscribedTo_ = eng::Ref<ScoreManager>(m);
        m->MultiplierIncreased.add(ReadoutMultiplierHandler::bind(this, &HUDScoreMultiplierLabel::SetMultiplier));
        m->MultiplierReset.add(ReadoutMultiplierHandler::bind(this, &HUDScoreMultiplierLabel::SetMultiplier));
    }
}

void HUDScoreMultiplierLabel::on_start() {
    if (ScoreManager* m = ScoreManager::Instance()) SetMultiplier(m->CurrentMultiplier());
}

void HUDScoreMultiplierLabel::SetMultiplier(float newMultiplier) {
    // Goes through the same rounding as the visibility class, so the digits and the threshold
    // agree on the whole number.
    ReadoutShowDigits(Label_.get(), ReadoutWholeMultiplier(newMultiplier));
}

void HUDScoreMultiplierLabel::on_destroy() {
    if (ScoreManager* m = subscribedTo_.get()) {
        m->MultiplierIncreased.remove(ReadoutMultiplierHandler::bind(this, &HUDScoreMultiplierLabel::SetMultiplier));
        m->MultiplierReset.remove(ReadoutMultiplierHandler::bind(this, &HUDScoreMultiplierLabel::SetMultiplier));
    }
}

void HUDScoreMultiplierVisibility::on_create() {
    if (ScoreManager* m = ScoreManager::Instance()) {
        subscribedTo_ = eng::Ref<ScoreManager>(m);
        m->MultiplierIncreased.add(ReadoutMultiplierHandler::bind(this, &HUDScoreMultiplierVisibility::SetMultiplier));
        m->MultiplierReset.add(ReadoutMultiplierHandler::bind(this, &HUDScoreMultiplierVisibility::SetMultiplier));
    }
}

void HUDScoreMultiplierVisibility::on_enable() {
    const ScoreManager* m = subscribedTo_.get();
    if (m && m->CurrentMultiplier() <= 1.0f) ReadoutSetActive(object(), false);
}

void HUDScoreMultiplierVisibility::on_start() {
    if (ScoreManager* m = ScoreManager::Instance()) SetMultiplier(m->CurrentMultiplier());
}

void HUDScoreMultiplierVisibility::SetMultiplier(float newMultiplier) {
    // The whole number decides: 1.9 rounds down to 1 and hides the object, 2.0 shows it.
    ReadoutSetActive(object(), ReadoutWholeMultiplier(newMultiplier) > 1);
}

void HUDScoreMultiplierVisibility::on_destroy() {
    if (ScoreManager* m = subscribedTo_.get()) {
        m->MultiplierIncreased.remove(
            ReadoutMultiplierHandler::bind(this, &HUDScoreMultiplierVisibility::SetMultiplier));
        m->MultiplierReset.remove(ReadoutMultiplierHandler::bind(this, &HUDScoreMultiplierVisibility::SetMultiplier));
    }
}

}  // namespace qs
