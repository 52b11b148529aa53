/*
 * Keeps the player's health, level progress, last level played, intro mark and audio switches as
 * entries in the preference store. SaveData owns the health record and reads all but the level
 * progress once, through StartOnce, before its accessors answer. A level start registers a
 * listener for the local player, who is then filled from the record; a level change copies the
 * player back into the record and writes it. When there is no store, writes are skipped and health
 * falls back to StartingHealth.
 */
#include "profile/player_save_data.hpp"

#include <string>
#include <vector>

#include "combat/player_controller.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_cue.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/save_text.hpp"
#include "profile/save_tokens.hpp"

namespace qs {

namespace {

// Null while no engine is running or the engine has no store, so each user has to check the
// result.
eng::Prefs* prefs() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->prefs_or_null() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Health record

void PlayerSaveData::SetCurrentHealth(float value) {
    const float before = m_currentHealth;
    // Set before the event is raised, so a listener that reads the record sees the new value.
    // Setting an equal value raises nothing.
    m_currentHealth = value;
    if (before != value) HealthChanged.raise();
}

// A negative amount takes health away. The result stays within 0 and MaxHealth: with a maximum of
// 100, 90 plus 25 gives 100, and 90 minus 120 gives 0.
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
    // Written as a negation so that NaN is refused as well as zero and below. The text stored
    // earlier then stays in place.
    if (!(MaxHealth > 0)) return;
    eng::Prefs* p = prefs();
    if (!p) return;
    // The text is key and value pairs, with the version pair first because Load checks it before
    // anything else: Ver, 1, MaxHealth, its number, CurrentHealth, its number.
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
    p->set_string(Key, text);
}

void PlayerSaveData::Load() {
    eng::Prefs* p = prefs();
    const std::string text = p ? p->get_string(Key) : std::string();
    if (!text.empty()) {
        // The parts are views into text, which therefore has to live until LoadVer1 returns.
        std::vector<std::string_view> parts = SaveTokens::Split(text, splitter);
        if (parts.size() >= 2 && parts[0] == "Ver" && SaveText::ReadInt(parts[1]) == 1) {
            LoadVer1(parts);
            return;
        }
    }
    // Reached for an empty text and for one that does not begin with version 1.
    LoadVer0();
}

// Reads pair by pair and ignores an odd last piece. An unknown key or an unreadable number ends
// the reading, but values read before it are kept.
void PlayerSaveData::LoadVer1(std::span<const std::string_view> parts) {
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string_view key = parts[i];
        if (key == "Ver") continue;
        if (key != "MaxHealth" && key != "CurrentHealth") break;
        std::optional<float> value = SaveText::ReadNumber(parts[i + 1]);
        if (!value) break;
        if (key == "MaxHealth")
            MaxHealth = *value;
        else
            m_currentHealth = *value;
    }
    // Done after the loop because the two keys may come in either order. A stored health of 150
    // with a maximum of 100 becomes 100.
    if (MaxHealth > 0) {
        if (m_currentHealth > MaxHealth) m_currentHealth = MaxHealth;
        if (m_currentHealth < 0) m_currentHealth = 0;
    }
    // The loop writes the field directly, without SetCurrentHealth, so listeners are told here,
    // even if the value is the same.
    HealthChanged.raise();
}

void PlayerSaveData::LoadVer0() {
    eng::Prefs* p = prefs();
    // Each figure has its own entry and falls back to StartingHealth by itself. The maximum is set
    // first, so listeners told of the new health find it in place.
    MaxHealth = p && p->has("player.health.max") ? p->get_float("player.health.max", StartingHealth) : StartingHealth;
    SetCurrentHealth(p && p->has("player.health.current") ? p->get_float("player.health.current", StartingHealth)
                                                          : StartingHealth);
}

void PlayerSaveData::describe(eng::TypeBuilder<PlayerSaveData>& b) {
    b.field("StartingHealth", &PlayerSaveData::StartingHealth);
}

// ---------------------------------------------------------------------------------------------
// Coordinator

