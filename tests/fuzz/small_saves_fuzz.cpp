// The small stored states come from the device and may be anything: the health record, the last
// level played, the intro movie flag, the audio switches and the stamina counts and start times
// must each read as their default or a value in range, never crash; the introduced enemies
// must write a text that reads back to the same set, and the star total the shops have
// celebrated must read as a number that saves and reads back to itself. The first byte picks the
// reader; the rest is the stored text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/register_types.hpp"
#include "enemies/enemy_intro_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "levels/audio_cue.hpp"
#include "levels/level_manager.hpp"
#include "profile/player_save_data.hpp"
#include "profile/stamina_bridge.hpp"

namespace {

struct World {
    std::unique_ptr<eng::Engine> engine;
    eng::MemoryPrefs prefs;
    qs::SaveData* save = nullptr;
    qs::LevelManager* levels = nullptr;
    qs::EnemyIntroManager* intros = nullptr;
    qs::FrontendStarRewardMediator* stars = nullptr;

    World() {
        eng::Log::set_sink([](const eng::LogRecord&) {});
        eng::register_engine_types();
        register_game_types();
        engine = std::make_unique<eng::Engine>();
        engine->set_prefs(&prefs);
        levels = engine->world().create_object("LevelManager")->add<qs::LevelManager>();
        engine->world().create_object("AudioManager")->add<qs::AudioManager>();
        save = engine->world().create_object("SaveData")->add<qs::SaveData>();
        intros = engine->world().create_object("EnemyIntroManager")->add<qs::EnemyIntroManager>();
        stars = engine->world().create_object("StarRewardMediator")->add<qs::FrontendStarRewardMediator>();
    }
};

World& world() {
    static World w;
    return w;
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    w.prefs.clear();
    switch (data[0] % 7) {
        case 0: {
            w.prefs.set_string(qs::PlayerSaveData::Key, text);
            qs::PlayerSaveData record;
            record.Load();
            // A known maximum keeps the current health inside it.
            if (record.MaxHealth > 0) check(record.CurrentHealth() >= 0 && record.CurrentHealth() <= record.MaxHealth);
            check(std::isfinite(record.HealthFactor()));
            record.Save();
            break;
        }
        case 1: {
            w.prefs.set_string(qs::SaveData::LastLevelPlayedKey, text);
            w.save->LoadLastLevelPlayed();
            break;
        }
        case 2: {
            w.prefs.set_string(qs::SaveData::IntroMoviePlayedKey, text);
            w.save->LoadIntroMoviePlayed();
            break;
        }
        case 3: {
            // The stamina start time with a count taken from the next bytes.
            int32_t count = 0;
            for (size_t i = 0; i < 4 && i < text.size(); ++i) count = int32_t(uint32_t(count) << 8 | uint8_t(text[i]));
            w.prefs.set_int(qs::StaminaSaveData::StoryStaminaSaveKey, count);
            w.prefs.set_string(qs::StaminaRegenerator::StoryRegenStartTimeKey, text.size() > 4 ? text.substr(4) : text);
            auto counts = std::make_shared<qs::StaminaSaveData>(5, qs::Mode::Story);
            qs::StaminaRegenerator regen(counts, 10, qs::Mode::Story);
            regen.CheckRegenTime();
            check(counts->CurrentStaminaLeft() <= 5 || counts->CurrentStaminaLeft() == count);
            check(regen.TimeRemaining() >= 0);
            break;
        }
        case 4: {
            int32_t music = 0, sfx = 0;
            for (size_t i = 0; i < 4 && i < text.size(); ++i) music = int32_t(uint32_t(music) << 8 | uint8_t(text[i]));
            for (size_t i = 4; i < 8 && i < text.size(); ++i) sfx = int32_t(uint32_t(sfx) << 8 | uint8_t(text[i]));
            w.prefs.set_int(qs::SaveData::MusicKey, music);
            w.prefs.set_int(qs::SaveData::SFXKey, sfx);
            w.save->LoadAudioSettings();
            break;
        }
        case 5: {
            w.prefs.set_string(w.intros->enemyIntroSaveDataKey, text);
            w.intros->seenEnemies.clear();
            w.intros->Load();
            const std::vector<std::string> read = w.intros->seenEnemies.keys();
            w.intros->Save();
            w.intros->seenEnemies.clear();
            w.intros->Load();
            check(w.intros->seenEnemies.keys() == read);
            break;
        }
        case 6: {
            const std::string key = qs::FrontendStarRewardMediator::StarsAnimatedKey;
            w.prefs.set_string(key, text);
            w.stars->LastStarTotalAnimated = 0;
            w.stars->Load();
            const int read = w.stars->LastStarTotalAnimated;
            if (text.empty()) check(read == 0 && w.prefs.get_string(key) == "StarsAnimated|0");
            w.stars->Save();
            check(w.prefs.get_string(key) == "StarsAnimated|" + std::to_string(read));
            w.stars->LastStarTotalAnimated = -7;
            w.stars->Load();
            check(w.stars->LastStarTotalAnimated == read);
            break;
        }
    }
    return 0;
}
