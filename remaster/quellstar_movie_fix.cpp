#include "remaster/quellstar_movie_fix.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/world/engine.hpp"
#include "profile/player_save_data.hpp"

namespace qs {

void QuellstarMovieFix::Reset() {
    try {
        eng::Prefs& prefs = eng::Engine::current().prefs();
        // A value of another kind reads 0, so a damaged key clears the flag again: harmless.
        if (prefs.get_int(FixKey, 0) == 1) return;
        prefs.remove(SaveData::IntroMoviePlayedKey);
        prefs.set_int(FixKey, 1);
        prefs.save();
        eng::Log::info("[QS-MV] intro movie flag cleared once");
    } catch (const std::exception&) {
        // Start-up goes on whatever the store does.
    }
}

}  // namespace qs
