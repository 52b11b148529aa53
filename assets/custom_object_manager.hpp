#pragma once
// The managers of the character's and the weapon's model parts. Each reads its element
// database (a converted text database, else a bundle), sorts the elements by object and
// category, lets clients choose one element per category by material name, loads the chosen
// ones (converted ones at once, the rest through the download queue) and builds them onto a
// parent: the character's as skinned parts bound to its bones, the weapon's as rigid parts.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/object_element_bundle_data.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Bundle;
class MeshRenderer;
class SkinnedMeshRenderer;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class CharacterElementBundleDataHolder;
class StaticMeshElementBundleDataHolder;

// What every element manager offers its clients, whatever its renderer kind.
class CustomObjectManager : public eng::Behaviour {
public:
    using ReadyDelegate = eng::Delegate<void()>;
    using LoadedDelegate = std::function<void(const std::string&, bool)>;
    // Category → material name of an element; the test views below.
    using Elements = std::map<std::string, std::string, std::less<>>;

    // Passed with every bundle request: raising it makes the cache fetch every bundle anew.
    int bundleVersion = 2;
    // Real seconds a load may take before it is reported failed; none at zero or below.
    double loadTimeLimit = 30;
    bool shuttingDown = false;

    // Whether the database has been read (the bundle path counts from its arrival on).
    virtual bool IsReady() const { return false; }
    // Adds the callback unless it is there already. The callbacks are called, in the order
    // they came, when the manager becomes ready; one registered later is never called.
    void RegisterReadyDelegate(ReadyDelegate callback);

    virtual void ConfigureElementFor(std::string_view objectName, std::string_view category, std::string_view element);
    virtual void ClearAllConfigFor(std::string_view objectName);
    // Calls back (name, true) once every chosen element is loaded, (name, false) at once for an
    // object never configured, and (name, false) once the time limit has passed.
    virtual void LoadElementFor(std::string_view objectName, LoadedDelegate callback = {});
    virtual void UnloadAllElementFor(std::string_view objectName);
    virtual void UnloadAllElementForCategory(std::string_view objectName, std::string_view category);
    // The object's choices (empty when none), and per category the element loaded (the chosen
    // one when it is): category → material.
    virtual const Elements& ConfiguredFor(std::string_view objectName) const;
    virtual const Elements& LoadedFor(std::string_view objectName) const;

    // The object and category a shared bundle name ("Hero(Vest_Heavy01.assetbundle") encodes.
    static bool GetCharacterAndCategoryName(std::string_view sharedBundleName, std::string& objectName,
                                            std::string& category);
    // The text before the first "_", or "" for a name without one.
    static std::string GetCategory(std::string_view name);
    // Every descendant of the parent, depth first, each before its children.
    static void GetAllTransformInChildren(eng::Object* parent, std::vector<eng::Object*>& list);
    // A bundle name that would leave the manager's folder when put into a file URL.
    static bool IsUnsafeBundleName(std::string_view name);

    void Log(std::string_view) {}

    static void describe(eng::TypeBuilder<CustomObjectManager>& b);

protected:
    // Ready callbacks stay in the list: readiness comes once.
    void CallReadyDelegates();
    std::vector<ReadyDelegate> managerReadyDelegates;
    // What the two views last answered, per object.
    mutable std::map<std::string, Elements, std::less<>> configuredView_;
    mutable std::map<std::string, Elements, std::less<>> loadedView_;
};

// The generic manager over one renderer kind T, its element record and its database holder.
template <class T, class Record, class Holder>
class CustomObjectManagerOf : public CustomObjectManager {
public:
    using RecordPtr = std::shared_ptr<Record>;
    using CategoryMap = std::map<std::string, std::vector<RecordPtr>, std::less<>>;
    using SortedMap = std::map<std::string, CategoryMap, std::less<>>;
    // Categories in the order they were first chosen.
    using Config = std::vector<std::pair<std::string, RecordPtr>>;

    bool IsReady() const override { return sortedElements.has_value(); }
    void ConfigureElementFor(std::string_view objectName, std::string_view category, std::string_view element) override;
    void ClearAllConfigFor(std::string_view objectName) override;
    void LoadElementFor(std::string_view objectName, LoadedDelegate callback = {}) override;
    bool ObjectElementsLoaded(std::string_view objectName) const;
    void UnloadAllElementFor(std::string_view objectName) override;
    void UnloadAllElementForCategory(std::string_view objectName, std::string_view category) override;
    const Elements& ConfiguredFor(std::string_view objectName) const override;
    const Elements& LoadedFor(std::string_view objectName) const override;

