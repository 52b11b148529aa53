/*
 * Matches new waves with showings of the HUD and sends the title's state machine one event for
 * each match. A change of the wave number only sets or clears a request, and a showing only adds
 * to a count; a routine on the hub brings the two together at a frame's end. Everything depends on
 * on_start finding the hub: without it nothing is subscribed and no event is sent.
 */
#include "hud/hud_wave_title.hpp"

#include "engine/types/types.hpp"
#include "hud/hud_updates.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {
using WaveTitleChangedHandler = eng::Delegate<void(float)>;
using WaveTitleShownHandler = HUDUpdates::OnHUDShowDel;
}  // namespace

void HUDWaveTitle::on_start() {
    eng::Object* root = world().find("UI Root(Clone)");
    HUDUpdates* hub = root ? root->get<HUDUpdates>() : nullptr;
    if (!hub) return;
    myManager = eng::Ref<HUDUpdates>(hub);
    myPlayer = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    if (HUDNumber* number = waveNumber.get())
        number->Changed.add(WaveTitleChangedHandler::bind(this, &HUDWaveTitle::TryShowWaveLabel));
    hub->OnHUDShow.add(WaveTitleShownHandler::bind(this, &HUDWaveTitle::DoShowWaveLabel));
    subscribed_ = true;
    ResetWaveNumber();
}

void HUDWaveTitle::on_update() {
    // The read polls the number's provider, which raises Changed for a new wave.
    if (HUDNumber* number = waveNumber.get()) lastWaveNumber = number->IntValue();
}

void HUDWaveTitle::on_destroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (HUDNumber* number = waveNumber.get())
        number->Changed.remove(WaveTitleChangedHandler::bind(this, &HUDWaveTitle::TryShowWaveLabel));
    if (HUDUpdates* hub = myManager.get()) {
        hub->OnHUDShow.remove(WaveTitleShownHandler::bind(this, &HUDWaveTitle::DoShowWaveLabel));
        // The routine belongs to the hub, not to this object, so it is stopped here by hand.
        if (eng::routine_running(serving_)) hub->stop_routine(serving_);
    }
}

void HUDWaveTitle::ResetWaveNumber() {
    if (HUDNumber* number = waveNumber.get()) number->SetIntProvider([] { return 0; });
}

// The test is strict: with 5 waves skipped, wave 5 asks for nothing and wave 6 sets the request. A
// later value at or below the limit withdraws a request not yet served.
void HUDWaveTitle::TryShowWaveLabel(float newValue) {
    const CustomisationPlayer* profile = myPlayer.get();
    const int skipped = profile ? profile->GetEndlessStartModifier() : 0;
    requestShowWaveLabel = newValue > float(skipped);
}

void HUDWaveTitle::DoShowWaveLabel() {
    HUDUpdates* hub = myManager.get();
    if (!hub) return;
    if (eng::routine_running(serving_)) {
        ++pendingShowings_;
        return;
    }
    // A routine that is not running was ended with its object, and the showings it was serving
    // went with it.
    pendingShowings_ = 1;
    serving_ = hub->start_routine(ServeShowings(eng::Ref<HUDWaveTitle>(this)));
}

eng::Routine HUDWaveTitle::ServeShowings(eng::Ref<HUDWaveTitle> title) {
    for (;;) {
        const HUDWaveTitle* waiting = title.get();
        if (!waiting || waiting->pendingShowings_ <= 0) break;
        co_await eng::end_of_frame();
        // The title is looked up again because it may have gone during the wait.
        if (HUDWaveTitle* served = title.get()) served->ServeAtFrameEnd();
    }
}

// A showing without a request stays pending and is tried again at the next frame's end. With two
// showings and one request, one is served and the other waits for the next new wave.
void HUDWaveTitle::ServeAtFrameEnd() {
    if (!requestShowWaveLabel || pendingShowings_ <= 0) return;
    // Written before the event, so the machine finds the new total when it reacts.
    if (HUDNumber* max = waveMax.get())
        if (const LevelManager* level = LevelManager::InstanceIfExists())
            max->Value = float(level->CalculateNumberOfWavesInLevel());
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("FSM_Event_Update_Wave");
    requestShowWaveLabel = false;
    --pendingShowings_;
}

bool HUDWaveTitle::reference_IsNewRecord() const {
    const CustomisationPlayer* profile = myPlayer.get();
    HUDNumber* number = waveNumber.get();
    if (!profile || !number) return false;
    // Equalling the best is no record: a best of 12 takes wave 13.
    return profile->EndlessHighestLevel() < number->IntValue();
}

void HUDWaveTitle::describe(eng::TypeBuilder<HUDWaveTitle>& b) {
    b.field("waveNumber", &HUDWaveTitle::waveNumber)
        .field("waveMax", &HUDWaveTitle::waveMax)
        .field("fsm", &HUDWaveTitle::fsm)
        .method("DoShowWaveLabel", &HUDWaveTitle::DoShowWaveLabel)
        .method("ResetWaveNumber", &HUDWaveTitle::ResetWaveNumber)
        .property("reference_IsNewRecord", &HUDWaveTitle::reference_IsNewRecord);
}

}  // namespace qs
