/*
 * Answers whether an endless wave ends at a vending machine, lights and darkens machines, and
 * turns a press on one into an opening. SetDependencies supplies the wave number, its periods and
 * the HUD camera. AddVendingMachine fills one list that both the lighting methods and the hit test
 * walk. HandleTouch and HandleMouse store the pressed machine through TouchedVendingMachines, and
 * the release goes to OnVendingMachineUsed. That sets a flag which TurnOffNearestMachine later
 * reads to record the close. A slot caches the manager, so lookups seldom search the world.
 */
#include "levels/vending_machine_manager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analytics/collectors/endless_purchase_analytics_container.hpp"
#include "combat/rv_input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "hud/hud_number.hpp"
#include "levels/level_flow_endless.hpp"
#include "levels/vending_machine.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

struct VendingManagerSlot {
    // Empty until on_create claims it or a search in InstanceIfExists fills it.
    eng::Ref<VendingMachineManager> instance;
};

VendingManagerSlot& VendingSlot() { return eng::engine_local<VendingManagerSlot>(); }

// n counts as a multiple of a period of 0 only when it is 0 itself, so such a period never
// matches a wave.
bool IsVendingMultiple(int n, int period) { return period == 0 ? n == 0 : n % period == 0; }

}  // namespace

// The strings are separate from the C++ names and the compiler does not compare them, so renaming
// a member leaves its string unchanged.
void VendingMachineWaveIdentifierParameters::describe(eng::TypeBuilder<VendingMachineWaveIdentifierParameters>& b) {
    b.field("vendingMachineTypeAOnWaves", &VendingMachineWaveIdentifierParameters::vendingMachineTypeAOnWaves)
        .field("vendingMachineTypeBOnWaves", &VendingMachineWaveIdentifierParameters::vendingMachineTypeBOnWaves);
}

// Null without a current engine, so callers check the result. The new manager is not stored here:
// on_create claims the slot.
VendingMachineManager* VendingMachineManager::Instance() {
    if (VendingMachineManager* m = InstanceIfExists()) return m;
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    eng::Object* host = engine->world().create_object("VendingMachineManager");
    return host->add<VendingMachineManager>();
}

VendingMachineManager* VendingMachineManager::InstanceIfExists() {
    VendingManagerSlot& slot = VendingSlot();
    // A manager already being destroyed is passed over, and the world is searched instead.
    if (VendingMachineManager* m = slot.instance.get(); m && !m->destroying()) return m;
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    // Written even when the search finds nothing, so the slot does not keep pointing at the
    // manager just rejected.
    slot.instance = eng::Ref<VendingMachineManager>(engine->world().find_first<VendingMachineManager>());
    return slot.instance.get();
}

void VendingMachineManager::on_create() {
    VendingManagerSlot& slot = VendingSlot();
    // The first manager keeps the slot; a second one created beside it does not replace it.
    if (!slot.instance.get()) slot.instance = eng::Ref<VendingMachineManager>(this);
}

void VendingMachineManager::on_start() {
    if (RVInput::Instance()) {
        RVInput::Register(this);
        // Remembered so that on_destroy unregisters only what was registered, for example when the
        // manager goes before it ever started.
        registered_ = true;
    }
    startPlayTime_ = world().engine().wall().utc_now();
    if (EndlessPurchaseAnalyticsContainer* analytics = EndlessPurchaseAnalyticsContainer::Instance()) analytics->Init();
    // May find nothing this early; TurnOnNearestMachine looks again when it needs the player.
    player = eng::Ref<eng::Object>(world().find_with_tag("Player"));
}

void VendingMachineManager::on_destroy() {
    if (registered_) RVInput::Unregister(this);
    registered_ = false;
    VendingManagerSlot& slot = VendingSlot();
    // Only the slot's own manager clears it, so destroying a duplicate leaves the cached one in
    // place.
    if (slot.instance.get() == this) slot.instance = {};
}

// Null is accepted for each: without parameters or a wave number every wave is Normal, and without
// a HUD camera nothing covers a machine.
void VendingMachineManager::SetDependencies(FlowEndlessRunnerParameters* parameters, HUDNumber* wave,
                                            eng::Camera* hudCamera) {
    flowParameters = parameters;
    waveIndex = wave;
    HUDCamera = eng::Ref<eng::Camera>(hudCamera);
}

