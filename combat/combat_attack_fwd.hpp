#pragma once
// One attack in progress; defined with the combat core.
namespace qs {
class CombatAttack;
}
