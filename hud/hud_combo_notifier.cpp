/*
 * Announces combos in a ring of slots. PushDisplayCombo fills the next slot and queues the combo
 * in displayCombos; on_update counts the queue down, starts FlyOut for the oldest entry once it
 * has expired and shifts the slot positions. Labels are not switched directly: the other methods
 * set the wants flags, and EnforceVisibility turns these into active objects at the end of each
 * update. The animating flag makes fly-outs run one after another, and ResetTweeners clears it.
 */
#include "hud/hud_combo_notifier.hpp"

#include "combat/combo.hpp"
#include "combat/input_recognition_manager.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/localization.hpp"
#include "core/scene_helpers.hpp"
#include "core/singleton.hpp"
#include "core/text_case.hpp"
#include "engine/core/delegate.hpp"
#include "engine/locale/locale.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

// The one-shot finish callback a fly-out leaves on the slot's position tween.
eng::Delegate<void()> ComboNotifierResetCallback(HUDComboNotifier* n) {
    // The cast picks the overload without an argument. The delegate is built anew for adding and
    // for removing, so both have to name the same object and method.
    return eng::Delegate<void()>::bind(n, static_cast<void (HUDComboNotifier::*)()>(&HUDComboNotifier::ResetTweeners));
}

void ComboNotifierShow(const eng::Ref<eng::Object>& label, bool on) {
    // Runs for each label in every update, hence the comparison: set_active is called just on a
    // change.
    if (eng::Object* o = label.get(); o && o->active_self() != on) o->set_active(on);
}

}  // namespace

void HUDComboNotifier::on_start() {
    player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    // The three arrays filled here stay parallel to comboNotifiers. An empty slot still adds an
    // entry to each, or the indices after it would belong to the wrong slot.
    for (size_t i = 0; i < comboNotifiers.size(); ++i) {
        eng::Object* slot = comboNotifiers[i].get();
        comboNotifierIndices.push_back(int(i));
        originalComboNotifierTransforms.push_back(slot ? slot->local_position() : eng::Vec3{});
        Notifier n;
        n.notifier = comboNotifiers[i];
        if (slot) {
            n.nameTransform = eng::Ref<eng::Object>(slot->find_child("Label_COMBO_NAME"));
            n.pointsTransform = eng::Ref<eng::Object>(slot->find_child("Label_REWARD_AMOUNT"));
        }
        notifiers.push_back(n);
    }
    if (InputRecognitionManager* m = InputRecognitionManager::Instance()) m->RegisterComboNotifier(this);
    const LevelManager* level = LevelManager::InstanceIfExists();
    isEndless = level && level->CurrentLevelType() == LevelType::Endless;
}

void HUDComboNotifier::on_destroy() {
    if (auto* m = ExistingInstance<InputRecognitionManager>()) m->UnregisterComboNotifier(this);
}

eng::Routine HUDComboNotifier::PushDisplayCombo(std::shared_ptr<Combo> combo) {
    // The slots are built at start; before it there is nowhere to show anything.
    if (nextNotifier >= int(notifiers.size()) || !combo || !combo->Definition) co_return;
    const catalogue::ComboDefinition& d = *combo->Definition;
    Notifier& slot = notifiers[size_t(nextNotifier)];
    DisplayCombo shown{combo, DisplayComboTimeout, slot.notifier};

    if (!Singleton<CinematicMode>::Instance().IsActive() && !comboAudio.empty()) {
        // Counted before the push below, so a combo on an empty display plays clip 0. With 3
        // clips, one that finds 5 on display plays clip 2, the last. Cinematic mode mutes the
        // clip, but the combo still takes its slot.
        const size_t k = displayCombos.size();
        PlayUISound(comboAudio[k < comboAudio.size() ? k : comboAudio.size() - 1].get());
    }
    displayCombos.push_back(std::move(shown));

    if (eng::ui::Label* name = slot.nameTransform ? slot.nameTransform->get<eng::ui::Label>() : nullptr) {
        name->set_text(ToUpperInCurrentLanguage(Localization::Localize(d.fancyNameLocalisationKey)));
        slot.wantsNameActive = true;
    }
    eng::ui::Label* reward = slot.pointsTransform ? slot.pointsTransform->get<eng::ui::Label>() : nullptr;
    if (reward && !isEndless) {
        const CustomisationPlayer* p = player.get();
        // A reward of 100 with a multiplier of 1.5 is written as 150; without a player the
        // multiplier is 1.
        reward->set_text(eng::round_trip(float(d.rewardAmount) * (p ? p->GetComboScoreMultiplier() : 1.f)));
        slot.wantsRewardActive = true;
    }
    nextNotifier = nextNotifier + 1 < int(notifiers.size()) ? nextNotifier + 1 : 0;
}