// With the default periods 5 and 10, wave 10 matches both and gives B, wave 5 gives A and wave 7
// is Normal. On wave 4, asking after completion tests 5 and gives A.
EndlessWaveType VendingMachineManager::GetVendingMachineWaveType(bool asksAfterWaveCompleted) const {
    const FlowEndlessRunnerParameters* parameters = flowParameters.get();
    const VendingMachineWaveIdentifierParameters* identifiers =
        parameters ? parameters->waveIdentifiers.get() : nullptr;
    if (!identifiers || !waveIndex) return EndlessWaveType::Normal;
    const int n = waveIndex->IntValue() + (asksAfterWaveCompleted ? 1 : 0);
    const int a = identifiers->VendingMachineTypeAOnWaves();
    const int b = identifiers->VendingMachineTypeBOnWaves();
    // When both periods match, the longer one wins, and B wins a tie.
    if (a > b) {
        if (IsVendingMultiple(n, a)) return EndlessWaveType::VendingMachineTypeA;
        if (IsVendingMultiple(n, b)) return EndlessWaveType::VendingMachineTypeB;
    } else {
        if (IsVendingMultiple(n, b)) return EndlessWaveType::VendingMachineTypeB;
        if (IsVendingMultiple(n, a)) return EndlessWaveType::VendingMachineTypeA;
    }
    return EndlessWaveType::Normal;
}

bool VendingMachineManager::IsVendingMachineWave(bool asksAfterWaveCompleted) const {
    return GetVendingMachineWaveType(asksAfterWaveCompleted) != EndlessWaveType::Normal;
}

int VendingMachineManager::WaveCount() const { return waveIndex ? waveIndex->IntValue() : 0; }

// New machines go at the end, so the list stays in registration order, which settles ties and
// overlapping hits.
void VendingMachineManager::AddVendingMachine(VendingMachine* machine) {
    if (!machine) return;
    const eng::Ref<VendingMachine> ref(machine);
    if (std::find(activeVendingMachines.begin(), activeVendingMachines.end(), ref) == activeVendingMachines.end())
        activeVendingMachines.push_back(ref);
}

void VendingMachineManager::RemoveVendingMachine(VendingMachine* machine) {
    std::erase(activeVendingMachines, eng::Ref<VendingMachine>(machine));
}

void VendingMachineManager::TurnOnNearestMachine() {
    // Expired entries go first, so the loop below can use each machine without a null check.
    std::erase_if(activeVendingMachines, [](const eng::Ref<VendingMachine>& m) { return !m.get(); });
    if (activeVendingMachines.empty()) return;
    if (!player.get()) player = eng::Ref<eng::Object>(world().find_with_tag("Player"));
    // Without a player the distances are measured from the world origin.
    const eng::Vec3 from = player.get() ? player->position() : eng::Vec3{};
    VendingMachine* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const eng::Ref<VendingMachine>& ref : activeVendingMachines) {
        VendingMachine* machine = ref.get();
        // Squared lengths order the same way as lengths, so no root is needed. Squared distances
        // 9, 4 and 4 select the second machine.
        const float d = (machine->object().position() - from).sqr_length();
        // Strictly nearer only, so the first registered wins a tie.
        if (d < best) {
            best = d;
            nearest = machine;
        }
    }
    // Kept so that TurnOffNearestMachine darkens this same machine even if the player has since
    // moved closer to another.
    nearestMachine = eng::Ref<VendingMachine>(nearest);
    nearest->TurnOn();
}

// Acts only on the machine TurnOnNearestMachine chose; those lit by TurnOnMachines are not tracked
// here.
void VendingMachineManager::TurnOffNearestMachine() {
    if (VendingMachine* machine = nearestMachine.get()) machine->RunTurnOffAnimation();
    // Tested apart from the machine, so the close is recorded even if the machine is gone. Several
    // openings before this point still give one close.
    if (vendingMachinesUsed)
        if (EndlessPurchaseAnalyticsContainer* analytics = EndlessPurchaseAnalyticsContainer::Instance())
            analytics->OnCloseEvent();
    vendingMachinesUsed = false;
    nearestMachine = {};
}

