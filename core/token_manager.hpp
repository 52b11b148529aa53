#pragma once
// A switch held on by any number of holders: on while at least one holder has it on. Holders are
// told apart by address (callers pass `this`); a holder destroyed without releasing keeps its
// tokens.
#include <vector>

#include "engine/core/delegate.hpp"

namespace qs {

class TokenManager {
public:
    // One entry per activation still in force, in activation order; a holder may appear often.
    std::vector<const void*> Tokens;
    eng::Event<> Activated;    // on turning on (the first token)
    eng::Event<> Deactivated;  // on turning off (the last token removed)

    void Activate(const void* holder);
    // Removes every token of that holder.
    void Deactivate(const void* holder);
    void SetActive(const void* holder, bool on) {
        if (on)
            Activate(holder);
        else
            Deactivate(holder);
    }
    bool IsActive() const { return !Tokens.empty(); }
};

}  // namespace qs