PlayerSaveData* SaveData::GetPlayerSaveData() {
    SaveData* s = Instance();
    if (!s) return nullptr;
    // Makes sure the record has been read before it is handed out. The pointer leads into this
    // SaveData and must not outlive it.
    s->StartOnce();
    return &s->m_PlayerSaveData;
}

bool SaveData::IntroMoviePlayed() {
    StartOnce();
    return introMoviePlayed_;
}

void SaveData::on_create() {
    SingletonBehaviour<SaveData>::on_create();
    LevelManager* manager = LevelManager::Instance();
    if (!manager) return;
    manager->LevelChanged.add(eng::Event<int, int, int>::Handler::bind(this, &SaveData::OnLevelChanged));
    manager->LevelStarted.add(eng::Event<>::Handler::bind(this, &SaveData::RegisterPlayerControllerCallbacks));
    manager->LevelExit.add(eng::Event<>::Handler::bind(this, &SaveData::UnregisterPlayerControllerCallbacks));
    // Stays unset when there was no manager, which tells on_destroy that there is nothing to
    // remove.
    subscribed_ = true;
}

void SaveData::on_destroy() {
    LevelManager* manager = LevelManager::InstanceIfExists();
    if (!manager || !subscribed_) return;
    // The bindings must name the same object and methods as in on_create. One left behind would
    // have the manager call a destroyed object.
    manager->LevelChanged.remove(eng::Event<int, int, int>::Handler::bind(this, &SaveData::OnLevelChanged));
    manager->LevelStarted.remove(eng::Event<>::Handler::bind(this, &SaveData::RegisterPlayerControllerCallbacks));
    manager->LevelExit.remove(eng::Event<>::Handler::bind(this, &SaveData::UnregisterPlayerControllerCallbacks));
    subscribed_ = false;
}

void SaveData::StartOnce() {
    if (started_) return;
    // Set before loading: a HealthChanged listener that asks for the record during Load comes back
    // here and must not start a second load.
    started_ = true;
    m_PlayerSaveData.Load();
    LoadIntroMoviePlayed();
    LoadAudioSettings();
    LoadLastLevelPlayed();
}

void SaveData::SaveLevelProgression() {
    eng::Prefs* p = prefs();
    if (!p) return;
    // Progress never read in this run would be written back as nothing: read it first.
    if (!LevelProgressionData::IsLoaded()) LoadLevelProgression();
    p->set_string(LevelProgressionKey, LevelProgressionData::GetProgressionDataToSave());
    p->save();
}

void SaveData::LoadLevelProgression() {
    eng::Prefs* p = prefs();
    const bool readToEnd = LevelProgressionData::Load(p ? p->get_string(LevelProgressionKey) : std::string());
    // A first start has no progress at all: without the first floor open, the map would show
    // no tower and its fight button would refuse every floor. An unreadable text, kept aside,
    // may have read nothing, which would leave the same dead end: the first floor is opened on
    // top of what it did read. Any other stored text, even an empty one, is left as it reads.
    if (p && !p->has(LevelProgressionKey))
        LevelProgressionData::ResetAllLevels();
    else if (!readToEnd)
        LevelProgressionData::Unlock(0, 0, 0, 0);
}

// District 1, tower 2, floor 3 is stored as 1|2|3| and then the endless flag. With no latest level
// the earlier entry is kept.
void SaveData::SaveLastLevelPlayed() {
    eng::Prefs* p = prefs();
    LevelManager* manager = LevelManager::InstanceIfExists();
    auto latest = manager ? manager->LatestLevel() : std::nullopt;
    if (!p || !latest) return;
    std::string text = SaveText::Int(latest->DistrictIndex);
    text += '|';
    text += SaveText::Int(latest->TowerIndex);
    text += '|';
    text += SaveText::Int(latest->FloorIndex);
    text += '|';
    text += SaveText::Bool(latest->IsEndless);
    p->set_string(LastLevelPlayedKey, text);
    p->save();
}

void SaveData::SaveIntroMoviePlayed() {
    eng::Prefs* p = prefs();
    if (!p) return;
    // The reader accepts this version alone, so raising the constant makes an older mark count as
    // not played.
    p->set_string(IntroMoviePlayedKey, SaveText::Int(IntroMoviePlayedVersion) + "|1");
    p->save();
}

