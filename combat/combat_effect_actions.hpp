#pragma once
// Scripted actions that show effects and play sounds: an effect on the acting object for as
// long as its owner runs, an effect flying from attacker to victim, and a one-shot cue.
#include <string>
#include <vector>

#include "combat/combat_effects.hpp"
#include "core/action_interfaces.hpp"
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AudioCue;

// Whether the object faces left: its facing component's answer, else its own yaw.
bool FacesLeft(const eng::Object& object);

class CombatEffectAction : public eng::Asset, public GameObjectActionInterface {
public:
    std::vector<DevicePrefab> QualityLevelPrefabs;
    std::string ChildName;
    bool UseSocket = true;
    eng::AssetRef<SocketType> Socket;
    bool InheritSocketRotation = true;
    bool Attach = false;
    bool MirrorForLeft = true;
    bool DestroyOnFinish = false;

    // Shows the effect, then parks until the owner finishes all actions.
    ActionRoutine Run(GameObjectContext object) override;

    static void describe(eng::TypeBuilder<CombatEffectAction>& b);
};

class CombatEffectAttackerToVictimAction : public eng::Asset, public CombatActionInterface {
public:
    std::vector<DevicePrefab> QualityLevelPrefabs;
    std::string ChildName;
    bool UseSocket = true;
    eng::AssetRef<SocketType> Socket;
    bool MirrorForLeft = true;
    bool DestroyOnReach = false;
    float MoveSpeed = 0;  // world units per second

    // Moves the effect towards the victim each frame until it has passed it. The run also ends,
    // leaving the effect alone, once the victim or the effect is gone.
    ActionRoutine Run(CombatContext context) override;

    static void describe(eng::TypeBuilder<CombatEffectAttackerToVictimAction>& b);
};

class CombatAudioCueAction : public eng::Asset, public GameObjectActionInterface {
public:
    eng::AssetRef<AudioCue> Cue;

    // Plays the cue and ends after one frame.
    ActionRoutine Run(GameObjectContext object) override;

    static void describe(eng::TypeBuilder<CombatAudioCueAction>& b);
};

}  // namespace qs
