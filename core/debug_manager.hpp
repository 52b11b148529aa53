#pragma once
// Holder of debug display callbacks. Nothing in the game draws them, in any build: registering
// has no visible effect, and callers rely on exactly that.
#include <vector>

#include "core/singleton.hpp"
#include "engine/core/delegate.hpp"

namespace qs {

class DebugManager : public SingletonBehaviour<DebugManager> {
public:
    using DebugDisplayDelegate = eng::Delegate<void()>;

    bool ShowDebugDisplay = true;

    // An absent callback is ignored; removing takes one registration (the most recent) and
    // changes nothing for a callback that is not registered.
    void AddDebugDisplay(DebugDisplayDelegate display) { Add(debugDisplays, std::move(display)); }
    void RemoveDebugDisplay(const DebugDisplayDelegate& display) { Remove(debugDisplays, display); }
    void AddGizmoDebugDisplay(DebugDisplayDelegate display) { Add(gizmoDebugDisplays, std::move(display)); }
    void RemoveGizmoDebugDisplay(const DebugDisplayDelegate& display) { Remove(gizmoDebugDisplays, display); }

    const std::vector<DebugDisplayDelegate>& DebugDisplays() const { return debugDisplays; }
    const std::vector<DebugDisplayDelegate>& GizmoDebugDisplays() const { return gizmoDebugDisplays; }

    static void describe(eng::TypeBuilder<DebugManager>& b);

private:
    static void Add(std::vector<DebugDisplayDelegate>& list, DebugDisplayDelegate display);
    static void Remove(std::vector<DebugDisplayDelegate>& list, const DebugDisplayDelegate& display);

    std::vector<DebugDisplayDelegate> debugDisplays;
    std::vector<DebugDisplayDelegate> gizmoDebugDisplays;
};

}  // namespace qs