void SaveData::SaveAudioSettings() {
    eng::Prefs* p = prefs();
    AudioManager* audio = AudioManager::Instance();
    if (!p || !audio) return;
    p->set_int(MusicKey, audio->Music ? 1 : 0);
    p->set_int(SFXKey, audio->SFX ? 1 : 0);
    p->save();
}

bool SaveData::ReadIntroMoviePlayed(std::string_view text) {
    if (text.empty()) return false;
    std::vector<std::string_view> parts = SaveTokens::Split(text, '|');
    if (parts.size() < 2) return false;
    std::optional<int32_t> version = SaveText::ReadInt(parts[0]);
    std::optional<int32_t> played = SaveText::ReadInt(parts[1]);
    // An unreadable version is an empty optional and equals no number, so it gives false, as does
    // a played part of 0.
    return version == IntroMoviePlayedVersion && played && *played > 0;
}

void SaveData::LoadIntroMoviePlayed() {
    eng::Prefs* p = prefs();
    introMoviePlayed_ = ReadIntroMoviePlayed(p ? p->get_string(IntroMoviePlayedKey) : std::string());
}

// A missing entry counts as 1, so music and effects start switched on. Stored values of zero or
// below switch them off.
void SaveData::LoadAudioSettings() {
    eng::Prefs* p = prefs();
    const int32_t music = p && p->has(MusicKey) ? p->get_int(MusicKey, 1) : 1;
    const int32_t sfx = p && p->has(SFXKey) ? p->get_int(SFXKey, 1) : 1;
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    audio->setMusicEnabled(music > 0);
    audio->setSFXEnabled(sfx > 0);
}

bool SaveData::ReadLastLevelPlayed(std::string_view text, int& district, int& tower, int& floor) {
    if (text.empty()) return false;
    std::vector<std::string_view> parts = SaveTokens::Split(text, '|');
    // The fourth part must be present, though its content is not read: 1|2|3 is refused.
    if (parts.size() <= 3) return false;
    std::optional<int32_t> d = SaveText::ReadInt(parts[0]);
    std::optional<int32_t> t = SaveText::ReadInt(parts[1]);
    std::optional<int32_t> f = SaveText::ReadInt(parts[2]);
    if (!d || !t || !f) return false;
    // The outputs are written only after all three numbers have been read, so a failure leaves the
    // caller's values as they were.
    district = *d;
    tower = *t;
    floor = *f;
    return true;
}

void SaveData::LoadLastLevelPlayed() {
    eng::Prefs* p = prefs();
    int district = 0, tower = 0, floor = 0;
    if (!ReadLastLevelPlayed(p ? p->get_string(LastLevelPlayedKey) : std::string(), district, tower, floor)) return;
    LevelManager* manager = LevelManager::Instance();
    if (!manager) return;
    manager->SetLatestLevelData(district, tower, floor, false);
    manager->SetLastVisitedFloorForTower(district, tower, floor);
}

void SaveData::OnLevelChanged(int, int, int) {
    // The player's state has to reach the record before the record is written. With no local
    // player the record is saved as it stands.
    if (PlayerController* player = PlayerController::LocalPlayer()) player->Save(m_PlayerSaveData);
    m_PlayerSaveData.Save();
}

void SaveData::OnPlayerSpawned(PlayerController* player) {
    // The other half of OnLevelChanged: health saved from one player object is carried to the next
    // one.
    if (player) player->Load(m_PlayerSaveData);
}

void SaveData::RegisterPlayerControllerCallbacks() {
    PlayerController::AddLocalPlayerListener(PlayerController::PlayerHandler::bind(this, &SaveData::OnPlayerSpawned));
}

void SaveData::UnregisterPlayerControllerCallbacks() {
    // Must be bound exactly as in RegisterPlayerControllerCallbacks for the listener to be found.
    PlayerController::RemoveLocalPlayerListener(
        PlayerController::PlayerHandler::bind(this, &SaveData::OnPlayerSpawned));
}

void SaveData::describe(eng::TypeBuilder<SaveData>& b) { b.field("m_PlayerSaveData", &SaveData::m_PlayerSaveData); }

}  // namespace qs
