#pragma once
// Helpers used all over the game: component lookups and creation, scene-tree walks, on-screen
// tests, list helpers over nullable entries, quality-level tests and timed log lines.
//
// "Nothing" is a null pointer (lookups), an empty optional or a null handle (list entries).
// Searches see active objects only.
#include <cstddef>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/rv_maths.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/time/wall_clock.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Camera;
class AnimationClip;
}  // namespace eng

namespace qs {

// How a cross-fade treats the other clips: those of its layer, or all of them.
enum class PlayMode { StopSameLayer = 0, StopAll = 4 };

namespace RVExtensions {

// ---------------------------------------------------------------------------------------------
// Components. The forms taking a component work on that component's object.

template <class T>
T* AddComponent(const eng::Component& c) {
    return c.object().add<T>();
}

template <class T>
T* GetOrCreateComponent(eng::Object& o) {
    return o.get_or_add<T>();
}
template <class T>
T* GetOrCreateComponent(const eng::Component& c) {
    return GetOrCreateComponent<T>(c.object());
}

template <class T>
void EnsureComponentExists(eng::Object& o) {
    o.get_or_add<T>();
}
template <class T>
void EnsureComponentExists(const eng::Component& c) {
    EnsureComponentExists<T>(c.object());
}

// The first component of the object that implements I.
template <class I>
I* GetInterfaceComponent(const eng::Object& o) {
    return o.get<I>();
}
template <class I>
I* GetInterfaceComponent(const eng::Component& c) {
    return c.object().get<I>();
}

// The same on the object, then its active descendants depth-first.
template <class I>
I* GetInterfaceComponentInChildren(const eng::Object& o) {
    return o.get_in_children<I>();
}
template <class I>
I* GetInterfaceComponentInChildren(const eng::Component& c) {
    return GetInterfaceComponentInChildren<I>(c.object());
}

template <class I>
std::vector<I*> GetInterfaceComponents(const eng::Object& o) {
    std::vector<I*> out;
    for (eng::Component* c : o.components())
        if (auto* p = dynamic_cast<I*>(c)) out.push_back(p);
    return out;
}
template <class I>
std::vector<I*> GetInterfaceComponents(const eng::Component& c) {
    return GetInterfaceComponents<I>(c.object());
}

// Every script component of the loaded scenes (active objects) implementing I, in the engine's
// order. Nothing is scanned until begin(); each begin() scans again. Scans every component:
// for set-up code, not for every frame.
template <class I>
class InterfaceObjects {
public:
    explicit InterfaceObjects(const eng::World& world) : world_(&world) {}

    // end() is a sentinel that knows nothing of the scan, so it may be taken before begin().
    class iterator {
    public:
        using value_type = I*;
        using difference_type = std::ptrdiff_t;
        using reference = I* const&;
        using pointer = I* const*;
        using iterator_category = std::forward_iterator_tag;

        iterator() = default;
        reference operator*() const { return (*found_)[index_]; }
        iterator& operator++() {
            ++index_;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++index_;
            return old;
        }
        friend bool operator==(const iterator& a, const iterator& b) {
            return a.at_end() == b.at_end() && (a.at_end() || a.index_ == b.index_);
        }

    private:
        friend class InterfaceObjects;
        iterator(const std::vector<I*>* found, size_t index) : found_(found), index_(index) {}
        bool at_end() const { return !found_ || index_ >= found_->size(); }
        const std::vector<I*>* found_ = nullptr;
        size_t index_ = 0;
    };

