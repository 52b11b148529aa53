#pragma once
// Blob shadows for enemies: the floor's shadow projector (the player's) is copied once per enemy
// and kept under it, hidden while the enemy is, gone with it.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/render/renderers.hpp"
#include "engine/world/world.hpp"

namespace qs {

class QuellstarEnemyShadows : public eng::Behaviour {
public:
    struct Entry {
        eng::Ref<eng::Object> owner;  // the enemy's root
        eng::Ref<eng::Object> proj;   // its shadow copy
    };

    static constexpr float ScanInterval = 0.5f;  // unscaled seconds

    // Keyed by the root's handle, never its address, so an object at a freed address is new.
    std::map<uint64_t, Entry> entries;
    std::vector<uint64_t> dead;  // reused each frame
    eng::Ref<eng::Projector> shadowTemplate;
    float nextScan = 0;

    // Finds the template when there is none, then gives each new enemy a copy of it.
    void Scan();

    void on_update() override;

    static uint64_t KeyOf(const eng::Object& o);
};

}  // namespace qs
