#pragma once
// The game's sound switchboard: the music and sound-effect switches, the music of each kind of
// scene, the pause fade of the whole mix and the music's dip in weapon mode; and the persistent
// music panel whose two sources cross-fade from one piece to the next.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AudioManager : public SingletonBehaviour<AudioManager> {
public:
    enum class MusicClip : int {
        GamePlayNormal = 0,
        GamePlayEndless = 1,
        Map = 2,
        MainMenu = 3,
        Title = 4,
        ArcadeMenu = 5
    };

    // The music of one kind of scene: a list of clips by resource name, walked one per request.
    struct MusicPiece {
        float fadeInTime = 0;
        float fadeOutTime = 0;
        std::vector<std::string> clipNames;
        MusicClip clipType = MusicClip::GamePlayNormal;
        float overlapStartDelay = 0;
        int currentClipIndex = 0;

        // The name at currentClipIndex; empty when the index is outside the list.
        const std::string& currentClipName() const;

        static void describe(eng::TypeBuilder<MusicPiece>& b);
    };

    using PlayMusicClip = std::function<void(const MusicPiece&)>;
    using SetMusicVolume = std::function<void(float)>;

    std::vector<MusicPiece> musicPieces;
    eng::TemplateRef musicPanel;
    eng::Ref<eng::Object> panel;
    bool Music = true;
    bool SFX = true;
    float MutedAudioVolume = 0.2f;
    float MuteTime = 0.2f;  // seconds
    float WeaponModeMusicVolume = 0.3f;
    float MusicVolumeChangeTime = 0.1f;  // seconds
    // Set by the music panel when the manager starts; empty without a panel.
    PlayMusicClip playDel;
    SetMusicVolume musicVolDel;
    eng::AnimationCurve FadeInCurve = eng::AnimationCurve::linear(0, 0, 1, 1);
    eng::AnimationCurve FadeOutCurve = eng::AnimationCurve::linear(0, 1, 1, 0);
    bool audioMuted = false;
    bool mutingAudio = false;     // the pause fade runs
    float muteChangeStarted = 0;  // real time
    int musicDisabled = 0;        // music off-requests held

    // Sound effects are on; without a manager (after quit) they count as on.
    static bool SFXEnabled();

    // Each false adds an off-request, each true removes one when any is held; music is on while
    // none is held. Both switches are saved after each call.
    void setMusicEnabled(bool enabled);
    // Sets SFX and the UI toolkit's sound volume (1 or 0), then saves both switches.
    void setSFXEnabled(bool enabled);

    // Moves the piece of that kind to its next clip and hands it to the music panel; nothing
    // without such a piece, without clip names or without a panel.
    void PlayMusic(MusicClip clip);
    // The first piece of that kind; none without one.
    MusicPiece* GetAudioClip(MusicClip clip);
    // Fades the whole mix down to MutedAudioVolume while paused and back up after, on real time.
    void SetAudioPaused(bool paused);
    // Music dips to WeaponModeMusicVolume in weapon mode and returns to full after; nothing
    // without a panel.
    void SetWeaponMode(bool on);

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<AudioManager>& b);

private:
    void OnSceneLoaded(const std::string& scene);
    int sceneLoadedId_ = 0;
    // A scene's music asked for before the panel registered (the first scene can load before
    // the manager starts), played once it has.
    std::optional<MusicClip> musicBeforePanel_;
};

// Lives on the music panel object, which carries two audio sources: each new piece starts on
// the other source while the old one fades out.
class MusicPanel : public eng::Behaviour {
public:
    enum class Source : int { Left = 0, Right = 1 };

    eng::Ref<eng::AudioSource> leftSource;
    eng::Ref<eng::AudioSource> rightSource;
    Source currentSource = Source::Left;
    bool swapSources = false;  // a cross-fade runs
    float swapStarted = 0;     // real time
    std::optional<AudioManager::MusicPiece> leftPiece;
    std::optional<AudioManager::MusicPiece> rightPiece;
    float oldMusicVolume = 1;
    float maxMusicVolume = 1;
    bool changingMusicVolume = false;
    float volumeChangeStarted = 0;  // real time
    float currentMusicVolume = 1;

    // Gives the audio manager this panel's PlayMusic and SetMusicVolume.
    void RegisterDelegates();
    void PlayMusic(const AudioManager::MusicPiece& piece);
    // Glides the music to v over the manager's MusicVolumeChangeTime.
    void SetMusicVolume(float v);
    // Toggles currentSource and returns the newly current source.
    eng::AudioSource* GetNextSource();
    // Stores the piece for the current source.
    void SetPiece(const AudioManager::MusicPiece& piece);

    eng::AudioSource* CurrentSource() const;
    eng::AudioSource* OtherSource() const;

    void on_create() override;
    void on_update() override;
};

}  // namespace qs