    iterator begin() {
        found_.clear();
        for (eng::Component* c : world_->components_in_order())
            if (c->is_behaviour())
                if (auto* p = dynamic_cast<I*>(c)) found_.push_back(p);
        return iterator(&found_, 0);
    }
    iterator end() const { return iterator(); }

private:
    const eng::World* world_;
    std::vector<I*> found_;
};

template <class I>
InterfaceObjects<I> GetInterfaceObjects() {
    return InterfaceObjects<I>(eng::Engine::current().world());
}

template <class T, class Fn>
void ForEachComponent(const eng::Object& o, Fn&& action) {
    for (eng::Component* c : o.components())
        if (auto* p = dynamic_cast<T*>(c)) action(p);
}
template <class T, class Fn>
void ForEachComponent(const eng::Component& c, Fn&& action) {
    ForEachComponent<T>(c.object(), std::forward<Fn>(action));
}
template <class T, class Fn, class Arg>
void ForEachComponent(const eng::Object& o, Fn&& action, Arg&& extra) {
    for (eng::Component* c : o.components())
        if (auto* p = dynamic_cast<T*>(c)) action(p, extra);
}
template <class T, class Fn, class Arg>
void ForEachComponent(const eng::Component& c, Fn&& action, Arg&& extra) {
    ForEachComponent<T>(c.object(), std::forward<Fn>(action), std::forward<Arg>(extra));
}

// ---------------------------------------------------------------------------------------------
// Scene tree.

// The object itself when its name matches, else the first active descendant (depth-first) with
// exactly that name; an inactive child is skipped with everything below it.
eng::Object* FindRecursively(eng::Object* root, std::string_view name);

// Neither empty nor "Untagged".
bool IsTagValid(std::string_view tag);
inline bool IsTagValid(const std::string* tag) { return tag && IsTagValid(std::string_view(*tag)); }

// The names from the root down to the object, each after the separator: "/Root/Mid/Leaf".
std::string GetPath(const eng::Object& o, char separator = '/');

void SetX(eng::Object& o, float x);
void SetY(eng::Object& o, float y);
// Puts the child at the parent's world pose, then under the parent with a zero local pose.
void Attach(eng::Object& parent, eng::Object& child);
inline void AttachTo(eng::Object& child, eng::Object& parent) { Attach(parent, child); }

CameraTransform GetCameraTransform(const eng::Camera& camera);

// The time of the curve's last key; 0 for a curve without keys.
float LastTime(const eng::AnimationCurve& curve);

eng::Vec2 GetCurrentResolution();

// The integer value of the enumeration's last entry by value, from the type registry; 0 for an
// enumeration that was never registered or has no entries.
int64_t GetEnumLastValue(const eng::TypeInfo* enumeration);
template <class E>
int64_t GetEnumLastValue() {
    static_assert(std::is_enum_v<E>, "GetEnumLastValue needs an enumeration");
    return GetEnumLastValue(eng::type_of<E>());
}

// Seconds from the moment to now on the engine's wall clock (local or UTC, as the moment is).
float SecondsSince(const eng::DateTime& moment);

// Profiling markers; they do nothing.
inline void BeginSample(std::string_view) {}
inline void EndSample() {}

// ---------------------------------------------------------------------------------------------
// On-screen tests against the main camera: viewport x and y within 0..1 (edges included) and in
// front of the camera. Without a main camera nothing is on screen.
bool OnScreen(eng::Vec3 world);
bool OnScreen(const eng::Component& c);
// The centre, the minimum corner or the maximum corner.
bool OnScreen(const eng::Bounds& bounds);
// Live enemies of the AI coordinator whose skinned-mesh bounds, or else position, are on screen.
// Scans every enemy: not for every frame.
int GetOnScreenEnemyCount();

// ---------------------------------------------------------------------------------------------
// Legacy animation. Both do nothing without an object, a clip or an animation component;
// AddAnimation then logs one diagnostic line.
void PlayAnimation(eng::Object* o, eng::AnimationClip* clip, int layer, float blendTime, PlayMode mode, bool reAdd);
void AddAnimation(eng::Object* o, eng::AnimationClip* clip, int layer, bool reAdd);

// ---------------------------------------------------------------------------------------------
// Lists. Entries are nullable handles (pointers, smart pointers, Refs, optionals) or plain
// values; "empty" is the handle's null.

namespace detail {
template <class H>
struct Entry {
    static bool empty(const H& h) { return !h; }
    static constexpr bool can_make = false;
};
template <class T>
struct Entry<std::unique_ptr<T>> {
    static bool empty(const std::unique_ptr<T>& h) { return !h; }
    static constexpr bool can_make = true;
    static std::unique_ptr<T> make() { return std::make_unique<T>(); }
};
template <class T>
struct Entry<std::shared_ptr<T>> {
    static bool empty(const std::shared_ptr<T>& h) { return !h; }
    static constexpr bool can_make = true;
    static std::shared_ptr<T> make() { return std::make_shared<T>(); }
};
template <class T>
struct Entry<std::optional<T>> {
    static bool empty(const std::optional<T>& h) { return !h.has_value(); }
    static constexpr bool can_make = true;
    static std::optional<T> make() { return T{}; }
};
}  // namespace detail

// Index of the first element equal to the item, else -1.
template <class T, class U>
int Find(const std::vector<T>& list, const U& item) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) return int(i);
    return -1;
}

