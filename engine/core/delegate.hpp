#pragma once
// Callbacks that know who they belong to.
//
// A Delegate is a free function, a functor, or a method bound to an engine-owned target
// (a Component, an Object, anything Handled) through a Ref: once the target is freed the
// delegate is dead and calling it does nothing, so listeners never need to unsubscribe
// from their destructor to stay safe.
//
// Equality (used by Event::remove):
//   free functions   same function pointer;
//   methods          same target (Ref identity, so it holds after death) and same method;
//   functors         copies of one Delegate are equal; independently made functors are not,
//                    unless both were made with the same DelegateKey (and the same target,
//                    when bound).
//
// An Event is an ordered list of delegates. raise() calls the list as it was when the raise
// began: handlers added or removed during a raise are seen by later raises only. A handler
// whose target dies during the raise is skipped. The list is shared copy-on-write with the
// raises walking it, so a raise over an unchanged list allocates nothing, nested raises
// included; only a change made while a raise is walking the list copies it.
//
// Exceptions thrown by a handler are not caught here: they leave raise() (the handlers after
// it are not called) and the Event stays consistent. Engine code that must go on after a
// failing handler catches around raise() or inside the handler.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ref.hpp"

namespace eng {

// An explicit identity for a functor delegate, so that one made again later (a lambda in
// the same place, say) compares equal and can be removed.
struct DelegateKey {
    uintptr_t value = 0;
    DelegateKey() = default;
    explicit DelegateKey(const void* p) : value(reinterpret_cast<uintptr_t>(p)) {}
    explicit DelegateKey(uint64_t v) : value(static_cast<uintptr_t>(v)) {}
    friend bool operator==(DelegateKey, DelegateKey) = default;
};

namespace detail {
inline uint64_t next_delegate_id() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
    static_assert(std::is_void_v<R> || std::is_default_constructible_v<R>,
                  "a dead or empty delegate returns R{}, so R must be default-constructible");

public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A free function.
    Delegate(R (*fn)(Args...)) { init_function(fn); }

    // A functor. A captureless lambda is stored as its function pointer, so it compares equal
    // to itself made again; any other functor has its own identity: copies of this Delegate
    // compare equal, nothing else does.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, Args&...>>>
    Delegate(F&& f) {
        if constexpr (std::is_convertible_v<F, R (*)(Args...)>)
            init_function(static_cast<R (*)(Args...)>(f));
        else
            init_functor(DelegateKey(detail::next_delegate_id()), std::forward<F>(f), Kind::Functor);
    }

    // A functor compared by key, so the same key made again finds it.
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, std::decay_t<F>&, Args&...>>>
    Delegate(DelegateKey key, F&& f) {
        init_functor(key, std::forward<F>(f), Kind::KeyedFunctor);
    }

    // target->method(args...), skipped once target is freed. The method may belong to a base
    // of the target's class.
    template <class T, class C, class = std::enable_if_t<std::is_base_of_v<C, T> && std::is_base_of_v<Handled, C>>>
    static Delegate bind(T* target, R (C::*method)(Args...)) {
        return bind_member<C>(Ref<Handled>(static_cast<C*>(target)), method);
    }
    template <class T, class C, class = std::enable_if_t<std::is_base_of_v<C, T> && std::is_base_of_v<Handled, C>>>
    static Delegate bind(const T* target, R (C::*method)(Args...) const) {
        return bind_member<C>(Ref<Handled>(static_cast<const C*>(target)), method);
    }
    template <class T, class C, class = std::enable_if_t<std::is_base_of_v<C, T> && std::is_base_of_v<Handled, C>>>
    static Delegate bind(const Ref<T>& target, R (C::*method)(Args...)) {
        return bind_member<C>(Ref<Handled>::from_raw(target.slot(), target.gen()), method);
    }
    template <class T, class C, class = std::enable_if_t<std::is_base_of_v<C, T> && std::is_base_of_v<Handled, C>>>
    static Delegate bind(const Ref<T>& target, R (C::*method)(Args...) const) {
        return bind_member<C>(Ref<Handled>::from_raw(target.slot(), target.gen()), method);
    }

    // A functor that lives only as long as target; equal to another bound to the same target
    // with the same key.
    template <class C, class F, class = std::enable_if_t<std::is_base_of_v<Handled, C>>>
    static Delegate bind(const C* target, DelegateKey key, F&& f) {
        Delegate d;
        d.init_functor(key, std::forward<F>(f), Kind::KeyedFunctor);
        d.target_ = Ref<Handled>(target);
        d.bound_ = true;
        return d;
    }

    // Empty, or bound to a freed target.
    bool alive() const {
        if (!invoke_) return false;
        return !bound_ || target_.get() != nullptr;
    }
    explicit operator bool() const { return alive(); }
    bool empty() const { return invoke_ == nullptr; }
    // Whether this delegate's lifetime follows a target.
    bool is_bound() const { return bound_; }
    Ref<Handled> target() const { return target_; }

    // Calls the target; an empty or dead delegate does nothing and returns R{}.
    R operator()(Args... args) const { return invoke(args...); }