    // Builds the object's chosen parts onto the parent, at once when they are loaded.
    void ApplyChangesTo(eng::Object* parent, std::string_view objectName);

    // The object base bundle object + "(ObjectBase.assetbundle", fetched from this folder.
    void LoadObjectBase(std::string_view objectName);
    void LoadObject(std::string_view objectName, std::function<void(bool)> callback);
    const eng::Template* GenerateObjectBase(std::string_view objectName) const;

    // "file://" + the streaming folder + "/AssetBundles/" + folder + "/".
    std::string AssetBundleDirectory() const;

    void on_create() override;
    void on_start() override;
    void on_destroy() override;
    void on_quit() override;

    std::optional<SortedMap> sortedElements;
    std::map<std::string, std::shared_ptr<ObjectBaseBundleData>, std::less<>> objectBases;
    std::map<std::string, Config, std::less<>> currentObjectConfig;
    std::vector<RecordPtr> allElements;

protected:
    virtual std::string AssetBundleFolder() const { return "SHOULD_BE_OVERRIDEN"; }
    virtual std::string DatabasePath() const;
    virtual std::string ConvDbName() const { return {}; }
    virtual void GetElementsConv();
    virtual eng::Routine GetElements(std::shared_ptr<eng::Bundle> bundle);
    virtual eng::Routine GenerateObjectInternal(eng::Ref<eng::Object> parent, std::string objectName,
                                                eng::Vec3 position, eng::Quat rotation);
    // The class's short name, for the ready line.
    virtual std::string_view ManagerName() const { return "CustomObjectManager"; }
    // The per-engine slot of the live manager of this kind.
    virtual eng::Ref<eng::Behaviour>& InstanceSlot() const = 0;

    const Config* FindConfig(std::string_view objectName) const;
    void Sort(SortedMap& into) const;
    void UnloadElements(const std::vector<RecordPtr>& records);

private:
    void SetUpFromConverted();
    void SetUpFromBundle();
    eng::Routine ReadDatabase(std::shared_ptr<eng::Bundle> bundle);
    eng::Routine WaitForLoad(std::string objectName, LoadedDelegate callback);
    eng::Routine WaitForObjectBase(std::string objectName, std::function<void(bool)> callback);
};

class CustomCharacterManager : public CustomObjectManagerOf<eng::SkinnedMeshRenderer, SkinnedMeshElementBundleData,
                                                            CharacterElementBundleDataHolder> {
public:
    // The live manager, or null when none has woken.
    static CustomCharacterManager* Instance();

    static void describe(eng::TypeBuilder<CustomCharacterManager>& b);

protected:
    std::string AssetBundleFolder() const override { return "Character"; }
    std::string DatabasePath() const override;
    std::string ConvDbName() const override { return "db_char"; }
    std::string_view ManagerName() const override { return "CustomCharacterManager"; }
    eng::Ref<eng::Behaviour>& InstanceSlot() const override;
    // Skinned parts bound to the parent's bones by name, one part per category.
    eng::Routine GenerateObjectInternal(eng::Ref<eng::Object> parent, std::string objectName, eng::Vec3 position,
                                        eng::Quat rotation) override;
};

class CustomWeaponManager
    : public CustomObjectManagerOf<eng::MeshRenderer, StaticMeshElementBundleData, StaticMeshElementBundleDataHolder> {
public:
    static CustomWeaponManager* Instance();

    static void describe(eng::TypeBuilder<CustomWeaponManager>& b);

protected:
    std::string AssetBundleFolder() const override { return "StaticMesh"; }
    std::string DatabasePath() const override;
    std::string ConvDbName() const override { return "db_static"; }
    std::string_view ManagerName() const override { return "CustomWeaponManager"; }
    eng::Ref<eng::Behaviour>& InstanceSlot() const override;
    // Rigid parts, attachments without a material of their own wearing the weapon's.
    eng::Routine GenerateObjectInternal(eng::Ref<eng::Object> parent, std::string objectName, eng::Vec3 position,
                                        eng::Quat rotation) override;
};

extern template class CustomObjectManagerOf<eng::SkinnedMeshRenderer, SkinnedMeshElementBundleData,
                                            CharacterElementBundleDataHolder>;
extern template class CustomObjectManagerOf<eng::MeshRenderer, StaticMeshElementBundleData,
                                            StaticMeshElementBundleDataHolder>;

}  // namespace qs
