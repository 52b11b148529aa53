#pragma once
// Damage numbers: a number over whoever took damage (an enemy, the player or a barricade),
// taken from the object pool, placed where the victim shows on the HUD and restarted.
#include <optional>
#include <vector>

#include "combat/combat_health.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"
#include "hud/hud_counters.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class PlayerController;

// Whatever shows the damage on a number object.
class HUDDamageNumberInterface {
public:
    virtual ~HUDDamageNumberInterface() = default;
    virtual void SetDamage(float damage) = 0;
};

class HUDDamageNumbersController : public eng::Behaviour {
public:
    // When not set, the first camera in the HUD's own tree: the HUD template cannot name its
    // camera from the family's template.
    eng::Ref<eng::Camera> UICamera;

    // Nothing without a template, without the main camera or UICamera, or when the pool gives none.
    void SpawnNumber(const eng::Template* prefab, float damage, eng::Vec3 location);
    // The point the main camera shows the world point at, taken into the HUD at depth 0; none
    // without both cameras.
    std::optional<eng::Vec3> TransformWorldPointToHUDPoint(eng::Vec3 worldPoint) const;
    void ResetDamageNumber(eng::Object* number);

    void on_start() override;

    static void describe(eng::TypeBuilder<HUDDamageNumbersController>& b);
};

// Fields shared by the three sources, each on the controller's object.
struct HUDDamageNumbersSource {
    eng::Vec3 WorldSpaceOffset{};  // added to the victim's world position
    eng::TemplateRef HUDElementPrefab;
    eng::Ref<HUDDamageNumbersController> m_DamageNumbersController;
};

class HUDEnemyDamageNumbers : public eng::Behaviour, public HUDDamageNumbersSource {
public:
    void OnEnemyTakesDamage(CombatHealth* health, float damage);
    void RegisterEnemyCallbacks(EnemyController* enemy) { hooks_.Hook(this, enemy); }
    void UnregisterEnemyCallbacks(EnemyController* enemy) { hooks_.Unhook(this, enemy); }

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDEnemyDamageNumbers>& b);

private:
    HUDEnemyHealthHooks<HUDEnemyDamageNumbers, CombatHealth*, float> hooks_{&CombatHealth::DamageTaken,
                                                                            &HUDEnemyDamageNumbers::OnEnemyTakesDamage};
};

class HUDPlayerDamageNumbers : public eng::Behaviour, public HUDDamageNumbersSource {
public:
    void OnPlayerTakesDamage(CombatHealth* health, float damage);

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDPlayerDamageNumbers>& b);

private:
    void OnLocalPlayerSpawned(PlayerController* player);
    void Unhook();

    // The health it listens to. A revive announces the same player again, which must not give
    // each hit a second number.
    eng::Ref<CombatHealth> playerHealth_;
    bool listening_ = false;
};

class HUDBarricadeDamageNumbers : public eng::Behaviour, public HUDDamageNumbersSource {
public:
    void OnTakesDamage(eng::Object* barricade, float damage);

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDBarricadeDamageNumbers>& b);

private:
    bool listening_ = false;
};

// Shows the damage rounded down, in plain digits.
class HUDDamageNumberLabel : public eng::Behaviour, public HUDDamageNumberInterface {
public:
    eng::Ref<eng::ui::Label> m_Label;  // the label on its own object when not set

    void SetDamage(float damage) override;

    void on_create() override;

    static void describe(eng::TypeBuilder<HUDDamageNumberLabel>& b);
};

// Plays the number's pop-up again from its start.
class HUDDamageNumberEnabler : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::ui::Tween>> TweenerToReset;

    void Trigger();

    static void describe(eng::TypeBuilder<HUDDamageNumberEnabler>& b);
};

}  // namespace qs
