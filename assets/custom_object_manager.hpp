#pragma once
// The managers of the character's and the weapon's model parts: whether one exists, whether its
// parts are ready, a call back once they are, and, for weapons, the parts built onto an object.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomObjectManager : public eng::Behaviour {
public:
    using ReadyDelegate = eng::Delegate<void()>;

    // True once the manager's parts are sorted and usable.
    bool IsReady() const { return ready_; }
    // Adds the callback unless it is there already; each is called once, when the manager
    // becomes ready.
    void RegisterReadyDelegate(ReadyDelegate callback);
    // The parts are usable: the waiting callbacks run, in the order they came, and are dropped.
    void SetReady();

    // The element chosen per object and category; loading and unloading act on these records.
    using Elements = std::map<std::string, std::string, std::less<>>;
    void ConfigureElementFor(std::string_view objectName, std::string_view category, std::string_view element);
    // Forgets the object's choices.
    void ClearAllConfigFor(std::string_view objectName);
    // Marks the object's chosen elements loaded, then calls back (name, true); an object
    // without configuration calls back at once with false.
    using LoadedDelegate = std::function<void(const std::string&, bool)>;
    void LoadElementFor(std::string_view objectName, LoadedDelegate callback = {});
    void UnloadAllElementFor(std::string_view objectName);
    void UnloadAllElementForCategory(std::string_view objectName, std::string_view category);
    // The object's choices (empty when none), and those loaded.
    const Elements& ConfiguredFor(std::string_view objectName) const;
    const Elements& LoadedFor(std::string_view objectName) const;

private:
    bool ready_ = false;
    std::map<std::string, Elements, std::less<>> configured_;
    std::map<std::string, Elements, std::less<>> loaded_;
    std::vector<ReadyDelegate> waiting_;
};

class CustomCharacterManager : public CustomObjectManager {
public:
    // The live manager, or null when none has been created.
    static CustomCharacterManager* Instance();

    // Dresses the parent with the object's chosen and loaded parts. Least form: builds nothing.
    void ApplyChangesTo(eng::Object* parent, std::string_view objectName);

    static void describe(eng::TypeBuilder<CustomCharacterManager>& b);
};

class CustomWeaponManager : public CustomObjectManager {
public:
    // A weapon's parts as the designer lists them: the element chosen per category.
    struct WeaponElement {
        std::string category;
        std::string element;
        static void describe(eng::TypeBuilder<WeaponElement>& b);
    };
    struct KnownWeapon {
        std::string weaponName;
        std::vector<WeaponElement> elements;
        static void describe(eng::TypeBuilder<KnownWeapon>& b);
    };
    // Configured when the manager wakes; with any listed, its parts are then ready.
    std::vector<KnownWeapon> knownWeapons;

    static CustomWeaponManager* Instance();

    void on_create() override;

    // At the next frame, one child of the parent per configured element of that weapon, named
    // after the element, at the parent's position and rotation. A parent gone by then gets none.
    void ApplyChangesTo(eng::Object* parent, std::string_view weaponName);

    static void describe(eng::TypeBuilder<CustomWeaponManager>& b);

private:
    eng::Routine BuildParts(eng::Ref<eng::Object> parent, std::string weaponName);
};

}  // namespace qs
