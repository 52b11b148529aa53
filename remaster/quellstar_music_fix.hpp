#pragma once
// Level music as the older builds played it: the music player's sources flat (no 3D falloff, no
// Doppler), the level music started when a level is still silent 4 s in, and the audio state
// written to the log twice per scene.
#include <string>
#include <string_view>

#include "engine/world/world.hpp"

namespace qs {

class MusicPanel;

class QuellstarMusicFix : public eng::Behaviour {
public:
    static constexpr float FirstReportAfter = 3;  // unscaled seconds after the scene changed
    static constexpr float EnsureAfter = 4;
    static constexpr float SecondReportAfter = 10;

    float t0 = 0;
    std::string scene;
    bool tried = false;
    bool logged1 = false;
    bool logged2 = false;

    // A floor of a tower, a tower, a street or an endless scene (case matters).
    static bool IsLevel(std::string_view sceneName);
    static void Make2D();
    static void Ensure();
    static bool MusicPlaying();
    static void Report(std::string_view tag);
    // The first music player of the loaded scenes, or null.
    static MusicPanel* FirstPanel();

    void on_update() override;
};

}  // namespace qs
