/*
 * Picks clips from a cue in shuffled order and plays cues on objects that clean themselves up.
 * AudioCue keeps the order and the position within it, which ChooseRandomClip advances. The
 * container and the action both hand their cue to a CombatEffects component, added if absent, and
 * then schedule the object's removal.
 */
#include "levels/audio_cue.hpp"

#include <algorithm>

#include "combat/combat_effects.hpp"
#include "core/localization.hpp"
#include "core/rv_extensions.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

eng::AudioClip* AudioCue::ChooseRandomClip() {
    if (Clips.empty()) return nullptr;
    // A new order is made when the cycle is used up or the number of clips has changed. With three
    // clips, next_ runs 0, 1, 2, and the fourth call finds 3 and reshuffles. The last clip of one
    // cycle can come first in the next.
    if (order_.size() != Clips.size() || next_ >= order_.size()) ShuffleClips();
    return Clips[order_[next_++]].get();
}

void AudioCue::ShuffleClips() {
    order_.resize(Clips.size());
    // The order holds indices, so shuffling leaves Clips itself as authored.
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    eng::Engine::current().random().shuffle(order_);
    next_ = 0;
}

float AudioCue::LongestClipLength() const {
    float longest = 0;
    for (const auto& c : Clips)
        if (c) longest = std::max(longest, c->length);
    return longest;
}

std::string AudioCue::CueName() const { return std::string(Localization::AssetName(*this)); }

void AudioCue::describe(eng::TypeBuilder<AudioCue>& b) {
    b.field("Clips", &AudioCue::Clips).field("Volume", &AudioCue::Volume);
}

eng::Object* UnparentedAudioCueContainer::Create(AudioCue* cue, const eng::Object& transform) {
    if (!cue) return nullptr;
    eng::World& world = transform.world();
    eng::Object* o = world.create_object("Unparented audio cue " + cue->CueName());
    o->set_position(transform.position());
    // The cue is set before the start hook runs, which happens at the next frame's start pass.
    if (auto* container = o->add<UnparentedAudioCueContainer>()) container->Cue = cue;
    return o;
}

void UnparentedAudioCueContainer::on_start() {
    AudioCue* cue = Cue.get();
    if (!cue) {
        world().destroy(&object());
        return;
    }
    RVExtensions::GetOrCreateComponent<CombatEffects>(object())->PlayAudioCue(cue);
    // The longest clip is used as the delay because the cue may pick any of its clips.
    world().destroy(&object(), cue->LongestClipLength());
}

void UnparentedAudioCueContainer::describe(eng::TypeBuilder<UnparentedAudioCueContainer>& b) {
    b.field("Cue", &UnparentedAudioCueContainer::Cue);
}

ActionRoutine UnparentedCombatAudioCueAction::Run(GameObjectContext object) {
    eng::Object* source = object.get();
    if (source && sourcePrefab) {
        eng::World& world = source->world();
        eng::Object* copy = eng::instantiate(world, *sourcePrefab, source->position(), source->rotation());
        // Set even when no copy was made, so a reference to an earlier copy does not linger.
        newObject = copy ? copy->ref() : eng::Ref<eng::Object>();
        if (copy) {
            RVExtensions::GetOrCreateComponent<CombatEffects>(*copy)->PlayAudioCue(Cue.get());
            const eng::AudioSource* first = copy->get<eng::AudioSource>();
            world.destroy(copy, first && first->clip ? first->clip->length : 0.0f);
        }
    }
    // Reached with or without a source, so the action yields once in either case.
    co_yield nullptr;
}

void UnparentedCombatAudioCueAction::describe(eng::TypeBuilder<UnparentedCombatAudioCueAction>& b) {
    b.field("Cue", &UnparentedCombatAudioCueAction::Cue)
        .field("sourcePrefab", &UnparentedCombatAudioCueAction::sourcePrefab);
}

}  // namespace qs
