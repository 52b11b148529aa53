#include "frontend/frontend_selector.hpp"

#include <cmath>

#include "core/scene_helpers.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/layout.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_utils.hpp"

namespace qs {

// ---- FrontendSelectorButton

void FrontendSelectorButton::OnClick() {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(FrontendSelectorScroller::ElementChangeEvent);
}

void FrontendSelectorButton::describe(eng::TypeBuilder<FrontendSelectorButton>& b) {
    b.field("selectorScroller", &FrontendSelectorButton::selectorScroller)
        .field("fsm", &FrontendSelectorButton::fsm)
        .field("index", &FrontendSelectorButton::index)
        .method("OnClick", &FrontendSelectorButton::OnClick);
}

// ---- FrontendSelectorScroller

namespace {
using SelectorDragFinished = eng::Delegate<void()>;
}  // namespace

void FrontendSelectorScroller::on_start() {
    eng::Object* parent = object().parent();
    parentDraggable = eng::Ref<eng::ui::DragPanel>(parent ? parent->get<eng::ui::DragPanel>() : nullptr);
    if (eng::ui::DragPanel* panel = parentDraggable.get())
        panel->drag_finished.add(SelectorDragFinished::bind(this, &FrontendSelectorScroller::CallbackDragHasFinished));
}

void FrontendSelectorScroller::on_destroy() {
    if (eng::ui::DragPanel* panel = parentDraggable.get())
        panel->drag_finished.remove(
            SelectorDragFinished::bind(this, &FrontendSelectorScroller::CallbackDragHasFinished));
}

void FrontendSelectorScroller::CallbackDragHasFinished() {
    FrontendUtils::SpringPanelToCell(&object(), parentDraggable.get(),
                                     SelectorDragFinished::bind(this, &FrontendSelectorScroller::NotifyCenterElement));
}

void FrontendSelectorScroller::NotifyCenterElement() {
    if (FrontendSelectorButton* centred = FrontendUtils::GetCenteredElementTag<FrontendSelectorButton>(&object()))
        newIndex = centred->index;
    SetCurrentIndex();
}

void FrontendSelectorScroller::SetCurrentIndex() {
    currentIndex = newIndex;
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(ElementChangeEvent);
}

void FrontendSelectorScroller::MoveElementToCenter(int index) {
    FrontendUtils::SpringCellToCenter<FrontendSelectorButton>(
        &object(), parentDraggable.get(), [index](const FrontendSelectorButton* b) { return b->index == index; },
        SelectorDragFinished::bind(this, &FrontendSelectorScroller::SetCurrentIndex));
    newIndex = index;
}

void FrontendSelectorScroller::on_update() {
    const float pos = FrontendUtils::GetClosestPanelPosition(&object(), parentDraggable.get());
    if (std::fabs(pos - lastPanelPosition) <= 1 - nearbyFraction) return;
    const float now = eng::Engine::current().clock().real_time_since_startup();
    if (now >= lastAudioPlayTime + minClipRepeatTime) {
        PlayUISound(nextTickClip.get());
        lastAudioPlayTime = now;
    }
    // Halves go to the even cell, as the position is read back on the next frame.
    lastPanelPosition = std::nearbyint(pos);
}

void FrontendSelectorScroller::describe(eng::TypeBuilder<FrontendSelectorScroller>& b) {
    b.field("newIndex", &FrontendSelectorScroller::newIndex)
        .field("nextTickClip", &FrontendSelectorScroller::nextTickClip)
        .field("minClipRepeatTime", &FrontendSelectorScroller::minClipRepeatTime)
        .field("nearbyFraction", &FrontendSelectorScroller::nearbyFraction)
        .field("fsm", &FrontendSelectorScroller::fsm)
        .field("lastPanelPosition", &FrontendSelectorScroller::lastPanelPosition)
        .field("lastAudioPlayTime", &FrontendSelectorScroller::lastAudioPlayTime)
        .field("parentDraggable", &FrontendSelectorScroller::parentDraggable)
        .property("currentIndex", [](const FrontendSelectorScroller& s) { return s.currentIndex; })
        .method("MoveElementToCenter",
                [](FrontendSelectorScroller& s, const eng::Value& v) { s.MoveElementToCenter(v.as_int()); });
}

// ---- FrontendDiscretePip

void FrontendDiscretePip::SetPipOn(bool on) {
    if (!pipOnGO.get() || !pipOffGO.get()) {
        pipOnGO = eng::Ref<eng::Object>(object().find_child("Sprite_PipOn"));
        pipOffGO = eng::Ref<eng::Object>(object().find_child("Sprite_PipOff"));
    }
    if (eng::Object* lit = pipOnGO.get()) lit->set_active(on);
    if (eng::Object* unlit = pipOffGO.get()) unlit->set_active(!on);
}

void FrontendDiscretePip::describe(eng::TypeBuilder<FrontendDiscretePip>& b) {
    b.field("pipOnGO", &FrontendDiscretePip::pipOnGO).field("pipOffGO", &FrontendDiscretePip::pipOffGO);
}

// ---- FrontendDiscreteScrollPips

void FrontendDiscreteScrollPips::CreatePips(int total, int initialIndex) {
    if (total != myPipsCount) {
        DeletePips();
        if (total > 1)
            for (int k = 0; k < total; ++k) CreateSinglePip((float(k) - float(total - 1) / 2) * float(pipGap));
        myPipsCount = total;
    }
    SetPip(initialIndex);
}

void FrontendDiscreteScrollPips::CreateSinglePip(float x) {
    if (!pipPrefab) return;
    eng::Object* pip = eng::instantiate(world(), *pipPrefab, &object());
    if (!pip) return;
    pip->set_local_scale(pipPrefab->root().scale);
    pip->set_local_position({x, 0, 0});
}

void FrontendDiscreteScrollPips::DeletePips() {
    // Each goes at once, so pips made right after are the only children.
    while (!object().children().empty()) world().destroy_now(object().children().back());
}

void FrontendDiscreteScrollPips::SetPip(int index) {
    if (index < 0) return;
    const std::vector<eng::Object*>& pips = object().children();
    for (size_t i = 0; i < pips.size(); ++i)
        if (FrontendDiscretePip* pip = pips[i]->get<FrontendDiscretePip>()) pip->SetPipOn(int(i) == index);
}

void FrontendDiscreteScrollPips::describe(eng::TypeBuilder<FrontendDiscreteScrollPips>& b) {
    b.field("myPipsCount", &FrontendDiscreteScrollPips::myPipsCount)
        .field("pipGap", &FrontendDiscreteScrollPips::pipGap)
        .field("pipPrefab", &FrontendDiscreteScrollPips::pipPrefab);
}

// ---- Back navigation

void FrontendBackLocationTracker::describe(eng::TypeBuilder<FrontendBackLocationTracker>& b) {
    b.field("lastPressedButton", &FrontendBackLocationTracker::lastPressedButton);
}

void FrontendBackLocationSave::OnClick() {
    // Navigation buttons in templates of their own cannot name the menu's tracker; a press finds it.
    if (!backLocationTracker.get())
        backLocationTracker = eng::Ref<FrontendBackLocationTracker>(world().find_first<FrontendBackLocationTracker>());
    if (FrontendBackLocationTracker* tracker = backLocationTracker.get())
        tracker->lastPressedButton = eng::Ref<eng::Object>(&object());
}

void FrontendBackLocationSave::describe(eng::TypeBuilder<FrontendBackLocationSave>& b) {
    b.field("backLocationTracker", &FrontendBackLocationSave::backLocationTracker)
        .method("OnClick", &FrontendBackLocationSave::OnClick);
}

void FrontendBackContextSensitive::OnClick() {
    if (bBackActivated || !backLocationTracker.get()) return;
    if (clickDelay > 0) {
        activationTimer = 0;
        bBackActivated = true;
        return;
    }
    PressRemembered();
}

void FrontendBackContextSensitive::on_update() {
    if (!bBackActivated) return;
    activationTimer += eng::Engine::current().clock().delta();
    if (activationTimer > clickDelay) Fire();
}

void FrontendBackContextSensitive::on_disable() {
    if (bBackActivated) Fire();
}

void FrontendBackContextSensitive::Fire() {
    activationTimer = 0;
    bBackActivated = false;
    PressRemembered();
}

void FrontendBackContextSensitive::PressRemembered() {
    FrontendBackLocationTracker* tracker = backLocationTracker.get();
    if (eng::Object* button = tracker ? tracker->lastPressedButton.get() : nullptr)
        world().broadcast_message(button, "OnClick");
}

void FrontendBackContextSensitive::describe(eng::TypeBuilder<FrontendBackContextSensitive>& b) {
    b.field("backLocationTracker", &FrontendBackContextSensitive::backLocationTracker)
        .field("clickDelay", &FrontendBackContextSensitive::clickDelay)
        .field("bBackActivated", &FrontendBackContextSensitive::bBackActivated)
        .field("activationTimer", &FrontendBackContextSensitive::activationTimer)
        .method("OnClick", &FrontendBackContextSensitive::OnClick);
}

}  // namespace qs
