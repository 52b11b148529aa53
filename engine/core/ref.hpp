#pragma once
// Generation-checked handles. Game code never holds raw pointers to engine-owned things
// across frames; it holds a Ref, which reads as null once its target is freed.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Object;
class Component;

// One table per Engine. Slot 0 is never handed out, so a default Ref is null.
class HandleTable {
public:
    struct Entry {
        void* ptr = nullptr;
        uint32_t gen = 1;  // never 0, so a default Ref (gen 0) never matches
    };

    HandleTable() { entries_.push_back(Entry{nullptr, 1}); }

    // Returns {slot, generation} for a new live target.
    std::pair<uint32_t, uint32_t> acquire(void* ptr) {
        uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<uint32_t>(entries_.size());
            entries_.push_back(Entry{});
        }
        Entry& e = entries_[slot];
        e.ptr = ptr;
        e.gen += 1;  // never equals a generation an older Ref holds
        return {slot, e.gen};
    }

    void release(uint32_t slot) {
        if (slot == 0 || slot >= entries_.size()) return;
        Entry& e = entries_[slot];
        e.ptr = nullptr;
        e.gen += 1;
        free_.push_back(slot);
    }

    const Entry* data() const { return entries_.data(); }
    size_t size() const { return entries_.size(); }

    // The table of the current thread's Engine; set by Engine's constructor.
    static HandleTable*& current() {
        thread_local HandleTable* t = nullptr;
        return t;
    }

private:
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
};

// Base of everything a Ref can point at (Object, Component). Holds its own handle.
class Handled {
public:
    Handled() = default;
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() = default;

    uint32_t handle_slot() const { return slot_; }
    uint32_t handle_gen() const { return gen_; }

protected:
    friend class World;
    void bind_handle() {
        auto [s, g] = HandleTable::current()->acquire(this);
        slot_ = s;
        gen_ = g;
    }
    void unbind_handle() {
        if (slot_ != 0 && HandleTable::current()) HandleTable::current()->release(slot_);
        slot_ = 0;
        gen_ = 0;
    }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(const T* target) {
        if (target) {
            const Handled* h = target;
            slot_ = h->handle_slot();
            gen_ = h->handle_gen();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : slot_(other.slot()), gen_(other.gen()) {}

    // One compare: a stale or empty handle reads as null.
    T* get() const {
        const HandleTable::Entry& e = HandleTable::current()->data()[slot_];
        return e.gen == gen_ ? static_cast<T*>(static_cast<Handled*>(e.ptr)) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }

    // Identity: two Refs to the same target compare equal even after it dies.
    bool operator==(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
    bool operator!=(const Ref& o) const { return !(*this == o); }

    // A Ref to a base-typed target, checked with dynamic_cast.
    template <class U>
    Ref<U> cast() const {
        T* p = get();
        return (p && dynamic_cast<U*>(p)) ? Ref<U>::from_raw(slot_, gen_) : Ref<U>();
    }

    uint32_t slot() const { return slot_; }
    uint32_t gen() const { return gen_; }
    static Ref from_raw(uint32_t slot, uint32_t gen) {
        Ref r;
        r.slot_ = slot;
        r.gen_ = gen;
        return r;
    }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

static_assert(sizeof(Ref<Handled>) == 8);

}  // namespace eng
