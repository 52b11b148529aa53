#pragma once
// The listener interfaces of touch input and gestures, the shared mouse snapshot, and the list
// every fan-out walks.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "combat/swipe_type.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/input/input.hpp"

namespace qs {

// Mouse buttons 0-2 as the dispatcher saw them this frame.
struct MouseInput {
    std::array<bool, 3> button{};      // held
    std::array<bool, 3> buttonDown{};  // pressed this frame
    std::array<bool, 3> buttonUp{};    // released this frame
    eng::Vec2 mousePosition{};

    bool GetMouseButton(int idx) const { return valid(idx) && button[size_t(idx)]; }
    bool GetMouseButtonDown(int idx) const { return valid(idx) && buttonDown[size_t(idx)]; }
    bool GetMouseButtonUp(int idx) const { return valid(idx) && buttonUp[size_t(idx)]; }

private:
    static bool valid(int idx) { return idx >= 0 && idx < 3; }
};

// Offered every touch by the dispatcher, highest priority first, until one takes it.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual bool HandleMouse(const MouseInput& mouse) = 0;
    virtual bool HandleTouch(const eng::Touch& touch) = 0;
    virtual int GetPriority() const = 0;
};

// What the in-level facade fans each touch out to.
class TouchInputListener {
public:
    virtual ~TouchInputListener() = default;
    virtual void OnTouchBegan(eng::Vec2 position) = 0;
    virtual void OnTouchMoved(eng::Vec2 position) = 0;
    virtual void OnTouchEnded(eng::Vec2 position) = 0;
};

class SwipeListener {
public:
    virtual ~SwipeListener() = default;
    virtual void OnSwipeEnd(SwipeType type) = 0;
    virtual void OnSwipeBegin(SwipeType type) = 0;
};

class TapListener {
public:
    virtual ~TapListener() = default;
    virtual void OnTapDetected(eng::Vec2 position) = 0;
    virtual void OnSingleTapDetected(eng::Vec2 position) = 0;
    virtual void OnDoubleTapDetected(eng::Vec2 position) = 0;
};

class HoldListener {
public:
    virtual ~HoldListener() = default;
    virtual void OnHoldStarted(eng::Vec2 position) = 0;
    virtual void OnHoldEnded(eng::Vec2 position) = 0;
};

// An ordered list of listeners that stays sound while its own callbacks change it:
//  - a listener removed during a walk and not reached yet is skipped;
//  - one added during a walk joins when the outermost walk ends, so it first hears the next event;
//  - a listener that is an engine object (a component, say) is held by handle as well, and once
//    destroyed it is skipped and dropped, never called.
// Entries are cleared in place during a walk and additions wait in a side list, so a walk never
// copies the list and, once the buffers have grown, nothing allocates.
template <class I>
class ListenerList {
public:
    // Appends; no duplicate check.
    void add(I* listener) { add_at(listener, 0, false); }
    // Inserts just before the first listener of lower priority (after every equal one).
    void insert_by_priority(I* listener, int priority) { add_at(listener, priority, true); }

    // Removes the first registration of that listener; false when it has none.
    bool remove(const I* listener) {
        if (!listener) return false;
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.ptr != listener || !e.live()) continue;
            if (depth_ > 0) {
                e.ptr = nullptr;
                dirty_ = true;
            } else {
                entries_.erase(entries_.begin() + std::ptrdiff_t(i));
            }
            return true;
        }
        for (size_t i = 0; i < pending_.size(); ++i) {
            if (pending_[i].ptr == listener && pending_[i].live()) {
                pending_.erase(pending_.begin() + std::ptrdiff_t(i));
                return true;
            }
        }
        return false;
    }

    // Registrations that would still be called (pending ones included, destroyed ones not).
    size_t count() const {
        size_t n = 0;
        for (const Entry& e : entries_) n += e.live() ? 1 : 0;
        for (const Entry& e : pending_) n += e.live() ? 1 : 0;
        return n;
    }
    bool empty() const {
        const eng::HandleTable::Entry* table = handles();
        for (const Entry& e : entries_)
            if (e.live_in(table)) return false;
        for (const Entry& e : pending_)
            if (e.live_in(table)) return false;
        return true;
    }
    bool contains(const I* listener) const {
        for (const Entry& e : entries_)
            if (e.ptr == listener && e.live()) return true;
        for (const Entry& e : pending_)
            if (e.ptr == listener && e.live()) return true;
        return false;
    }
    // The listener at a position among the live ones, in walk order (tests and tools).
    I* at(size_t index) const {
        for (const Entry& e : entries_)
            if (e.live() && index-- == 0) return e.ptr;
        return nullptr;
    }

    // Calls fn(listener) for each, in order.
    template <class F>
    void for_each(F&& fn) {
        walk([&](I& l) {
            fn(l);
            return false;
        });
    }
    // Calls fn(listener) in order until one returns true; whether one did.
    template <class F>
    bool until_taken(F&& fn) {
        return walk([&](I& l) { return fn(l); });
    }

private:
    struct Entry {
        I* ptr = nullptr;
        eng::Ref<eng::Handled> ref;
        int priority = 0;
        bool tracked = false;  // an engine object, checked through its handle
        bool ordered = false;  // placed by priority
        bool live() const { return ptr && (!tracked || ref.get()); }
        // The same against a handle table read once for a whole walk.
        bool live_in(const eng::HandleTable::Entry* table) const {
            return ptr && (!tracked || (table && table[ref.slot()].gen == ref.gen()));
        }
    };

    static const eng::HandleTable::Entry* handles() {
        const eng::HandleTable* t = eng::HandleTable::current();
        return t ? t->data() : nullptr;
    }

    void add_at(I* listener, int priority, bool ordered) {
        if (!listener) return;
        Entry e;
        e.ptr = listener;
        e.priority = priority;
        if (const auto* h = dynamic_cast<const eng::Handled*>(listener)) {
            e.tracked = true;
            e.ref = eng::Ref<eng::Handled>(h);
        }
        e.ordered = ordered;
        if (depth_ > 0) {
            pending_.push_back(e);
            return;
        }
        place(e);
    }

    void place(const Entry& e) {
        if (e.ordered) {
            auto it = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const Entry& x) { return x.ptr && x.priority < e.priority; });
            entries_.insert(it, e);
        } else {
            entries_.push_back(e);
        }
    }

    template <class F>
    bool walk(F&& fn) {
        struct Depth {
            ListenerList& list;
            explicit Depth(ListenerList& l) : list(l) { ++list.depth_; }
            ~Depth() {
                if (--list.depth_ == 0) list.settle();
            }
        } depth(*this);
        // Additions wait in pending_ while walking, so the list neither grows nor moves here.
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = entries_[i];
            if (!e.ptr) continue;
            // Read per entry: a callback may destroy objects, though the table never moves
            // under a walk that makes none.
            if (!e.live_in(handles())) {
                e.ptr = nullptr;
                dirty_ = true;
                continue;
            }
            if (fn(*e.ptr)) return true;
        }
        return false;
    }

    void settle() {
        if (dirty_) {
            std::erase_if(entries_, [](const Entry& e) { return !e.ptr; });
            dirty_ = false;
        }
        if (!pending_.empty()) {
            for (const Entry& e : pending_)
                if (e.live()) place(e);
            pending_.clear();
        }
    }

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace qs
