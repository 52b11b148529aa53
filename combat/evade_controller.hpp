#pragma once
// The player's evades: the notice that an evade started (every open skill-evade window hears
// it), and the reward of a skill evade against an attacker: an effect at the player's sockets,
// a sound, a burst of slow motion, a damage buff and the success notice (targeting locks on the
// attacker).
#include <vector>

#include "core/socket_data.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/types/types.hpp"
#include "engine/world/world.hpp"
#include "levels/audio_cue.hpp"

namespace eng {
class Template;
}

namespace qs {

class AudioCue;

class EvadeController : public eng::Behaviour {
public:
    using SuccessDelegate = eng::Delegate<void(eng::Ref<eng::Object>)>;
    using EvadeDelegate = eng::Event<>::Handler;

    // An evade started.
    eng::Event<> EvadeStarted;
    // A skill evade succeeded against that attacker.
    eng::Event<eng::Ref<eng::Object>> SkillEvadeSuccess;

    std::vector<SocketData> SkillEvadeEffectSocket;  // where the success effect is shown
    std::vector<eng::TemplateRef> SkillEvadeEffectPrefab;
    eng::AssetRef<AudioCue> SkillEvadeEffectAudioCue;
    float SkillEvadeDuration = 0.025f;  // of the success slow motion, on the slowed clock
    float SkillEvadeSlomoMultiplier = 0.2f;
    float SkillEvadeDamageMultiplier = 2;
    float SkillEvadeDamageDuration = 3;
    bool SkillEvadeActive = false;  // a success slow motion is running

    void RegisterDelegate(EvadeDelegate callback) { EvadeStarted.add(std::move(callback)); }
    void UnregisterDelegate(const EvadeDelegate& callback) { EvadeStarted.remove(callback); }
    void RegisterSuccessDelegate(SuccessDelegate callback) { SkillEvadeSuccess.add(std::move(callback)); }

    // The success effect becomes just these (an absent one leaves its list empty).
    void SetSkillEvadeEffect(const SocketData* socket, const eng::Template* prefab, AudioCue* cue);

    // Raises EvadeStarted, then sends the gameplay event EvadeStarted.
    void OnEvadeStarted();
    // Ignored while the success slow motion of an earlier one runs.
    void OnSkillEvadeSuccess(eng::Ref<eng::Object> evadedAttacker);
    void OnAttackMissNoEvade(eng::Ref<eng::Object> attacker);
    void OnSkillEvadeSlomoFinished() { SkillEvadeActive = false; }

    static void describe(eng::TypeBuilder<EvadeController>& b) {
        b.field("SkillEvadeEffectSocket", &EvadeController::SkillEvadeEffectSocket)
            .field("SkillEvadeEffectPrefab", &EvadeController::SkillEvadeEffectPrefab)
            .field("SkillEvadeEffectAudioCue", &EvadeController::SkillEvadeEffectAudioCue)
            .field("SkillEvadeDuration", &EvadeController::SkillEvadeDuration)
            .field("SkillEvadeSlomoMultiplier", &EvadeController::SkillEvadeSlomoMultiplier)
            .field("SkillEvadeDamageMultiplier", &EvadeController::SkillEvadeDamageMultiplier)
            .field("SkillEvadeDamageDuration", &EvadeController::SkillEvadeDamageDuration);
    }
};

}  // namespace qs
