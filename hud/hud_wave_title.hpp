#pragma once
// The wave title: once the HUD comes back after a cinematic, a new wave beyond those an endless
// head start skips is announced to the title's state machine, with the floor's wave count.
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"
#include "hud/hud_number.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomisationPlayer;
class HUDUpdates;

class HUDWaveTitle : public eng::Behaviour {
public:
    eng::AssetRef<HUDNumber> waveNumber;
    eng::AssetRef<HUDNumber> waveMax;
    int lastWaveNumber = 0;
    bool requestShowWaveLabel = false;
    eng::Ref<eng::fsm::Fsm> fsm;
    eng::Ref<HUDUpdates> myManager;
    eng::Ref<CustomisationPlayer> myPlayer;

    void TryShowWaveLabel(float newValue);
    // One more showing of the HUD to serve.
    void DoShowWaveLabel();
    // The wave number reads 0 until a provider for the floor's waves replaces this one.
    void ResetWaveNumber();
    // The wave passes the best endless wave the profile holds.
    bool reference_IsNewRecord() const;
    int PendingShowings() const { return pendingShowings_; }

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDWaveTitle>& b);

private:
    // Serves the showings not yet served, one per frame's end that finds a request; it stands
    // for one waiting routine per showing, the oldest serving first, at a bounded cost. It runs
    // on the hub, whose object stays active while the widgets are hidden for a cinematic, and
    // ends once nothing is pending or the title has gone.
    static eng::Routine ServeShowings(eng::Ref<HUDWaveTitle> title);
    void ServeAtFrameEnd();

    int pendingShowings_ = 0;
    eng::RoutineHandle serving_{};
    bool subscribed_ = false;
};

}  // namespace qs
