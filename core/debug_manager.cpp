/*
 * Edits both callback lists through shared helpers, which keep registration order and allow
 * duplicates.
 */
#include "core/debug_manager.hpp"

#include "engine/types/types.hpp"

namespace qs {

void DebugManager::describe(eng::TypeBuilder<DebugManager>& b) {
    b.field("ShowDebugDisplay", &DebugManager::ShowDebugDisplay);
}

void DebugManager::Add(std::vector<DebugDisplayDelegate>& list, DebugDisplayDelegate display) {
    if (!display.empty()) list.push_back(std::move(display));
}

void DebugManager::Remove(std::vector<DebugDisplayDelegate>& list, const DebugDisplayDelegate& display) {
    if (display.empty()) return;
    // Searches from the back: removing A from A, B, A leaves A, B. Returning straight after erase
    // avoids using the invalidated iterator.
    for (auto it = list.end(); it != list.begin();) {
        --it;
        if (*it == display) {
            list.erase(it);
            return;
        }
    }
}

}  // namespace qs
