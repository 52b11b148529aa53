#pragma once
// The bridge from collected pickups to the HUD's state machine: while enabled it is the score
// manager's way to the HUD, so bags picked up credit their coins; it keeps the bonus counts, the
// cash total and where on the HUD the last bag appeared, and tells the machine and the bag.
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Camera;
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class HUDValuesUpdater : public eng::Behaviour {
public:
    eng::Ref<eng::fsm::Fsm> fsm;
    eng::Ref<eng::Camera> hudCamera;  // on "Camera_HUD", found when it starts
    int m_BonusXPCount = 0;
    int m_BonusCashTotal = 0;
    int m_LastCashBagAmount = 0;
    eng::Vec3 m_LastCashBagPosition{0, 0, 0};
    int m_LevelType = 0;  // 0 campaign, 1 endless
    // The HUD camera's scale relative to its parent's, by axis.
    float cameraIsScaledByX = 1;
    float cameraIsScaledByY = 1;
    eng::Ref<eng::Camera> mainCamera;   // on the object tagged "MainCamera", found when it starts
    eng::Ref<eng::fsm::Fsm> storedBag;  // the last collected bag's machine
    bool needsToNotifyStoredBag = false;

    int reference_BonusXPCount() const { return m_BonusXPCount; }
    int reference_DisplayBonusXPCount() const { return m_BonusXPCount + 1; }
    int reference_BonusCashTotal() const { return m_BonusCashTotal; }
    int reference_LastCashBagAmount() const { return m_LastCashBagAmount; }
    eng::Vec3 reference_LastCashBagPosition() const { return m_LastCashBagPosition; }
    int reference_LevelType() const { return m_LevelType; }
    // Keeps the machine on the pickup (none when it has none) for the next notice.
    void storage_LastBag(eng::Object* pickup);

    void PickupCollected(int xpCount, int cashTotal, int lastCashAmount, eng::Object* pickup);
    void NotifyPickupRefresh();
    void NotifyLevelTypeSet();

    void on_start() override;
    void on_enable() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDValuesUpdater>& b);
};

}  // namespace qs
