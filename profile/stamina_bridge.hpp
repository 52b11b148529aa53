#pragma once
// The player's stamina, one count per game mode. Least form: read, maximum, add (capped).
#include <map>

#include "core/singleton.hpp"
#include "levels/level_manager.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class StaminaBridge : public SingletonBehaviour<StaminaBridge> {
public:
    static constexpr int kMaxStamina = 5;

    // Of the current game mode; a mode starts full.
    int CurrentStamina() const;
    int MaxStamina() const { return kMaxStamina; }
    // Kept between 0 and the maximum.
    void AddStamina(int amount);

    static void describe(eng::TypeBuilder<StaminaBridge>&) {}

private:
    std::map<Mode, int> stamina_;
};

}  // namespace qs
