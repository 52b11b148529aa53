#pragma once
// The player's health between floors, in base units (without the profile's health multiplier),
// saved under its own key; and the save coordinator that owns it and keeps the small persistent
// states: campaign progress text, last level played, intro movie flag and audio switches.
#include <span>
#include <string>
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
    // 0 while the maximum is unknown.
    float HealthFactor() const { return MaxHealth > 0 ? m_currentHealth / MaxHealth : 0.0f; }

    // Limited to 0 at the bottom and MaxHealth at the top, then saved.
    void AddHealth(float amount);
    // Current and maximum back to StartingHealth, then saved.
    void Reset();
    // "Ver|1|MaxHealth|x|CurrentHealth|y" under Key, without asking the store to write to disk;
    // nothing while the maximum is unknown (0 or less), so an unset record never overwrites a
    // saved one.
    void Save() const;
    // Reads the stored text: the version 1 pairs, else the legacy keys, else StartingHealth.
    void Load();
    // Pairs from the first part; an unknown key or a value that does not read ends the walk. A
    // current health outside [0, max] is brought inside when the maximum is known. HealthChanged
    // is raised once.
    void LoadVer1(std::span<const std::string_view> parts);
    void LoadVer0();

    static void describe(eng::TypeBuilder<PlayerSaveData>& b);

private:
    float m_currentHealth = -1;
};

class PlayerController;

class SaveData : public SingletonBehaviour<SaveData> {
public:
    static constexpr std::string_view LevelProgressionKey = "LevelProgressionData";
    static constexpr std::string_view LastLevelPlayedKey = "LastLevelPlayed";
    static constexpr std::string_view IntroMoviePlayedKey = "IntroMoviePlayed";
    static constexpr int IntroMoviePlayedVersion = 1;
    static constexpr std::string_view MusicKey = "MusicSoundOn";
    static constexpr std::string_view SFXKey = "SFXSoundOn";

    PlayerSaveData m_PlayerSaveData;  // designer-set starting health

    // The coordinator's health record; null when no coordinator can be found or made.
    static PlayerSaveData* GetPlayerSaveData();

    // As read at start; saving the flag does not change it.
    bool IntroMoviePlayed();
    void SetIntroMoviePlayed(bool played) { introMoviePlayed_ = played; }

    // These need no coordinator: the level manager calls them while it wakes, before one exists.
    static void SaveLevelProgression();
    static void LoadLevelProgression();
    static void SaveLastLevelPlayed();
    void SaveIntroMoviePlayed();
    void SaveAudioSettings();
    void LoadIntroMoviePlayed();
    void LoadAudioSettings();
    void LoadLastLevelPlayed();

    // The played flag a stored text stands for ("1|1" is played).
    static bool ReadIntroMoviePlayed(std::string_view text);
    // District, tower and floor of a stored last-level text, when it has more than three parts
    // and the first three are integers.
    static bool ReadLastLevelPlayed(std::string_view text, int& district, int& tower, int& floor);

    // Health hand-over between floors.
    void OnLevelChanged(int DistrictIndex, int TowerIndex, int FloorIndex);
    void OnPlayerSpawned(PlayerController* player);
    void RegisterPlayerControllerCallbacks();
    void UnregisterPlayerControllerCallbacks();

    void on_create() override;
    void on_start() override { StartOnce(); }
    void on_destroy() override;

    static void describe(eng::TypeBuilder<SaveData>& b);

private:
    // The start steps, run once: when the component first runs, or earlier when its state is
    // asked for before that.
    void StartOnce();
    bool started_ = false;
    bool introMoviePlayed_ = false;
    bool subscribed_ = false;
};

}  // namespace qs
