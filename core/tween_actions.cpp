/*
 * Resolves a list of targets, starts one group of tweens on them and counts how many run.
 * FireAndForgetTween finishes right after starting. PlayTween gives each started tween a callback
 * that counts down to zero, then sends its event and finishes; meanwhile its updates can switch
 * off targets whose own tweens have ended in the chosen direction. Start rebuilds the shared lists
 * on each entry, and PlayTween takes its callbacks back on exit, re-entry and destruction.
 */
#include "core/tween_actions.hpp"

#include "engine/types/types.hpp"

namespace qs {

int FireAndForgetTween::Start(const eng::Delegate<void()>* callback, eng::ui::DisableCondition disable, bool& skipped) {
    using eng::ui::Direction;
    targets_.clear();
    own_.clear();
    started_.clear();
    for (const eng::fsm::Target& t : TweenTargets) {
        eng::Object* o = t.resolve(fsm());
        if (!o) continue;
        targets_.emplace_back(o);
        std::vector<eng::Ref<eng::ui::Tween>> mine;
        for (eng::ui::Tween* tween : eng::ui::tweens_of(o, false)) mine.emplace_back(tween);
        // Pushed together with its target, so own_[i] belongs to targets_[i]; an unresolved target
        // gets an entry in neither list.
        own_.push_back(std::move(mine));
    }

    int running = 0;
    skipped = false;
    for (const eng::Ref<eng::Object>& target : targets_) {
        eng::Object* o = target.get();
        if (!o) continue;
        if (!o->active_in_hierarchy()) {
            if (ifDisabledOnPlay != eng::ui::EnableCondition::EnableThenPlay) {
                skipped = true;
                continue;
            }
            o->set_active(true);
        }
        const std::vector<eng::ui::Tween*> tweens = eng::ui::tweens_of(o, includeChildren);
        // Only a target with no tweens of any group goes off here; one whose tweens belong to
        // other groups stays on.
        if (tweens.empty() && disable != eng::ui::DisableCondition::DoNotDisable) o->set_active(false);
        for (eng::ui::Tween* tween : tweens) {
            if (tween->tween_group != tweenGroup) continue;
            ++running;
            if (playDirection == Direction::Toggle) {
                tween->toggle();
            } else {
                const bool forward = playDirection == Direction::Forward;
                if (resetOnPlay || (resetIfDisabled && !tween->enabled())) {
                    // Rewinds to the start of the direction it is about to play in.
                    tween->play(forward);
                    tween->reset_to_beginning();
                }
                tween->play(forward);
            }
            if (callback) {
                tween->add_on_finished(*callback, true);
                started_.emplace_back(tween);
            }
        }
    }
    return running;
}

void FireAndForgetTween::on_enter() {
    bool skipped = false;
    Start(nullptr, eng::ui::DisableCondition::DoNotDisable, skipped);
    finish();
}

void FireAndForgetTween::describe(eng::TypeBuilder<FireAndForgetTween>& b) {
    using T = FireAndForgetTween;
    b.base<eng::fsm::Action>()
        .field("TweenTargets", &T::TweenTargets)
        .field("tweenGroup", &T::tweenGroup)
        .field("playDirection", &T::playDirection)
        .field("resetOnPlay", &T::resetOnPlay)
        .field("resetIfDisabled", &T::resetIfDisabled)
        .field("ifDisabledOnPlay", &T::ifDisabledOnPlay)
        .field("includeChildren", &T::includeChildren)
        .field("trigger", &T::trigger);
}

PlayTween::PlayTween() : link_(std::make_shared<Link>()) {
    link_->self = this;
    // Copies of one functor delegate compare equal, so the callbacks can be taken off again.
    std::shared_ptr<Link> link = link_;
    // A copy of this delegate may outlive the action, so it captures the link and not this; the
    // null set by the destructor turns a late call into a no-op.
    callback_ = eng::Delegate<void()>([link] {
        if (link->self) link->self->OnTweenFinished();
    });
}

PlayTween::~PlayTween() {
    link_->self = nullptr;
    Detach();
}

void PlayTween::Detach() {
    for (const auto& t : started_)
        if (eng::ui::Tween* tween = t.get()) tween->remove_on_finished(callback_);
    started_.clear();
}

void PlayTween::on_enter() {
    // Re-entry starts a fresh count, so callbacks left from the previous visit must go first or
    // they would lower it.
    Detach();
    bool skipped = false;
    running_ = Start(&callback_, disableWhenFinished, skipped);
    // Nothing will report back in this case, so the action ends here, without sending the event.
    if (skipped && running_ == 0) finish();
}

void PlayTween::on_update() {
    if (disableWhenFinished != eng::ui::DisableCondition::DoNotDisable) DisableFinishedTargets();
}

void PlayTween::on_exit() { Detach(); }

void PlayTween::DisableFinishedTargets() {
    // The cast needs each disabling condition to share its numeric value with the direction it
    // stands for.
    const auto wanted = static_cast<eng::ui::Direction>(static_cast<int>(disableWhenFinished));
    for (size_t i = 0; i < targets_.size(); ++i) {
        eng::Object* o = targets_[i].get();
        if (!o) continue;
        if (own_[i].empty()) {
            o->set_active(false);
            continue;
        }
        bool any = false;
        bool done = true;
        for (const auto& t : own_[i]) {
            const eng::ui::Tween* tween = t.get();
            if (!tween || tween->tween_group != tweenGroup) continue;
            any = true;
            if (tween->enabled() || tween->direction() != wanted) done = false;
        }
        // Without the check on any, a target whose tweens all belong to other groups or are gone
        // would count as done.
        if (any && done) o->set_active(false);
    }
}

void PlayTween::OnTweenFinished() {
    if (finished() || running_ <= 0) return;
    // With three tweens running, the first two reports leave 2 and 1 and return; the third reaches
    // 0 and goes on.
    if (--running_ > 0) return;
    if (disableWhenFinished != eng::ui::DisableCondition::DoNotDisable) DisableFinishedTargets();
    started_.clear();
    send_event("TweenFinished");
    finish();
}

void PlayTween::describe(eng::TypeBuilder<PlayTween>& b) {
    b.base<FireAndForgetTween>().field("disableWhenFinished", &PlayTween::disableWhenFinished);
}

void register_tween_action_types() {
    eng::register_type<FireAndForgetTween>("core.FireAndForgetTween");
    eng::register_type<PlayTween>("core.PlayTween");
}

}  // namespace qs