template <class Seq, class Fn>
void ForEach(Seq&& seq, Fn&& action) {
    for (auto&& e : seq) action(e);
}

template <class Seq, class Pred, class Fn>
void ForEachIf(Seq&& seq, Pred&& pred, Fn&& action) {
    for (auto&& e : seq)
        if (pred(e)) action(e);
}

// The element with the smallest selector value (the earliest on ties); null for an empty or
// absent sequence.
template <class T, class Sel>
const T* Min(const std::vector<T>* seq, Sel&& selector) {
    if (!seq) return nullptr;
    const T* best = nullptr;
    float best_value = 0;
    for (const T& e : *seq) {
        float v = float(selector(e));
        if (!best || v < best_value) {
            best = &e;
            best_value = v;
        }
    }
    return best;
}
template <class T, class Sel>
const T* Min(const std::vector<T>& seq, Sel&& selector) {
    return Min(&seq, std::forward<Sel>(selector));
}

template <class T>
T* Last(std::vector<T>& list) {
    return list.empty() ? nullptr : &list.back();
}
template <class T>
const T* Last(const std::vector<T>& list) {
    return list.empty() ? nullptr : &list.back();
}

// Appends empty entries until the list holds at least `size`.
template <class H>
void Enlarge(std::vector<H>& list, size_t size) {
    if (list.size() < size) list.resize(size);
}

// Appends new default objects until the list holds at least `size`.
template <class H>
void EnlargeNew(std::vector<H>& list, size_t size) {
    if constexpr (detail::Entry<H>::can_make) {
        while (list.size() < size) list.push_back(detail::Entry<H>::make());
    } else {
        if (list.size() < size) list.resize(size);
    }
}

// The entry at the index after growing the list to reach it (possibly empty).
template <class H>
H& GetSafe(std::vector<H>& list, size_t index) {
    Enlarge(list, index + 1);
    return list[index];
}

// The same, with a new default object put in an empty entry.
template <class H>
H& GetSafeNew(std::vector<H>& list, size_t index) {
    static_assert(detail::Entry<H>::can_make, "GetSafeNew needs entries that can hold a new object");
    H& e = GetSafe(list, index);
    if (detail::Entry<H>::empty(e)) e = detail::Entry<H>::make();
    return e;
}

template <class H, class V>
void SetSafe(std::vector<H>& list, size_t index, V&& value) {
    GetSafe(list, index) = std::forward<V>(value);
}

// ---------------------------------------------------------------------------------------------
// Quality levels (0 the lowest): the engine's current level against designer minimums.
int CurrentQualityLevel();
inline bool AtLeastQualityLevel(int level) { return CurrentQualityLevel() >= level; }
inline bool LessThanOrEqualQualityLevel(int level) { return CurrentQualityLevel() <= level; }
inline bool LowerQualityLevel(int level) { return CurrentQualityLevel() <= level; }
bool LowerQualityLevel(const std::vector<int>& levels);
inline bool MatchQualityLevel(int level) { return CurrentQualityLevel() == level; }
bool MatchQualityLevel(const std::vector<int>& levels);

// ---------------------------------------------------------------------------------------------
// Log lines headed by the engine's scaled time since start: "1.50: message".
void LogTime(std::string_view message, const eng::Object* context = nullptr);
void LogWarningTime(std::string_view message, const eng::Object* context = nullptr);
void LogErrorTime(std::string_view message, const eng::Object* context = nullptr);
void LogException(const std::exception& e, const eng::Object* context = nullptr);

}  // namespace RVExtensions
}  // namespace qs