void VendingMachineManager::TurnOnMachines() {
    vendingMachinesActivated = true;
    // Turning on never unregisters, but a copy keeps the walk sound whatever a machine does.
    const std::vector<eng::Ref<VendingMachine>> machines = activeVendingMachines;
    for (const eng::Ref<VendingMachine>& ref : machines)
        if (VendingMachine* machine = ref.get()) machine->TurnOn();
}

bool VendingMachineManager::TouchedVendingMachines(eng::Vec2 screenPosition) {
    // Cleared first, so a miss cannot leave the machine of an earlier press to be opened.
    touchedVendingMachine = {};
    const eng::Camera* main = eng::Camera::main();
    if (!main) return false;
    const eng::Ray ray = main->screen_point_to_ray(screenPosition);
    for (const eng::Ref<VendingMachine>& ref : activeVendingMachines) {
        VendingMachine* machine = ref.get();
        if (!machine || !machine->IsTurnedOn()) continue;
        const eng::Collider* collider = machine->object().get<eng::Collider>();
        // The test is against the collider's bounds, not its exact shape, and a machine without a
        // collider cannot be tapped.
        if (!collider || !collider->bounds().intersect_ray(ray)) continue;
        // A HUD element under the point covers the machine; without a HUD camera nothing does.
        if (const eng::Camera* hud = HUDCamera.get()) {
            const eng::Ray hudRay = hud->screen_point_to_ray(screenPosition);
            // The HUD is tested with its own camera's ray, since the same screen point maps to a
            // different ray there than in the main camera.
            if (eng::Physics::raycast(hudRay, INFINITY, uint32_t(hud->culling_mask))) continue;
        }
        // The first hit in registration order is taken, with no comparison of depth.
        touchedVendingMachine = ref;
        return true;
    }
    return false;
}

void VendingMachineManager::OnVendingMachineUsed() {
    vendingMachinesUsed = true;
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance())
        profile->SetHasUsedVendingMachines(true);
    // The machine may have been destroyed between press and release, hence the check. The message
    // finds its handler by the name "OnClick", so renaming that method means changing this string
    // too.
    if (VendingMachine* machine = touchedVendingMachine.get()) world().send_message(&machine->object(), "OnClick");
    if (EndlessPurchaseAnalyticsContainer* analytics = EndlessPurchaseAnalyticsContainer::Instance())
        analytics->AddOpenEvent();
}

bool VendingMachineManager::HandleTouch(const eng::Touch& touch) {
    using Phase = eng::TouchPhase;
    if (touch.phase == Phase::Began) {
        down = TouchedVendingMachines(touch.position);
        // Ties the press to its finger, so another finger's release does not open the machine.
        // Finger 3 going down on a machine sets 3 here, and the end of finger 1 is then ignored.
        if (down) downID = touch.finger_id;
    } else if (down && touch.finger_id == downID && (touch.phase == Phase::Ended || touch.phase == Phase::Canceled)) {
        down = false;
        downID = -1;
        // The release position is not tested: the machine found when the finger went down is the
        // one opened.
        OnVendingMachineUsed();
    }
    return false;
}

bool VendingMachineManager::HandleMouse(const MouseInput& mouse) {
    // The release is handled before the new press. If one call reports both, the other order would
    // overwrite the touched machine before the earlier press had opened it.
    if (down && mouse.GetMouseButtonUp(0)) {
        down = false;
        OnVendingMachineUsed();
    }
    if (mouse.GetMouseButtonDown(0)) down = TouchedVendingMachines(mouse.mousePosition);
    return false;
}

void VendingMachineManager::describe(eng::TypeBuilder<VendingMachineManager>& b) {
    b.property("WaveCount", &VendingMachineManager::WaveCount)
        .method("TurnOnNearestMachine", &VendingMachineManager::TurnOnNearestMachine)
        .method("TurnOffNearestMachine", &VendingMachineManager::TurnOffNearestMachine)
        .method("TurnOnMachines", &VendingMachineManager::TurnOnMachines);
}

}  // namespace qs
