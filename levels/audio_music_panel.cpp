// The music panel: each piece starts on the source the last one is not using, so the two can
// overlap while one fades out and the other in. Clips are loaded only when played and taken off
// once faded out, so at most two music clips are held.
#include <algorithm>

#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_manager.hpp"

namespace qs {

namespace {

// Both the fades and the volume ramp compare against this one clock, so a start time saved in one
// call can be subtracted from the time read in a later update.
float MusicPanelRealTime() { return eng::Engine::current().clock().real_time_since_startup(); }

// Content stays resident, so there is nothing to release once a clip is off its source; taking
// it off is what lets it go.
void TakeMusicClipOff(eng::AudioSource* source) {
    if (source) source->clip = nullptr;
}

}  // namespace

// Keeps the panel's object across world changes and makes sure two sources exist, taking the first
// two in component order as left and right. Left counts as current here, but PlayMusic flips
// before it plays, so the first piece starts on the right source.
void MusicPanel::on_create() {
    world().mark_persistent(&object());
    eng::AudioSource* found[2] = {nullptr, nullptr};
    size_t count = 0;
    for (eng::Component* c : object().components())
        if (auto* source = dynamic_cast<eng::AudioSource*>(c); source && count < 2) found[count++] = source;
    if (count < 2) {
        eng::Log::warning("MusicPanel: fewer than two audio sources; the missing ones are added", &object());
        while (count < 2) found[count++] = object().add<eng::AudioSource>();
    }
    leftSource = eng::Ref<eng::AudioSource>(found[0]);
    rightSource = eng::Ref<eng::AudioSource>(found[1]);
    currentSource = Source::Left;
    maxMusicVolume = 1;
}

// The manager gets callbacks that hold a Ref rather than a raw pointer. Once the panel is gone the
// Ref yields null and the call does nothing.
void MusicPanel::RegisterDelegates() {
    AudioManager* manager = AudioManager::Instance();
    if (!manager) return;
    eng::Ref<MusicPanel> self(this);
    manager->playDel = [self](const AudioManager::MusicPiece& piece) {
        if (MusicPanel* p = self.get()) p->PlayMusic(piece);
    };
    manager->musicVolDel = [self](float volume) {
        if (MusicPanel* p = self.get()) p->SetMusicVolume(volume);
    };
}

eng::AudioSource* MusicPanel::CurrentSource() const {
    return (currentSource == Source::Left ? leftSource : rightSource).get();
}

eng::AudioSource* MusicPanel::OtherSource() const {
    return (currentSource == Source::Left ? rightSource : leftSource).get();
}

// Each call swaps the roles of the two sources, so it must run exactly once per piece. Afterwards
// OtherSource gives the source that was current before.
eng::AudioSource* MusicPanel::GetNextSource() {
    currentSource = currentSource == Source::Left ? Source::Right : Source::Left;
    return CurrentSource();
}

void MusicPanel::SetPiece(const AudioManager::MusicPiece& piece) {
    (currentSource == Source::Left ? leftPiece : rightPiece) = piece;
}

void MusicPanel::PlayMusic(const AudioManager::MusicPiece& piece) {
    const std::string& name = piece.currentClipName();
    // The flip has to come before OtherSource and SetPiece, as both read currentSource.
    eng::AudioSource* incoming = GetNextSource();
    eng::AudioSource* outgoing = OtherSource();
    // A piece that arrives during a fade gets the source that is still fading out. Its old clip is
    // dropped before the new one is loaded, which keeps the count of held clips at two. A clip
    // with the same name is kept.
    if (incoming && incoming->clip && incoming->clip->path() != name) TakeMusicClipOff(incoming);
    swapSources = true;

    if (eng::platform().quality.level() == 0) {
        // The lowest quality level plays no music at all.
        if (outgoing) {
            outgoing->volume = 0;
            outgoing->stop();
            TakeMusicClipOff(outgoing);
        }
        if (incoming) incoming->volume = 1;
        swapSources = false;
        return;
    }

    eng::AudioClip* clip = eng::Resources::load<eng::AudioClip>(name);
    if (!clip) eng::Log::warning("MusicPanel: no music clip " + name, &object());
    // Overwrites the piece on the incoming side alone. The other side keeps its record, because
    // on_update still needs its fadeOutTime.
    SetPiece(piece);
    swapStarted = MusicPanelRealTime();
    // A missing clip does not cancel the swap: the incoming source is left empty while the
    // outgoing one fades to its end.
    if (!incoming) return;
    incoming->clip = clip;
    incoming->loop = true;
    if (clip && incoming->is_active_and_enabled()) incoming->play();
}

// An unchanged volume returns early, so repeated calls with one value do not restart a running
// ramp. Otherwise the ramp runs from the previous target to the new one.
void MusicPanel::SetMusicVolume(float v) {
    if (v == maxMusicVolume) return;
    oldMusicVolume = maxMusicVolume;
    maxMusicVolume = v;
    changingMusicVolume = true;
    volumeChangeStarted = MusicPanelRealTime();
}

// Works in two layers: first the overall music volume m, with any ramp applied, then the fades of
// the two sources, which are fractions of m. A volume change in the middle of a swap therefore
// scales both sources.
void MusicPanel::on_update() {
    AudioManager* manager = AudioManager::Instance();
    if (!manager) return;
    for (eng::AudioSource* source : {leftSource.get(), rightSource.get()})
        if (source) source->set_enabled(manager->Music);

    const float now = MusicPanelRealTime();
    float m = maxMusicVolume;
    if (changingMusicVolume) {
        const float changeTime = manager->MusicVolumeChangeTime;
        // A change time of 0 or less skips the division and finishes the ramp in this frame.
        float t = changeTime > 0 ? (now - volumeChangeStarted) / changeTime : 1.0f;
        if (t > 1 || changeTime <= 0) {
            t = 1;
            changingMusicVolume = false;
        }
        // A falling ramp reads FadeOutCurve as the share of the drop still left, a rising one
        // reads FadeInCurve as the share already gained. From 1 to 0.4 with a curve value of 0.5,
        // m is 0.4 + 0.6 * 0.5 = 0.7; from 0.4 to 1 with 0.25 it is 0.55.
        if (oldMusicVolume > maxMusicVolume)
            m = maxMusicVolume + (oldMusicVolume - maxMusicVolume) * manager->FadeOutCurve.evaluate(t);
        else
            m = oldMusicVolume + (maxMusicVolume - oldMusicVolume) * manager->FadeInCurve.evaluate(t);
    }
    currentMusicVolume = m;

    eng::AudioSource* incoming = CurrentSource();
    eng::AudioSource* outgoing = OtherSource();
    if (!swapSources) {
        if (incoming) incoming->volume = m;
        return;
    }

    // Pieces are picked by the same left or right test as the sources, so each source is faded
    // with its own piece's times.
    const std::optional<AudioManager::MusicPiece>& outPiece = currentSource == Source::Left ? rightPiece : leftPiece;
    const std::optional<AudioManager::MusicPiece>& inPiece = currentSource == Source::Left ? leftPiece : rightPiece;
    if (!outPiece) {
        // The first music comes in at full volume.
        if (incoming) incoming->volume = m;
        swapSources = false;
        return;
    }

    const float s = now - swapStarted;
    // Fade times of 0 or less end their fade at once.
    const float outTime = outPiece->fadeOutTime;
    // Progress runs from 0 to 1: with outTime 4, one second into the swap gives 0.25.
    const float out = outTime > 0 && s < outTime ? s / outTime : 1.0f;
    if (outgoing) outgoing->volume = m * manager->FadeOutCurve.evaluate(out);

    const float delay = inPiece ? inPiece->overlapStartDelay : 0.0f;
    const float inTime = inPiece ? inPiece->fadeInTime : 0.0f;
    float in = 0;
    // The fade-in waits for the overlap delay and reads the curve at 0 until then. With delay 1
    // and inTime 2, s = 2 gives 0.5 and s = 3 gives 1.
    if (s > delay) in = inTime > 0 ? std::min(1.0f, (s - delay) / inTime) : 1.0f;
    if (incoming) incoming->volume = m * manager->FadeInCurve.evaluate(in);

    // The swap lasts until the later of the two fades ends. With outTime 3, delay 2 and inTime 2
    // that is at 4 seconds, so the outgoing source stays silent or at its curve's last value for
    // the final second before it is stopped.
    if (s >= outTime && s >= inTime + delay) {
        if (outgoing) {
            outgoing->stop();
            TakeMusicClipOff(outgoing);
        }
        swapSources = false;
    }
}

}  // namespace qs
