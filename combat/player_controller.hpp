#pragma once
// The local player's character in a level: the one object other parts find through LocalPlayer
// and the spawned, destroyed and level-ended notifications. This is its least form (the player
// announces itself and goes); the combat subsystem grows it in place.
#include <string_view>

#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class PlayerController : public eng::Behaviour {
public:
    using PlayerHandler = eng::Delegate<void(PlayerController*)>;

    static constexpr std::string_view TargetTag = "Enemy";  // the object tag of enemies

    // The live player, or null.
    static PlayerController* LocalPlayer();

    // Raised when a player starts (and, later, after a revive).
    static eng::Event<PlayerController*>& PlayerSpawned();
    // Raised when the player is destroyed (and, later, at the start of a revive).
    static eng::Event<PlayerController*>& PlayerDestroyed();
    // Raised when the player is destroyed.
    static eng::Event<PlayerController*>& PlayerLevelEnded();

    // Calls `spawned` at once when a player exists, then adds it to PlayerSpawned and, when
    // given, `destroyed` to PlayerDestroyed.
    static void AddLocalPlayerListener(PlayerHandler spawned, PlayerHandler destroyed = {});
    static void RemoveLocalPlayerListener(const PlayerHandler& spawned, const PlayerHandler& destroyed = {});
    static void AddLevelEndedListener(PlayerHandler handler);
    static void RemoveLevelEndedListener(const PlayerHandler& handler);

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<PlayerController>& b);

private:
    struct State {
        eng::Ref<PlayerController> local;
        eng::Event<PlayerController*> spawned, destroyed, level_ended;
    };
    static State& state();
};

}  // namespace qs
