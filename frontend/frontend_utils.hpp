#pragma once
// Helpers the front-end screens share. Today: the stars of a floor run, from its score, time
// and whether the player was ever hit; sounds played on the audio listener's object.
#include <cstdint>

#include "catalogue/customisation_map_data.hpp"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace qs {

class FrontendUtils {
public:
    // Indices from 0. Score stars (3 great, 2 medium, 1 low cut-off), a time star when the
    // whole seconds taken are within the great time, a perfect star: 0 to 5. 0 for score 0, for
    // a floor never completed (the largest time), or without the map's floor.
    static int CalculateStarCount(int districtIndex, int towerIndex, int floorIndex, int score, int64_t timeTakenMs,
                                  bool perfectRun);
    static int CalculateStarCount(const CustomisationMapData::MapFloor* floor, int score, int64_t timeTakenMs,
                                  bool perfectRun);
    // The score stars alone.
    static int CalculateScoreStarCount(int districtIndex, int towerIndex, int floorIndex, int score);

    // The sound helpers play nothing without a clip, while sound effects are switched off or
    // without an audio listener. A one-shot plays at volume 1 on a source of its own, which
    // goes when the clip has played; a loop plays until the caller stops it and returns its
    // source (none when nothing plays).
    static void PlayAdditionalOneShotSound(eng::AudioClip* clip);
    static eng::AudioSource* PlayLoopingSound(eng::AudioClip* clip);
    // Stops the loop and removes its source; nothing for none.
    static void StopLoopingSound(eng::AudioSource* source);
    // Silences the loop (volume 0) or gives it back its volume of 1; nothing for none.
    static void MuteLoopingSound(eng::AudioSource* source, bool mute);
};

}  // namespace qs
