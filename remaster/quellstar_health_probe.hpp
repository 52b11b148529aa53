#pragma once
// The player's health between floors: a saved maximum below the starting health (left by older
// builds) is repaired, a floor that started without the saved health loads it, and every change
// is written to the log.
#include <string>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace qs {

class PlayerController;
class PlayerStrikeReceiver;

class QuellstarHealthProbe : public eng::Behaviour {
public:
    static constexpr float HealInterval = 0.5f;  // unscaled seconds
    static constexpr float TickInterval = 0.1f;
    static constexpr float FirstStatusAfter = 3;
    static constexpr float StatusInterval = 10;
    // Change lines per player; status lines are not counted.
    static constexpr int MaxChangeLines = 100;

    float last = -999;
    float lastMax = -999;
    eng::Ref<PlayerController> lastPc;
    float nextTick = 0;
    float nextStatus = 0;
    float nextHeal = 0;
    int changeLines = 0;

    // Repairs a saved record whose maximum is below the starting health; never makes a SaveData.
    static void Heal();
    static std::string Status(PlayerController& player);
    // The receiver's damage-taken multiplier, read by name; -1 when it cannot be read.
    static float Mult(const PlayerStrikeReceiver& receiver);

    void on_update() override;

private:
    void OnNewPlayer(PlayerController& player, float now);
};

}  // namespace qs