    // The same, with the arguments as lvalues so one set of arguments can serve many calls.
    R invoke(Args&... args) const {
        if (!invoke_) return empty_result();
        return invoke_(*this, args...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (a.kind_ != b.kind_ || a.invoke_ != b.invoke_) return false;
        switch (a.kind_) {
            case Kind::Empty: return true;
            case Kind::Function: return std::memcmp(a.storage_, b.storage_, sizeof(R(*)(Args...))) == 0;
            case Kind::Method:
                // Same invoker means same class and member pointer type; compare the bytes.
                return a.target_ == b.target_ && std::memcmp(a.storage_, b.storage_, kStorage) == 0;
            case Kind::Functor:
            case Kind::KeyedFunctor: return a.key_ == b.key_ && a.bound_ == b.bound_ && a.target_ == b.target_;
        }
        return false;
    }
    friend bool operator!=(const Delegate& a, const Delegate& b) { return !(a == b); }

private:
    enum class Kind : uint8_t { Empty, Function, Method, Functor, KeyedFunctor };

    struct Callable {
        virtual ~Callable() = default;
        virtual R call(Args&... args) = 0;
    };
    template <class F>
    struct CallableOf final : Callable {
        explicit CallableOf(F&& f) : fn(std::move(f)) {}
        explicit CallableOf(const F& f) : fn(f) {}
        R call(Args&... args) override {
            if constexpr (std::is_void_v<R>)
                fn(args...);
            else
                return fn(args...);
        }
        F fn;
    };

    // Itanium member function pointers are two words, whatever the class.
    static constexpr size_t kStorage = 2 * sizeof(void*);

    void init_function(R (*fn)(Args...)) {
        if (!fn) return;
        kind_ = Kind::Function;
        std::memcpy(storage_, &fn, sizeof fn);
        invoke_ = &invoke_function;
    }

    template <class F>
    void init_functor(DelegateKey key, F&& f, Kind kind) {
        kind_ = kind;
        key_ = key;
        // Shared, so that copying a delegate (into an Event, a snapshot) never allocates.
        fn_ = std::make_shared<CallableOf<std::decay_t<F>>>(std::forward<F>(f));
        invoke_ = &invoke_functor;
    }

    template <class C, class M>
    static Delegate bind_member(Ref<Handled> target, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        static_assert(sizeof(M) <= kStorage, "member pointer larger than expected");
        Delegate d;
        if (!method) return d;
        d.kind_ = Kind::Method;
        d.target_ = target;
        d.bound_ = true;
        std::memcpy(d.storage_, &method, sizeof method);
        d.invoke_ = &invoke_method<C, M>;
        return d;
    }

    static R empty_result() {
        if constexpr (!std::is_void_v<R>) return R{};
    }

    static R invoke_function(const Delegate& d, Args&... args) {
        R (*fn)(Args...);
        std::memcpy(&fn, d.storage_, sizeof fn);
        return fn(args...);
    }
    static R invoke_functor(const Delegate& d, Args&... args) {
        if (d.bound_ && !d.target_.get()) return empty_result();
        // Hold the functor across the call: it may drop the last other reference to itself.
        std::shared_ptr<Callable> keep = d.fn_;
        return keep->call(args...);
    }
    template <class C, class M>
    static R invoke_method(const Delegate& d, Args&... args) {
        Handled* h = d.target_.get();
        if (!h) return empty_result();
        M method;
        std::memcpy(&method, d.storage_, sizeof method);
        return (static_cast<C*>(h)->*method)(args...);
    }

    R (*invoke_)(const Delegate&, Args&...) = nullptr;
    alignas(void*) unsigned char storage_[kStorage] = {};
    std::shared_ptr<Callable> fn_;
    Ref<Handled> target_;
    DelegateKey key_;
    Kind kind_ = Kind::Empty;
    bool bound_ = false;
};

template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;
    // An Event is a member of the thing raising it; copying one would duplicate subscribers
    // behind their backs.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Appends; the same handler may be added more than once and is then called once per entry.
    // Entries whose target has died are dropped here.
    void add(Handler h) {
        if (h.empty()) return;
        std::vector<Handler>& list = writable();
        std::erase_if(list, [](const Handler& e) { return e.is_bound() && !e.alive(); });
        list.push_back(std::move(h));
    }
    // Removes the latest entry equal to h; false when there is none.
    bool remove(const Handler& h) {
        if (!list_) return false;
        for (size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i] == h) {
                std::vector<Handler>& list = writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    bool contains(const Handler& h) const {
        if (!list_) return false;
        for (const Handler& e : *list_)
            if (e == h) return true;
        return false;
    }
    void clear() {
        if (!list_) return;
        if (list_.use_count() == 1)
            list_->clear();
        else
            list_.reset();
    }
    // Entries that would still be called (dead ones are not counted).
    size_t count() const {
        if (!list_) return 0;
        size_t n = 0;
        for (const Handler& e : *list_)
            if (e.alive()) ++n;
        return n;
    }
    bool empty() const { return count() == 0; }

    Event& operator+=(Handler h) {
        add(std::move(h));
        return *this;
    }
    Event& operator-=(const Handler& h) {
        remove(h);
        return *this;
    }

    void raise(Args... args) {
        if (!list_ || list_->empty()) return;
        // The raise keeps its own reference to the list; changes made by handlers copy it.
        std::shared_ptr<std::vector<Handler>> snapshot = list_;
        for (const Handler& h : *snapshot) h.invoke(args...);
    }
    void operator()(Args... args) { raise(args...); }

private:
    // The list, made private to this Event first if a raise is walking it.
    std::vector<Handler>& writable() {
        if (!list_)
            list_ = std::make_shared<std::vector<Handler>>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<std::vector<Handler>>(*list_);
        return *list_;
    }

    std::shared_ptr<std::vector<Handler>> list_;
};

}  // namespace eng
