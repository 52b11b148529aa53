#pragma once
// The gun button: when the player's gun is ready it starts weapon mode with the gun's smart-bomb
// data and stats; when it is not, it plays the not-ready clip.
#include "catalogue/records.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class SmartBombController;
class SmartBombData;
class WeaponSelectionMode;

class StartSmartBomb : public eng::Behaviour {
public:
    eng::AssetRef<eng::AudioClip> notReadyAudioClip;
    float volume = 1;
    float pitch = 1;

    // The button's click.
    void OnClick();
    // Tells the gameplay event bus that gun mode has started.
    void NotifyEventDistributor();

    // What the button asks of the player's gun. The game's own asks the smart-bomb controller
    // and starts the weapon mode; a stand-in sees the calls without running either.
    class GunControls {
    public:
        virtual ~GunControls() = default;
        virtual bool IsSmartBombReady(const SmartBombController& controller) const;
        virtual void Trigger(WeaponSelectionMode& mode, const SmartBombData* levelData,
                             const catalogue::WeaponStats& weaponStats) const;
    };
    // For the current engine; null restores the game's own. The stand-in must outlive its use.
    static void SetGunControls(const GunControls* controls);

    static void describe(eng::TypeBuilder<StartSmartBomb>& b);
};

}  // namespace qs
