#include "profile/player_save_data.hpp"

#include <string>

#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/save_text.hpp"

namespace qs {

void PlayerSaveData::SetCurrentHealth(float value) {
    const float before = m_currentHealth;
    m_currentHealth = value;
    if (before != value) HealthChanged.raise();
}

void PlayerSaveData::AddHealth(float amount) {
    float value = m_currentHealth + amount;
    if (value > MaxHealth) value = MaxHealth;
    if (value < 0) value = 0;
    SetCurrentHealth(value);
    Save();
}

void PlayerSaveData::Reset() {
    SetCurrentHealth(StartingHealth);
    MaxHealth = StartingHealth;
    Save();
}

void PlayerSaveData::Save() const {
    if (!(MaxHealth > 0)) return;
    eng::Prefs* prefs = eng::Engine::current().prefs_or_null();
    if (!prefs) return;
    std::string text = "Ver";
    text += splitter;
    text += SaveText::Int(1);
    text += splitter;
    text += "MaxHealth";
    text += splitter;
    text += SaveText::Number(MaxHealth);
    text += splitter;
    text += "CurrentHealth";
    text += splitter;
    text += SaveText::Number(m_currentHealth);
    prefs->set_string(Key, text);
}

void PlayerSaveData::describe(eng::TypeBuilder<PlayerSaveData>& b) { b.field("StartingHealth", &PlayerSaveData::StartingHealth); }

PlayerSaveData* SaveData::GetPlayerSaveData() {
    SaveData* s = Instance();
    return s ? &s->m_PlayerSaveData : nullptr;
}

void SaveData::describe(eng::TypeBuilder<SaveData>& b) { b.field("m_PlayerSaveData", &SaveData::m_PlayerSaveData); }

}  // namespace qs
