#pragma once
// Health regained in real time between levels: while no player exists the saved health grows by
// RegenHealthPerSecond for every second of the device's local clock since the stored time, caught
// up in one step whenever regeneration resumes.
#include <chrono>
#include <string_view>

#include "core/singleton.hpp"
#include "engine/time/wall_clock.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class PlayerController;

class PlayerHealthRegen : public SingletonBehaviour<PlayerHealthRegen> {
public:
    static constexpr std::string_view LastRegenTimeKey = "player.health.regen.time.last";

    float RegenHealthPerSecond = 10;
    float MinimumHealthRatio = 0.25f;

    bool HasEnoughHealthToPlay() const;
    // Zero when there is enough already; the largest span when health never comes back.
    std::chrono::seconds GetTimeToEnoughHealthToPlay() const;

    // One catch-up step; only while no player exists.
    void Regenerate();

    bool IsRegenerating() const { return isRegenerating; }
    eng::DateTime LastRegenTime() const { return m_LastRegenTime; }

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<PlayerHealthRegen>& b);

private:
    void OnPlayerSpawned(PlayerController* player);
    void OnPlayerDestroyed(PlayerController* player);
    void StoreNow();

    eng::DateTime m_LastRegenTime{0, eng::DateTime::Kind::Local};  // the minimum date
    bool isRegenerating = false;
    bool listening_ = false;
};

}  // namespace qs
