#pragma once
// The player's temporary damage buff: a damage token on the attack component for a time, with
// an effect override shown while it lasts. It ends at its duration or at the player's first
// impacting strike, whichever is first.
#include <memory>

#include "combat/combat_attack.hpp"
#include "combat/combat_health.hpp"
#include "core/rv_timeline.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CombatAttackComponent;
class EffectsTable;
class EffectsTableComponent;

class BuffsComponent : public eng::Behaviour {
public:
    eng::AssetRef<EffectsTable> BuffEffect;  // designer-set
    DamageTokenPtr Token;                    // the active buff, none when there is none
    eng::Ref<CombatAttackComponent> CAC;
    eng::Ref<EffectsTableComponent> EffectsContainer;
    RVTimeline MahTimeline;  // advanced by the scaled frame time

    // A running buff is ended first. The cancel scheduled here is never withdrawn: when it falls
    // due it ends whatever buff is active then.
    void StartBuff(float value, float duration);
    void EndBuff();
    void Timeout();
    void OnStrikeImpacted(CombatContactPtr contact);
    bool BuffActive() const { return Token != nullptr; }

    void Step(float deltaTime) { MahTimeline.Update(deltaTime); }

    void on_create() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<BuffsComponent>& b);
};

class Command_CancelBuff : public RVCommand {
public:
    explicit Command_CancelBuff(BuffsComponent* buff) : Buff(buff) {}
    void Execute() override {
        if (BuffsComponent* b = Buff.get()) b->Timeout();
    }
    eng::Ref<BuffsComponent> Buff;
};

}  // namespace qs
