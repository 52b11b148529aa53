/*
 * Keeps a list of holder addresses and raises an event only when that list turns from empty to
 * non-empty or back.
 */
#include "core/token_manager.hpp"

#include <algorithm>

namespace qs {

void TokenManager::Activate(const void* holder) {
    bool was_on = IsActive();
    Tokens.push_back(holder);
    if (!was_on) Activated.raise();
}

void TokenManager::Deactivate(const void* holder) {
    bool was_on = IsActive();
    Tokens.erase(std::remove(Tokens.begin(), Tokens.end(), holder), Tokens.end());
    if (was_on && !IsActive()) Deactivated.raise();
}

}  // namespace qs
