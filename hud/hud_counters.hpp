#pragma once
// The enemy counters of the HUD (remaining, killed and the floor's total), and the enemy
// tracking they share with the enemy damage numbers: a handler on the health of every enemy
// between its start and the going of its object.
#include <vector>

#include "combat/combat_health.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace qs {

// The handler an Owner keeps on one event of each living enemy's CombatHealth. The owner offers
// RegisterEnemyCallbacks and UnregisterEnemyCallbacks (EnemyController*) to the shared enemy
// events, which forward here.
template <class Owner, class... Args>
class HUDEnemyHealthHooks {
public:
    using Handler = void (Owner::*)(Args...);
    using HealthEvent = eng::Event<Args...> CombatHealth::*;

    HUDEnemyHealthHooks(HealthEvent event, Handler handler) : event_(event), handler_(handler) {}

    void Listen(Owner* owner) {
        if (listening_) return;
        EnemyController::EnemySpawned().add(EnemyHandler::bind(owner, &Owner::RegisterEnemyCallbacks));
        EnemyController::EnemyDestroyed().add(EnemyHandler::bind(owner, &Owner::UnregisterEnemyCallbacks));
        listening_ = true;
    }

    // An enemy without a CombatHealth is ignored.
    void Hook(Owner* owner, EnemyController* enemy) {
        CombatHealth* health = enemy ? enemy->object().template get<CombatHealth>() : nullptr;
        if (!health) return;
        (health->*event_).add(HealthHandler::bind(owner, handler_));
        healths_.push_back(eng::Ref<CombatHealth>(health));
    }

    void Unhook(Owner* owner, EnemyController* enemy) {
        CombatHealth* health = enemy ? enemy->object().template get<CombatHealth>() : nullptr;
        if (!health) return;
        (health->*event_).remove(HealthHandler::bind(owner, handler_));
        for (auto it = healths_.begin(); it != healths_.end(); ++it)
            if (it->get() == health) {
                healths_.erase(it);
                break;
            }
    }

    // The shared events and the handlers still held on living enemies.
    void Release(Owner* owner) {
        if (listening_) {
            EnemyController::EnemySpawned().remove(EnemyHandler::bind(owner, &Owner::RegisterEnemyCallbacks));
            EnemyController::EnemyDestroyed().remove(EnemyHandler::bind(owner, &Owner::UnregisterEnemyCallbacks));
            listening_ = false;
        }
        for (const eng::Ref<CombatHealth>& ref : healths_)
            if (CombatHealth* health = ref.get()) (health->*event_).remove(HealthHandler::bind(owner, handler_));
        healths_.clear();
    }

private:
    using EnemyHandler = eng::Delegate<void(EnemyController*)>;
    using HealthHandler = eng::Delegate<void(Args...)>;

    HealthEvent event_;
    Handler handler_;
    std::vector<eng::Ref<CombatHealth>> healths_;
    bool listening_ = false;
};

// The enemies the floor's flows declare, less those that died since it woke. It may go below 0
// when more enemies die than the flows declare.
class HUDEnemiesRemainingLabel : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Label> m_Label;
    int m_EnemiesDestroyedCount = 0;

    void OnEnemyDied(CombatHealth* health);
    void RegisterEnemyCallbacks(EnemyController* enemy) { hooks_.Hook(this, enemy); }
    void UnregisterEnemyCallbacks(EnemyController* enemy) { hooks_.Unhook(this, enemy); }

    void on_create() override;
    void on_destroy() override;

private:
    void Show();
    HUDEnemyHealthHooks<HUDEnemiesRemainingLabel, CombatHealth*> hooks_{&CombatHealth::Died,
                                                                        &HUDEnemiesRemainingLabel::OnEnemyDied};
};

// The enemies killed since it woke; the authored text stays until the first death.
class HUDEnemyKilledCounter : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Label> m_Label;
    int m_EnemiesDestroyedCount = 0;

    void OnEnemyDied(CombatHealth* health);
    void RegisterEnemyCallbacks(EnemyController* enemy) { hooks_.Hook(this, enemy); }
    void UnregisterEnemyCallbacks(EnemyController* enemy) { hooks_.Unhook(this, enemy); }

    void on_create() override;
    void on_destroy() override;

private:
    HUDEnemyHealthHooks<HUDEnemyKilledCounter, CombatHealth*> hooks_{&CombatHealth::Died,
                                                                     &HUDEnemyKilledCounter::OnEnemyDied};
};

// The enemies the floor's flows declare, written once when it starts.
class HUDTotalEnemyCounter : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Label> m_Label;

    void on_create() override;
    void on_start() override;
};

}  // namespace qs
