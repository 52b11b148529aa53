#pragma once
// What a struck fighter does with a contact: a selector picks a reaction asset, which is then
// played on the contact (a hit reaction, or a counter-attack).
#include "combat/combat_attack.hpp"

namespace qs {

class ReactionInterface {
public:
    virtual ~ReactionInterface() = default;
    // Whether the contact counts as a hit.
    virtual bool Impacted() = 0;
    virtual void Play(const CombatContactPtr& contact) = 0;
};

class ReactionSelectorInterface {
public:
    virtual ~ReactionSelectorInterface() = default;
    // None when nothing is to be played.
    virtual ReactionInterface* SelectReaction(const CombatContactPtr& contact) = 0;
};

}  // namespace qs

QS_DECLARE_INTERFACE_REF(qs::ReactionSelectorInterface)
