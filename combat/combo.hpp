#pragma once
// One authored combo in play: its catalogue definition, its steps, and how far the player's
// landed attacks have got through them. Combos are held by shared pointer and keep their
// identity for as long as the recogniser keeps them (the challenges compare them by identity).
#include <memory>
#include <vector>

#include "catalogue/records.hpp"
#include "combat/facing.hpp"
#include "combat/input_attack_factory.hpp"
#include "combat/input_category.hpp"

namespace qs {

class CombatAttack;

class Combo {
public:
    enum class Phase : int { Inactive = 0, Active = 1, Complete = 2 };
    using Tags = std::vector<eng::AssetRef<AttackTag>>;

    // `category` tells punches; without one no step is a punch.
    Combo(std::shared_ptr<const catalogue::ComboDefinition> definition, std::vector<InputAttack> inputs,
          const InputCategory* category);

    std::shared_ptr<const catalogue::ComboDefinition> Definition;
    std::vector<InputAttack> Inputs;
    std::vector<int> Follows;
    int Progress = 0;
    Facing startedFacing = Facing::Undecided;
    float timeStarted = 0;  // real seconds since start-up of the last start or match

    void Start();
    void Restart();
    // Advances on a landed attack of the player facing `facing`.
    Phase RecieveEvent(const CombatAttack& attack, Facing facing);

    // Any tag in both lists, by identity.
    static bool MatchTag(const Tags& a, const Tags& b);
    // The step's facing against the one the combo was started with; free until that is known.
    bool MatchFacing(Facing current, Facing needed) const;
    // The last matched step is a punch.
    bool WasLastMatchPunch() const;
    // The next step to match is a punch.
    bool IsPunch() const;
    bool IsInProgress() const { return Progress > 0; }

    // `follows` read as integers split at "|"; unreadable pieces are skipped with one warning.
    static std::vector<int> ParseFollows(const std::string& follows, int comboId);

private:
    bool IsPunchStep(int index) const;
    bool Matches(const CombatAttack& attack, const InputAttack& step, Facing facing) const;
    const InputCategory* category_ = nullptr;
};

using ComboPtr = std::shared_ptr<Combo>;

}  // namespace qs
