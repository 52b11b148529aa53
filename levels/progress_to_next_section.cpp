/*
 * Shows and hides the next-section button by switching its own object on and off, with a sound on
 * showing and a state machine event on hiding.
 */
#include "levels/progress_to_next_section.hpp"

#include "engine/audio/audio.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"

namespace qs {

void ProgressToNextSection::ActivateIcon() {
    object().set_active(true);
    eng::ui::play_sound(ShowButtonAudio.get());
}

void ProgressToNextSection::DeactivateIcon() {
    object().set_active(false);
    // The button is already inactive when the event goes out.
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("AdvancedToNextWave");
}

void ProgressToNextSection::describe(eng::TypeBuilder<ProgressToNextSection>& b) {
    b.field("fsm", &ProgressToNextSection::fsm)
        .field("ShowButtonAudio", &ProgressToNextSection::ShowButtonAudio)
        .method("OnClick", &ProgressToNextSection::OnClick);
}

}  // namespace qs
