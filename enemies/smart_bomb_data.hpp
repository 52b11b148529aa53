#pragma once
// The designer data of the player's gun: which smart-bomb data each weapon tag uses, and per gun
// the radius of its shots, the graph of firing animations it plays, its crosshair and its sounds.
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AttackParameters;
class AudioCue;

// One node of the graph of firing animations: the attack played for a shot, and the nodes that
// follow it.
class SmartbombPlayerAnimSet : public eng::Asset {
public:
    // Its AnimationToPlay's length is how long the node lasts.
    eng::AssetRef<AttackParameters> AttackParam;
    // The next shot's node when its target is in front of the player, respectively behind.
    eng::AssetRef<SmartbombPlayerAnimSet> SameDirectionAnimSet;
    eng::AssetRef<SmartbombPlayerAnimSet> ReverseDirectionAnimSet;
    // Played after the last shot.
    eng::AssetRef<SmartbombPlayerAnimSet> HolsterAnimSet;

    static void describe(eng::TypeBuilder<SmartbombPlayerAnimSet>& b);
};

// One gun's smart bomb, loaded from resources by the name its parameters give.
class SmartBombData : public eng::Asset {
public:
    std::string WeaponTag;
    // Around each shot's target, every enemy this close along x is struck too.
    float AffectedRadius = 0;
    // The first shot's node when the first target is in front of the player, respectively behind.
    eng::AssetRef<SmartbombPlayerAnimSet> FrontAnimSet;
    eng::AssetRef<SmartbombPlayerAnimSet> ReverseAnimSet;
    // Shown on tagged enemies.
    eng::TemplateRef CrosshairTargetPrefab;
    // Looped while the firing clips say so; the cue plays when the loop stops.
    eng::AssetRef<eng::AudioClip> loopingFireSound;
    eng::AssetRef<AudioCue> stopFiringSound;

    static void describe(eng::TypeBuilder<SmartBombData>& b);
};

// Which smart-bomb data each weapon uses; set on the player's smart-bomb controller.
class SmartBombParameters : public eng::Asset {
public:
    struct SmartBombDataWrapper {
        std::string WeaponTag;              // a weapon's unique tag in the catalogue, case and all
        std::string SmartBombResourceName;  // the resource path of its SmartBombData

        static void describe(eng::TypeBuilder<SmartBombDataWrapper>& b);
    };

    std::vector<SmartBombDataWrapper> SmartBombTypes;

    // The first entry for that tag (compared exactly), or none.
    const SmartBombDataWrapper* Find(const std::string& weaponTag) const;

    static void describe(eng::TypeBuilder<SmartBombParameters>& b);
};

}  // namespace qs
