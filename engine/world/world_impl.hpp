#pragma once
// World internals shared by world.cpp, transform.cpp and engine.cpp. Not for game code.
#include <array>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/sched/scheduler.hpp"
#include "engine/world/world.hpp"

namespace eng {

class Clock;

// Per-frame hook lists, ordered by (priority, creation order). Additions wait in `pending`
// until the next dispatch, so work begun during a phase joins its next run and the list never
// moves under an iteration; removals leave holes, closed when no iteration is running.
struct HookList {
    struct Entry {
        int priority;
        uint64_t seq;
        Behaviour* b;
    };
    std::vector<Entry> entries;
    std::vector<Behaviour*> ptrs;  // entries' behaviours, packed for the dispatch loop
    std::vector<Entry> pending;
    int iterating = 0;
    bool holes = false;

    void add(Behaviour* b, int priority, uint64_t seq) { pending.push_back({priority, seq, b}); }
    void remove(Behaviour* b, int priority, uint64_t seq);
    void merge();
    void compact();
    void rebuild_ptrs();
};

struct SceneInfo {
    int handle = 0;
    std::string name;
    LoadMode mode = LoadMode::Single;
};

struct World::Impl {
    explicit Impl(World& w, const Clock& clock) : scheduler(w, clock), clock(clock) {}

    Scheduler scheduler;
    const Clock& clock;

    uint64_t next_seq = 1;
    std::vector<Object*> objects;  // creation order; null where freed until compacted
    bool object_holes = false;
    std::vector<Object*> roots;  // creation order, hidden ones included
    int bulk = 0;                // inside a mass destruction: freed roots stay listed until it ends

    HookList update, late, fixed, pause, focus, quit;
    std::vector<Behaviour*> start_list;
    std::vector<Behaviour*> starting;
    bool start_added = false;

    struct Live {
        std::vector<Component*> comps;
        std::vector<uint64_t> seqs;
        bool holes = false;
    };
    mutable std::unordered_map<const TypeInfo*, Live> live;
    std::vector<Component*> empty_live;

    struct DestroyRequest {
        Ref<Object> object;
        Ref<Component> component;
    };
    struct DelayedDestroy {
        double due;
        Ref<Object> object;
        Ref<Component> component;
    };
    std::vector<DestroyRequest> destroy_queue, destroying;  // destroying: the pass under way
    std::vector<DelayedDestroy> delayed;

    std::vector<Object*> grave_objects, freeing_objects;
    std::vector<Component*> grave_components, freeing_components;
    int depth = 0;

    // Declared tags, each with its objects (see World::tagged); looked up without making a string.
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    struct Tagged {
        std::vector<Object*> objects;
        std::vector<uint64_t> seqs;  // creation order of each entry, kept for holes too
        bool holes = false;
    };
    std::unordered_map<std::string, Tagged, TagHash, std::equal_to<>> tags;
    std::vector<Object*> empty_tagged;
    std::array<std::string, 32> layers;

    std::vector<SceneInfo> scenes;
    int active_scene = 0;
    int building_scene = 0;
    int next_scene = 1;

    // Reusable buffers for walks that run user code (which may change the tree under them);
    // a deque, so nested walks never move an outer walk's buffer.
    std::deque<std::vector<Object*>> object_bufs;
    std::deque<std::vector<Component*>> comp_bufs;
    size_t object_bufs_used = 0, comp_bufs_used = 0;

    std::vector<Object*>& borrow_objects() {
        if (object_bufs_used == object_bufs.size()) object_bufs.emplace_back().reserve(64);
        auto& v = object_bufs[object_bufs_used++];
        v.clear();
        return v;
    }
    void give_back_objects() { --object_bufs_used; }
    std::vector<Component*>& borrow_comps() {
        if (comp_bufs_used == comp_bufs.size()) comp_bufs.emplace_back().reserve(16);
        auto& v = comp_bufs[comp_bufs_used++];
        v.clear();
        return v;
    }
    void give_back_comps() { --comp_bufs_used; }
};

// Holds the world "inside user code": what destroy_now takes out is freed only when the
// outermost scope closes, so no caller up the stack is left holding freed memory.
class DispatchScope {
public:
    explicit DispatchScope(World& w);
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    World& world_;
};

// One error line for an exception escaping user code: type, method and object path.
void report_exception(const TypeInfo* type, std::string_view method, const Object* object, std::exception_ptr error);

}  // namespace eng
