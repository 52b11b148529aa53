#pragma once
// The player's health between floors, in base units (without the profile's health multiplier),
// saved under its own key; and the save coordinator that owns it. This is the health record with
// the coordinator reduced to its accessor; the save subsystem grows both in place.
#include <string_view>

#include "core/singleton.hpp"
#include "engine/core/delegate.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class PlayerSaveData {
public:
    static constexpr std::string_view Key = "PlayerSaveData";
    static constexpr char splitter = '|';

    PlayerSaveData() = default;
    // Copies carry the values; listeners stay with the record they subscribed to.
    PlayerSaveData(const PlayerSaveData& o)
        : StartingHealth(o.StartingHealth), MaxHealth(o.MaxHealth), m_currentHealth(o.m_currentHealth) {}
    PlayerSaveData& operator=(const PlayerSaveData& o) {
        StartingHealth = o.StartingHealth;
        MaxHealth = o.MaxHealth;
        m_currentHealth = o.m_currentHealth;
        return *this;
    }

    float StartingHealth = 100;  // of a new or reset player
    float MaxHealth = -1;        // -1: not known yet
    eng::Event<> HealthChanged;

    float CurrentHealth() const { return m_currentHealth; }
    // Raises HealthChanged when the value differs; does not save.
    void SetCurrentHealth(float value);
    float HealthFactor() const { return m_currentHealth / MaxHealth; }

    // Limited to 0 at the bottom and MaxHealth at the top, then saved.
    void AddHealth(float amount);
    // Current and maximum back to StartingHealth, then saved.
    void Reset();
    // "Ver|1|MaxHealth|x|CurrentHealth|y" under Key, without asking the store to write to disk;
    // nothing while the maximum is unknown (0 or less), so an unset record never overwrites a
    // saved one.
    void Save() const;

    static void describe(eng::TypeBuilder<PlayerSaveData>& b);

private:
    float m_currentHealth = -1;
};

class SaveData : public SingletonBehaviour<SaveData> {
public:
    PlayerSaveData m_PlayerSaveData;  // designer-set starting health

    // The coordinator's health record; null when no coordinator can be found or made.
    static PlayerSaveData* GetPlayerSaveData();

    static void describe(eng::TypeBuilder<SaveData>& b);
};

}  // namespace qs
