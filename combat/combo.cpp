/*
 * Follows the player's landed attacks through a combo's ordered steps. RecieveEvent first tries
 * the attack against the last matched step if that was a punch, then against the next one; tags,
 * facing and impact must all agree. A match refreshes timeStarted. A failed attack leaves Progress
 * as it was, and so does completion, so the caller has to use Restart to begin again from the
 * first step.
 */
#include "combat/combo.hpp"

#include <fmt/format.h>
#include <charconv>

#include "combat/attack_parameters.hpp"
#include "combat/combat_attack.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
float RealNow() {
    eng::Engine* e = eng::Engine::current_or_null();
    return e ? e->clock().real_time_since_startup() : 0.f;
}

// An attack without parameters gets the shared empty list and so matches no step.
const Combo::Tags& TagsOf(const CombatAttack& attack) {
    static const Combo::Tags kNone;
    return attack.AttackParameters ? attack.AttackParameters->TagsNew : kNone;
}

}  // namespace

Combo::Combo(std::shared_ptr<const catalogue::ComboDefinition> definition, std::vector<InputAttack> inputs,
             const InputCategory* category)
    : Definition(std::move(definition)), Inputs(std::move(inputs)), category_(category) {
    if (Definition) Follows = ParseFollows(Definition->follows, Definition->id);
}

// For example, "3| +4|x" gives 3 and 4 and one warning for the x. An empty string gives nothing
// and no warning, but an empty piece, as in "3|", does warn.
std::vector<int> Combo::ParseFollows(const std::string& follows, int comboId) {
    std::vector<int> out;
    if (follows.empty()) return out;
    bool bad = false;
    std::string_view rest = follows;
    while (true) {
        const size_t bar = rest.find('|');
        std::string_view piece = eng::trim_blanks(rest.substr(0, bar));
        // std::from_chars does not accept a leading plus sign.
        if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
        int value = 0;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (!piece.empty() && ec == std::errc() && end == piece.data() + piece.size())
            out.push_back(value);
        else
            bad = true;
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    if (bad)
        eng::Log::warning(fmt::format(
            "Combo {}: follows \"{}\" holds pieces that are not whole numbers; they are skipped", comboId, follows));
    return out;
}

void Combo::Start() { timeStarted = RealNow(); }

void Combo::Restart() {
    startedFacing = Facing::Undecided;
    Progress = 0;
    timeStarted = RealNow();
}

bool Combo::MatchTag(const Tags& a, const Tags& b) {
    for (const auto& x : a)
        if (x)
            for (const auto& y : b)
                if (x == y) return true;
    return false;
}

// Facings are relative to the start: Right means the same way as then, Left any other. For a combo
// started facing Left, a Right step needs the player to face Left.
bool Combo::MatchFacing(Facing current, Facing needed) const {
    if (startedFacing == Facing::Undecided || startedFacing == Facing::Unknown) return true;
    if (needed == Facing::Right) return current == startedFacing;
    if (needed == Facing::Left) return current != startedFacing;
    return false;
}

bool Combo::IsPunchStep(int index) const {
    return category_ && index >= 0 && index < int(Inputs.size()) &&
           category_->IsInputAttackCategory(InputCategory::TagCategory::Punch, Inputs[size_t(index)]);
}

bool Combo::WasLastMatchPunch() const { return Progress > 0 && IsPunchStep(Progress - 1); }

bool Combo::IsPunch() const { return IsPunchStep(Progress); }

bool Combo::Matches(const CombatAttack& attack, const InputAttack& step, Facing facing) const {
    return MatchTag(TagsOf(attack), step.tag) && MatchFacing(facing, step.facing) && attack.AnyImpacted();
}

Combo::Phase Combo::RecieveEvent(const CombatAttack& attack, Facing facing) {
    if (!attack.AnyImpacted()) return Phase::Inactive;
    const int count = int(Inputs.size());
    if (Progress >= count) return Phase::Complete;

    // Repeating the last punch keeps the combo alive, and stands for the next step when that
    // is a punch too.
    if (Progress > 0 && WasLastMatchPunch() && Matches(attack, Inputs[size_t(Progress - 1)], facing)) {
        // With the steps punch, punch, kick, a second matching punch moves Progress from 1 to 2; a
        // third leaves it at 2 and only renews the time.
        if (IsPunch()) ++Progress;
        timeStarted = RealNow();
        return Progress < count ? Phase::Active : Phase::Complete;
    }
    if (Matches(attack, Inputs[size_t(Progress)], facing)) {
        ++Progress;
        timeStarted = RealNow();
        if (Progress >= count) return Phase::Complete;
        // Until this second match the facing is free; from here on it is the reference for
        // MatchFacing.
        if (Progress == 2) startedFacing = facing;
        return Phase::Active;
    }
    startedFacing = Facing::Undecided;
    return Phase::Inactive;
}

}  // namespace qs