void HUDComboNotifier::on_update() {
    const eng::Clock& clock = eng::Engine::current().clock();
    const float t = clock.real_time_since_startup() - showStarted;
    const size_t slots = originalComboNotifierTransforms.size();
    if (t <= fadeDelay && slots > 0) {
        // The curve is read at seconds since the fly-out began, not at a fraction of fadeDelay, so
        // its keys should span 0 to fadeDelay.
        const float c = scoreFlyingCurve.evaluate(t);
        for (size_t i = 0; i < comboNotifiers.size() && i < comboNotifierIndices.size(); ++i) {
            eng::Object* slot = comboNotifiers[i].get();
            if (!slot) continue;
            // The slot moves to position a from a + 1, wrapped, which undoes the step ShiftSlots
            // took. Going from height 60 to 100 with c at 0.25 gives 60 + 40 * 0.25 = 70.
            const size_t a = size_t(comboNotifierIndices[i]);
            const eng::Vec3 q = originalComboNotifierTransforms[a];
            const eng::Vec3 p = originalComboNotifierTransforms[a + 1 < slots ? a + 1 : 0];
            slot->set_local_position({p.x, p.y + (q.y - p.y) * c, p.z});
        }
    }

    if (!displayCombos.empty()) {
        const float dt = clock.delta();
        for (DisplayCombo& d : displayCombos) d.timeout -= dt;
        // One entry leaves per update; a second that has expired as well goes in the next one.
        if (displayCombos.front().timeout <= 0) {
            start_routine(FlyOut(displayCombos.front()));
            // FlyOut took its own copy of the entry, so it can wait its turn after this erase.
            displayCombos.erase(displayCombos.begin());
            ShiftSlots();
        }
    }
    EnforceVisibility();
}

void HUDComboNotifier::ShiftSlots() {
    // With 3 slots, indices 0, 1, 2 become 2, 0, 1: the front slot goes to the back and the others
    // move up one.
    for (int& index : comboNotifierIndices)
        if (--index < 0) index = int(comboNotifierIndices.size()) - 1;
}

eng::Routine HUDComboNotifier::FlyOut(DisplayCombo leaving) {
    while (animating) co_await eng::end_of_frame();
    int which = -1;
    for (size_t i = 0; i < comboNotifiers.size(); ++i)
        if (comboNotifiers[i] == leaving.notifier) {
            which = int(i);
            break;
        }
    if (which < 0 || which >= int(notifiers.size())) co_return;
    whichFlyingNotifier = which;
    eng::Object* slot = comboNotifiers[size_t(which)].get();

    eng::ui::PositionTween* position = slot ? slot->get<eng::ui::PositionTween>() : nullptr;
    topPosition = eng::Ref<eng::ui::PositionTween>(position);
    if (position) {
        position->add_on_finished(ComboNotifierResetCallback(this), true);
        position->set_enabled(true);
    }
    eng::ui::AlphaTween* alpha = slot ? slot->get<eng::ui::AlphaTween>() : nullptr;
    topAlpha = eng::Ref<eng::ui::AlphaTween>(alpha);
    if (alpha) alpha->set_enabled(true);

    Notifier& n = notifiers[size_t(which)];
    // Raised again because an earlier fly-out of the same slot may have lowered them while this
    // one waited.
    n.wantsNameActive = true;
    if (!isEndless) n.wantsRewardActive = true;
    // Restarts the slide of the slots in on_update.
    showStarted = eng::Engine::current().clock().real_time_since_startup();
    animating = true;
    // Only the position tween's end finishes a fly-out; without one, every later fly-out would
    // wait behind this one for ever.
    if (!position) ResetTweeners();
}

void HUDComboNotifier::ResetTweeners() {
    if (eng::ui::PositionTween* position = topPosition.get()) {
        // Cut short before its end, the tween still holds the callback; the next fly-out adds
        // its own.
        position->remove_on_finished(ComboNotifierResetCallback(this));
        position->reset_to_beginning();
        position->set_enabled(false);
    }
    if (eng::ui::AlphaTween* alpha = topAlpha.get()) {
        alpha->reset_to_beginning();
        alpha->set_enabled(false);
    }
    if (whichFlyingNotifier >= 0 && whichFlyingNotifier < int(notifiers.size())) {
        Notifier& n = notifiers[size_t(whichFlyingNotifier)];
        n.wantsNameActive = false;
        n.wantsRewardActive = false;
    }
    // Lets a FlyOut that is waiting at the end of the frame go ahead.
    animating = false;
}

void HUDComboNotifier::EnforceVisibility() {
    const bool cinematic = Singleton<CinematicMode>::Instance().IsActive();
    // Cinematic mode leaves the wants flags alone, so labels still wanted come back when it ends.
    for (const Notifier& n : notifiers) {
        ComboNotifierShow(n.pointsTransform, !cinematic && n.wantsRewardActive);
        ComboNotifierShow(n.nameTransform, !cinematic && n.wantsNameActive);
    }
    if (!cinematic || !animating) return;
    // A missing alpha tween is skipped; a fly-out without a position tween has already ended.
    if (eng::ui::AlphaTween* alpha = topAlpha.get()) alpha->finish_now();
    // Finished after the alpha tween because its callback may already end the fly-out. The call
    // below covers both cases, as a repeat just rewinds the tweens and clears the same flags.
    if (eng::ui::PositionTween* position = topPosition.get()) position->finish_now();
    ResetTweeners();
}

void HUDComboNotifier::describe(eng::TypeBuilder<HUDComboNotifier>& b) {
    // ResetTweeners goes through a lambda because its bare name is overloaded.
    b.field("fadeDelay", &HUDComboNotifier::fadeDelay)
        .field("scoreFlyingCurve", &HUDComboNotifier::scoreFlyingCurve)
        .field("DisplayComboTimeout", &HUDComboNotifier::DisplayComboTimeout)
        .field("comboNotifiers", &HUDComboNotifier::comboNotifiers)
        .field("comboAudio", &HUDComboNotifier::comboAudio)
        .method("ResetTweeners", [](HUDComboNotifier& n) { n.ResetTweeners(); });
}

}  // namespace qs
