/*
 * Plays interface sounds at the audio listener and works out how many stars a floor's result has
 * earned. Each sound gets an audio source of its own, removed by a timer for one-shots and by the
 * caller's stop for loops. The star functions read the floor's cutoffs from the persistent map
 * data and give zero when the floor is not found.
 */
#include "frontend/frontend_utils.hpp"

#include <limits>

#include "combat/singleton_lookup.hpp"
#include "engine/audio/audio.hpp"
#include "levels/audio_manager.hpp"

namespace qs {

namespace {

// The tests run from the highest cutoff down, so the cutoffs must be in that order. With 100, 200
// and 300, a score of exactly 200 gives 2.
int ScoreStarsOf(const catalogue::FloorRatingData& rating, int score) {
    if (score >= rating.greatScoreCutoff) return 3;
    if (score >= rating.mediumScoreCutoff) return 2;
    if (score >= rating.lowScoreCutoff) return 1;
    return 0;
}

std::shared_ptr<CustomisationMapData::MapFloor> StarsMapFloor(int districtIndex, int towerIndex, int floorIndex) {
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    // Callers count from zero and the map data from one, so indices 0, 0, 0 ask for floor 1, 1, 1.
    return map ? map->GetFloorData(districtIndex + 1, towerIndex + 1, floorIndex + 1) : nullptr;
}

// The object carrying the audio listener, when sound effects may play there.
eng::Object* SoundHostFor(const eng::AudioClip* clip) {
    if (!clip) return nullptr;
    // Looked up without making a manager: sounds asked for after quit count as switched on.
    const AudioManager* audio = ExistingInstance<AudioManager>();
    if (audio && !audio->SFX) return nullptr;
    eng::Engine* engine = eng::Engine::current_or_null();
    eng::AudioListener* listener = engine ? engine->world().find_first<eng::AudioListener>() : nullptr;
    return listener ? &listener->object() : nullptr;
}

eng::AudioSource* StartSoundOn(eng::Object& host, eng::AudioClip* clip, bool loop) {
    auto* source = host.add<eng::AudioSource>();
    source->play_on_awake = false;
    source->volume = 1;
    source->loop = loop;
    source->clip = clip;
    source->play();
    return source;
}

}  // namespace

void FrontendUtils::PlayAdditionalOneShotSound(eng::AudioClip* clip) {
    eng::Object* host = SoundHostFor(clip);
    if (!host) return;
    eng::AudioSource* source = StartSoundOn(*host, clip, false);
    // The source has no owner, so its removal is scheduled for when the clip has played through.
    host->world().destroy(source, clip->length);
}

// The caller must keep the result and pass it to StopLoopingSound, since no timer removes a loop.
// It is null when the sound could not be started.
eng::AudioSource* FrontendUtils::PlayLoopingSound(eng::AudioClip* clip) {
    eng::Object* host = SoundHostFor(clip);
    return host ? StartSoundOn(*host, clip, true) : nullptr;
}

void FrontendUtils::StopLoopingSound(eng::AudioSource* source) {
    if (!source) return;
    source->stop();
    source->world().destroy(source);
}

void FrontendUtils::MuteLoopingSound(eng::AudioSource* source, bool mute) {
    // Only the volume changes, so the loop runs on silently and is not restarted when unmuted.
    if (source) source->volume = mute ? 0.0f : 1.0f;
}

int FrontendUtils::CalculateStarCount(const CustomisationMapData::MapFloor* floor, int score, int64_t timeTakenMs,
                                      bool perfectRun) {
    // A score of zero or the largest possible time earns nothing, not even the star for a perfect
    // run.
    if (!floor || !floor->floorData || score == 0 || timeTakenMs == std::numeric_limits<int64_t>::max()) return 0;
    const catalogue::FloorRatingData& rating = *floor->floorData;
    int stars = ScoreStarsOf(rating, score);
    // Whole seconds are compared, so 59999 ms counts as 59 and still meets a cutoff of 59. This
    // star and the next do not depend on the score stars, which makes five the maximum.
    if (rating.greatTimeCutoff >= float(timeTakenMs / 1000)) ++stars;
    if (perfectRun) ++stars;
    return stars;
}

int FrontendUtils::CalculateStarCount(int districtIndex, int towerIndex, int floorIndex, int score, int64_t timeTakenMs,
                                      bool perfectRun) {
    if (score == 0 || timeTakenMs == std::numeric_limits<int64_t>::max()) return 0;
    // The temporary shared pointer lives until the call returns, so the raw pointer stays valid
    // throughout.
    return CalculateStarCount(StarsMapFloor(districtIndex, towerIndex, floorIndex).get(), score, timeTakenMs,
                              perfectRun);
}

int FrontendUtils::CalculateScoreStarCount(int districtIndex, int towerIndex, int floorIndex, int score) {
    if (score == 0) return 0;
    auto floor = StarsMapFloor(districtIndex, towerIndex, floorIndex);
    return floor && floor->floorData ? ScoreStarsOf(*floor->floorData, score) : 0;
}

}  // namespace qs
