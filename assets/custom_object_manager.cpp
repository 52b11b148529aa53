/*
 * Turns a database of element records into parts hung on a scene object. on_start fills
 * allElements, Sort groups them into sortedElements, ConfigureElementFor notes choices in
 * currentObjectConfig, LoadElementFor starts their loads, and ApplyChangesTo starts a routine that
 * waits for them and builds. Choices made before sortedElements is filled are dropped, so clients
 * wait for the ready callbacks. Records are shared by pointer between the list, the sorted map and
 * the choices, so data loaded or cleared through one shows in the others. The character and weapon
 * managers add their own slot, database path and build routine.
 */
#include "assets/custom_object_manager.hpp"

#include <algorithm>

#include "assets/asset_bundle_manager.hpp"
#include "assets/element_holders.hpp"
#include "assets/qs_conv.hpp"
#include "engine/bundle/bundle.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderers.hpp"
#include "engine/time/clock.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

// ---- CustomObjectManager

void CustomObjectManager::RegisterReadyDelegate(ReadyDelegate callback) {
    // The search compares delegates with ==, which std::function does not offer between two
    // callables.
    if (std::find(managerReadyDelegates.begin(), managerReadyDelegates.end(), callback) != managerReadyDelegates.end())
        return;
    managerReadyDelegates.push_back(std::move(callback));
}

void CustomObjectManager::CallReadyDelegates() {
    // A callback may register another; only those present now are due.
    const std::vector<ReadyDelegate> due = managerReadyDelegates;
    // Walking the copy also keeps the loop valid, since a push_back during a call could reallocate
    // managerReadyDelegates.
    for (const ReadyDelegate& d : due) d();
}

void CustomObjectManager::ConfigureElementFor(std::string_view, std::string_view, std::string_view) {}
void CustomObjectManager::ClearAllConfigFor(std::string_view) {}
// The base loads nothing, so it reports failure at once rather than leave a caller waiting for an
// answer.
void CustomObjectManager::LoadElementFor(std::string_view objectName, LoadedDelegate callback) {
    if (callback) callback(std::string(objectName), false);
}
void CustomObjectManager::UnloadAllElementFor(std::string_view) {}
void CustomObjectManager::UnloadAllElementForCategory(std::string_view, std::string_view) {}

// The result is a reference, so the empty answer has to outlive the call; one static map serves
// every object name.
const CustomObjectManager::Elements& CustomObjectManager::ConfiguredFor(std::string_view) const {
    static const Elements none;
    return none;
}

const CustomObjectManager::Elements& CustomObjectManager::LoadedFor(std::string_view) const {
    static const Elements none;
    return none;
}

// For "Hero(Vest_Heavy01.assetbundle", open is 4, second is "Vest_Heavy01.assetbundle" and
// underscore is 4, which gives "Hero" and "Vest". The outputs are written only after both marks
// are found, so on false they keep what they held.
bool CustomObjectManager::GetCharacterAndCategoryName(std::string_view sharedBundleName, std::string& objectName,
                                                      std::string& category) {
    const size_t open = sharedBundleName.find('(');
    if (open == std::string_view::npos) return false;
    std::string_view second = sharedBundleName.substr(open + 1);
    // Text from a second "(" on is cut off before the underscore is sought. With no second "(",
    // find gives npos and substr keeps the whole rest.
    second = second.substr(0, second.find('('));
    const size_t underscore = second.find('_');
    if (underscore == std::string_view::npos) return false;
    objectName = std::string(sharedBundleName.substr(0, open));
    category = std::string(second.substr(0, underscore));
    return true;
}

// The build routines compare a mesh name with a node name through this: "Vest_Heavy01" and
// "Vest_Light02" both give "Vest", so the one takes the place of the other.
std::string CustomObjectManager::GetCategory(std::string_view name) {
    const size_t underscore = name.find('_');
    return underscore == std::string_view::npos ? std::string() : std::string(name.substr(0, underscore));
}

// The parent itself is not put in the list, so a build that searches the list cannot take its own
// root for an old part and destroy it.
void CustomObjectManager::GetAllTransformInChildren(eng::Object* parent, std::vector<eng::Object*>& list) {
    if (!parent) return;
    for (eng::Object* child : parent->children()) {
        list.push_back(child);
        GetAllTransformInChildren(child, list);
    }
}

bool CustomObjectManager::IsUnsafeBundleName(std::string_view name) {
    // The length 3 is spelled out because the set ends in a NUL character, which a view made from
    // the bare literal would drop. The three are slash, backslash and NUL.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return true;
    // With no separators left, a ".." piece can only be the whole name.
    return name == "..";
}

void CustomObjectManager::describe(eng::TypeBuilder<CustomObjectManager>& b) {
    b.field("bundleVersion", &CustomObjectManager::bundleVersion)
        .field("loadTimeLimit", &CustomObjectManager::loadTimeLimit);
}

// ---- CustomObjectManagerOf

namespace {

std::string ElementPartName(const eng::Object* part) { return part ? part->name() : std::string(); }

}  // namespace

// The first manager of its kind to wake takes the slot. A later one destroys its own object and
// returns before touching the slot, so Instance() keeps answering with the first.
template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::on_create() {
    eng::Ref<eng::Behaviour>& slot = InstanceSlot();
    if (eng::Behaviour* live = slot.get(); live && live != this) {
        world().destroy(&object());
        return;
    }
    slot = eng::Ref<eng::Behaviour>(this);
    world().mark_persistent(&object());
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::on_start() {
    // A duplicate is still started in the frame before its destruction.
    if (InstanceSlot().get() != this) return;
    // An empty name, which is the generic class's default, or a name with no converted database
    // leads to the bundle path.
    const std::string conv = ConvDbName();
    if (!conv.empty() && QSConv::HasDatabase(conv))
        SetUpFromConverted();
    else
        SetUpFromBundle();
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::on_destroy() {
    eng::Ref<eng::Behaviour>& slot = InstanceSlot();
    // A duplicate destroyed by on_create also comes through here, and it must not empty the slot
    // that belongs to the live manager.
    if (slot.get() == this) slot = {};
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::on_quit() {
    // Set before the object is destroyed: the build routines look at this flag when they resume
    // and stop instead of building.
    shuttingDown = true;
    world().destroy(&object());
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::SetUpFromConverted() {
    // A filled sortedElements means the manager is ready. Going on would read the database again
    // and call the ready callbacks a second time.
    if (sortedElements) return;
    GetElementsConv();
    SortedMap sorted;
    Sort(sorted);
    // Sorted apart and then moved in, so IsReady turns true with the full map in place. This comes
    // before the callbacks, which may choose elements at once and need the map for that.
    sortedElements = std::move(sorted);
    // Written past the converted reader's cap: it says which database the game runs on.
    eng::Log::info("[QS-CONV] " + std::string(ManagerName()) + " ready: " + std::to_string(allElements.size()) +
                   " elements, " + std::to_string(sortedElements->size()) + " objects");
    CallReadyDelegates();
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::SetUpFromBundle() {
    if (eng::BundleCache* cache = eng::platform().bundles) cache->clear_cache();
    AssetBundleManager* queue = AssetBundleManager::Instance();
    // Without a queue sortedElements stays unset, so IsReady keeps answering false.
    if (!queue) return;
    // The download can finish after this manager has gone. The lambda therefore holds a Ref and
    // checks it, where a captured this would dangle. The Ref is to the base class, hence the cast
    // back inside.
    eng::Ref<CustomObjectManager> self(this);
    queue->DownloadBundle(DatabasePath(), bundleVersion, [self](const std::shared_ptr<eng::Bundle>& bundle) {
        if (auto* m = static_cast<CustomObjectManagerOf*>(self.get())) m->start_routine(m->ReadDatabase(bundle));
    });
}

// The bundle is taken by value, so the routine's own frame shares ownership of it across the
// waits.
template <class T, class Record, class Holder>
eng::Routine CustomObjectManagerOf<T, Record, Holder>::ReadDatabase(std::shared_ptr<eng::Bundle> bundle) {
    if (!bundle || sortedElements) co_return;
    // The empty map goes in before the first wait. It marks the database as arrived, and a second
    // routine that starts during the wait sees it and returns at the check above. Until the sorted
    // map replaces it, lookups find no object.
    sortedElements.emplace();
    co_await GetElements(bundle);
    SortedMap sorted;
    Sort(sorted);
    sortedElements = std::move(sorted);
    // Called even for a bundle without a list: they would otherwise wait on a manager that
    // already says it is ready.
    CallReadyDelegates();
}

template <class T, class Record, class Holder>
std::string CustomObjectManagerOf<T, Record, Holder>::DatabasePath() const {
    return AssetBundleDirectory() + std::string(Record::OE_DATABASE_NAME) + ".assetbundle";
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::GetElementsConv() {
    allElements.clear();
    // Each row needs at least three fields, handed on in the order the Record constructor takes
    // them.
    for (const std::vector<std::string>& fields : QSConv::GetDatabase(ConvDbName()))
        allElements.push_back(std::make_shared<Record>(fields[0], fields[1], fields[2]));
}

template <class T, class Record, class Holder>
eng::Routine CustomObjectManagerOf<T, Record, Holder>::GetElements(std::shared_ptr<eng::Bundle> bundle) {
    co_await eng::next_frame();
    // Without a holder in the bundle allElements keeps what it had, and ReadDatabase sorts that.
    if (const Holder* holder = bundle->template load<Holder>(ObjectElementBundleData<T>::OE_DATABASE_NAME))
        allElements = holder->MakeRecords();
}

template <class T, class Record, class Holder>
eng::Routine CustomObjectManagerOf<T, Record, Holder>::GenerateObjectInternal(eng::Ref<eng::Object>, std::string,
                                                                              eng::Vec3, eng::Quat) {
    co_return;
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::Sort(SortedMap& into) const {
    for (const RecordPtr& record : allElements) {
        std::string objectName, category;
        // A record that is null or whose shared bundle name does not parse stays in allElements
        // but cannot be chosen, as choices are looked up in the sorted map.
        if (!record || !GetCharacterAndCategoryName(record->sharedBundleName, objectName, category)) continue;
        // A name such as "(Vest_A" parses with an empty object, and "Hero(_A" with an empty
        // category; both are left out.
        if (objectName.empty() || category.empty()) continue;
        // The brackets create the object and category on first use, so
        // "Hero(Vest_Heavy01.assetbundle" lands under "Hero", then "Vest". Within a category the
        // records keep database order, which LoadedFor relies on when it falls back to the first
        // loaded one.
        into[objectName][category].push_back(record);
    }
}

// Map nodes do not move, so the pointer survives the adding of other objects. What it points to
// can change while a routine waits, which is why the routines look it up again after waiting.
template <class T, class Record, class Holder>
const typename CustomObjectManagerOf<T, Record, Holder>::Config* CustomObjectManagerOf<T, Record, Holder>::FindConfig(
    std::string_view objectName) const {
    auto it = currentObjectConfig.find(objectName);
    return it == currentObjectConfig.end() ? nullptr : &it->second;
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::ConfigureElementFor(std::string_view objectName,
                                                                   std::string_view category,
                                                                   std::string_view element) {
    // The object gets an entry even when the rest of the call finds nothing. From then on it
    // counts as configured: LoadElementFor no longer fails it at once, and with no choices made it
    // has nothing to wait for.
    auto config = currentObjectConfig.find(objectName);
    if (config == currentObjectConfig.end())
        config = currentObjectConfig.emplace(std::string(objectName), Config{}).first;
    if (!sortedElements) return;
    auto object = sortedElements->find(objectName);
    if (object == sortedElements->end()) return;
    auto list = object->second.find(category);
    if (list == object->second.end()) return;
    auto chosen = std::find_if(list->second.begin(), list->second.end(),
                               [&](const RecordPtr& r) { return r->materialName == element; });
    // An unknown material name leaves the category's earlier choice standing.
    if (chosen == list->second.end()) return;
    // A category holds one choice. A new one overwrites the old in place, so the category keeps
    // its position, and the build goes through categories in that order: choosing Vest, Helmet,
    // then another Vest still gives Vest, Helmet.
    auto slot = std::find_if(config->second.begin(), config->second.end(),
                             [&](const auto& entry) { return entry.first == category; });
    if (slot == config->second.end())
        config->second.emplace_back(std::string(category), *chosen);
    else
        slot->second = *chosen;
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::ClearAllConfigFor(std::string_view objectName) {
    if (!IsReady()) return;
    // Only the choices go; the entry stays. The object still counts as configured, and a build
    // routine that is waiting can still look it up afterwards.
    if (auto it = currentObjectConfig.find(objectName); it != currentObjectConfig.end()) it->second.clear();
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::LoadElementFor(std::string_view objectName, LoadedDelegate callback) {
    const Config* config = FindConfig(objectName);
    if (!config) {
        if (callback) callback(std::string(objectName), false);
        return;
    }
    // Fetched at the first record that needs a download, so a set of converted records does not
    // touch the queue.
    AssetBundleManager* queue = nullptr;
    const std::string directory = AssetBundleDirectory();
    for (const auto& [category, record] : *config) {
        // Converted records load right here and have no bundle to request.
        if (record->IsConverted()) {
            record->LoadConv();
            continue;
        }
        // Both names are checked before either request, so an element with one refused name has
        // neither bundle requested. The other elements are still handled.
        if (IsUnsafeBundleName(record->materialBundleName) || IsUnsafeBundleName(record->sharedBundleName)) {
            eng::Log::warning("element " + record->materialName + " of " + std::string(objectName) +
                                  ": a bundle name leaves the bundle folder; it is not requested",
                              &object());
            continue;
        }
        if (!queue) queue = AssetBundleManager::Instance();
        if (!queue) break;
        // An empty bundle name means there is nothing to fetch for that half of the element, as
        // with an attachment that has no material of its own.
        if (!record->materialBundleName.empty())
            queue->DownloadBundle(directory + record->materialBundleName, bundleVersion,
                                  record->MaterialBundleCallback());
        if (!record->sharedBundleName.empty())
            queue->DownloadBundle(directory + record->sharedBundleName, bundleVersion, record->SharedBundleCallback());
    }
    // Without a callback the loads still run, but no routine watches them against the time limit.
    if (callback) start_routine(WaitForLoad(std::string(objectName), std::move(callback)));
}

// The name is a string by value because the routine outlives the call; a string_view could point
// at text the caller has already freed. The choices are looked up again each frame, so a change
// made during the wait changes what is waited for.
template <class T, class Record, class Holder>
eng::Routine CustomObjectManagerOf<T, Record, Holder>::WaitForLoad(std::string objectName, LoadedDelegate callback) {
    const eng::Clock& clock = world().engine().clock();
    const double startedAt = clock.real_time_d();
    while (!ObjectElementsLoaded(objectName)) {
        // With a limit of 30 and a start at 100.0, the wait ends in the first frame at 130.0 or
        // later. The loop condition is tested first, so elements that arrive by that same frame
        // still count as a success.
        if (loadTimeLimit > 0 && clock.real_time_d() - startedAt >= loadTimeLimit) {
            std::string missing;
            // Lists the unloaded choices by material name, with a comma between them, so that the
            // warning tells which elements held the load up.
            if (const Config* config = FindConfig(objectName))
                for (const auto& [category, record] : *config)
                    if (!record->IsLoaded()) missing += (missing.empty() ? "" : ", ") + record->materialName;
            eng::Log::warning(std::string(ManagerName()) + ": " + objectName + " did not load within the time limit (" +
                                  missing + ")",
                              &object());
            callback(objectName, false);
            // Leaves here so that the success call after the loop is not made as well.
            co_return;
        }
        co_await eng::next_frame();
    }
    callback(objectName, true);
}

template <class T, class Record, class Holder>
bool CustomObjectManagerOf<T, Record, Holder>::ObjectElementsLoaded(std::string_view objectName) const {
    const Config* config = FindConfig(objectName);
    // Nothing configured means nothing to wait for, and all_of over an empty list is true too.
    // Callers that must tell an unknown object apart check FindConfig first.
    if (!config) return true;
    return std::all_of(config->begin(), config->end(), [](const auto& entry) { return entry.second->IsLoaded(); });
}

// Goes through the whole list, loaded or not, and uses the same paths and version as
// LoadElementFor. The bundles are given back before the record drops its own data.
template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::UnloadElements(const std::vector<RecordPtr>& records) {
    AssetBundleManager* queue = AssetBundleManager::Instance();
    const std::string directory = AssetBundleDirectory();
    for (const RecordPtr& record : records) {
        // Converted records came from no bundle, so for them only ClearData applies. The same
        // holds for the rest when there is no queue.
        if (queue && !record->IsConverted()) {
            if (!record->materialBundleName.empty())
                queue->UnloadBundle(directory + record->materialBundleName, bundleVersion, true);
            if (!record->sharedBundleName.empty())
                queue->UnloadBundle(directory + record->sharedBundleName, bundleVersion, true);
        }
        record->ClearData();
    }
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::UnloadAllElementFor(std::string_view objectName) {
    if (!sortedElements) return;
    auto object = sortedElements->find(objectName);
    if (object == sortedElements->end()) return;
    // The choices in currentObjectConfig are left alone, so a later LoadElementFor loads the same
    // elements again.
    for (const auto& [category, records] : object->second) UnloadElements(records);
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::UnloadAllElementForCategory(std::string_view objectName,
                                                                           std::string_view category) {
    if (!sortedElements) return;
    auto object = sortedElements->find(objectName);
    if (object == sortedElements->end()) return;
    for (const auto& [name, records] : object->second) {
        eng::Log::info("Element list category: " + name);
        // Map keys are unique, so at most one category matches; the loop visits them all because
        // it logs each name.
        if (name == category) UnloadElements(records);
    }
}

template <class T, class Record, class Holder>
const CustomObjectManager::Elements& CustomObjectManagerOf<T, Record, Holder>::ConfiguredFor(
    std::string_view objectName) const {
    // The view is kept in a member so that a reference can be returned. It stays valid afterwards,
    // but the next call for the same object rewrites it, so a caller who needs the old answer must
    // copy it.
    Elements& view = configuredView_[std::string(objectName)];
    view.clear();
    if (const Config* config = FindConfig(objectName))
        for (const auto& [category, record] : *config) view[category] = record->materialName;
    return view;
}

template <class T, class Record, class Holder>
const CustomObjectManager::Elements& CustomObjectManagerOf<T, Record, Holder>::LoadedFor(
    std::string_view objectName) const {
    Elements& view = loadedView_[std::string(objectName)];
    view.clear();
    if (!sortedElements) return view;
    auto object = sortedElements->find(objectName);
    if (object == sortedElements->end()) return view;
    // Elements stay loaded until unloaded, chosen or not; the chosen one speaks for its category.
    const Config* config = FindConfig(objectName);
    // Say A and B are loaded in that database order. If B is chosen, the view shows B; if an
    // unloaded C is chosen, or nothing is, it shows A, the first loaded. A category with nothing
    // loaded gets no entry.
    for (const auto& [category, records] : object->second) {
        const Record* shown = nullptr;
        if (config)
            for (const auto& [chosenCategory, chosen] : *config)
                if (chosenCategory == category && chosen->IsLoaded()) shown = chosen.get();
        for (auto it = records.begin(); !shown && it != records.end(); ++it)
            if ((*it)->IsLoaded()) shown = it->get();
        if (shown) view[category] = shown->materialName;
    }
    return view;
}

// The parent travels as a Ref, since it may be destroyed while the routine waits for the parts. A
// null parent becomes an empty Ref, and the build routines below stop at their check of the root.
// They also leave the position and rotation unused.
template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::ApplyChangesTo(eng::Object* parent, std::string_view objectName) {
    const eng::Vec3 position = parent ? parent->position() : eng::Vec3{};
    const eng::Quat rotation = parent ? parent->rotation() : eng::Quat::identity();
    start_routine(GenerateObjectInternal(parent ? parent->ref() : eng::Ref<eng::Object>(), std::string(objectName),
                                         position, rotation));
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::LoadObjectBase(std::string_view objectName) {
    // The data object is made once per name and then reused. A repeated call requests the bundle
    // again but delivers it to the same object.
    auto it = objectBases.find(objectName);
    if (it == objectBases.end())
        it = objectBases
                 .emplace(std::string(objectName),
                          std::make_shared<ObjectBaseBundleData>(
                              std::string(objectName) + ObjectElementBundleData<T>::OE_SPLIT_CAHR +
                              std::string(ObjectBaseBundleData::OB_OBJECT_NAME) + ".assetbundle"))
                 .first;
    if (IsUnsafeBundleName(it->second->bundleName)) {
        eng::Log::warning("object base " + it->second->bundleName + ": the name leaves the bundle folder", &object());
        return;
    }
    if (AssetBundleManager* queue = AssetBundleManager::Instance())
        queue->DownloadBundle(AssetBundleDirectory() + it->second->bundleName, bundleVersion,
                              it->second->AssetBundleCallback());
}

template <class T, class Record, class Holder>
void CustomObjectManagerOf<T, Record, Holder>::LoadObject(std::string_view objectName,
                                                          std::function<void(bool)> callback) {
    LoadObjectBase(objectName);
    if (callback) start_routine(WaitForObjectBase(std::string(objectName), std::move(callback)));
}

template <class T, class Record, class Holder>
eng::Routine CustomObjectManagerOf<T, Record, Holder>::WaitForObjectBase(std::string objectName,
                                                                         std::function<void(bool)> callback) {
    while (!GenerateObjectBase(objectName)) co_await eng::next_frame();
    callback(true);
}

// Null means the base was never asked for or has not arrived. WaitForObjectBase polls this each
// frame and calls back at the first non-null answer.
template <class T, class Record, class Holder>
const eng::Template* CustomObjectManagerOf<T, Record, Holder>::GenerateObjectBase(std::string_view objectName) const {
    auto it = objectBases.find(objectName);
    return it == objectBases.end() ? nullptr : it->second->GetObjectBase();
}

template <class T, class Record, class Holder>
std::string CustomObjectManagerOf<T, Record, Holder>::AssetBundleDirectory() const {
    return "file://" + eng::platform().app.streaming_path().generic_string() + "/AssetBundles/" + AssetBundleFolder() +
           "/";
}

// The template's members are defined in this source, so each kind of manager must be instantiated
// here, matching the extern declarations in the header. A further kind needs a line in both places
// or it will not link.
template class CustomObjectManagerOf<eng::SkinnedMeshRenderer, SkinnedMeshElementBundleData,
                                     CharacterElementBundleDataHolder>;
template class CustomObjectManagerOf<eng::MeshRenderer, StaticMeshElementBundleData, StaticMeshElementBundleDataHolder>;

// ---- The two managers

namespace {

// The slots hold the common base type because the shared template code works on them through
// InstanceSlot without knowing which manager it serves.
struct ElementManagerSlots {
    eng::Ref<eng::Behaviour> characters;
    eng::Ref<eng::Behaviour> weapons;
};

ElementManagerSlots& ElementManagerSlotsHere() { return eng::engine_local<ElementManagerSlots>(); }

// The node the snapshot names, unless it has gone or is about to.
bool ElementNodeLive(eng::Object* node) { return node && !node->destroying(); }

}  // namespace

CustomCharacterManager* CustomCharacterManager::Instance() {
    // The slots belong to an engine, so there is nothing to look in until one is current.
    if (!eng::Engine::current_or_null()) return nullptr;
    // The cast holds because this slot is handed out only by this class's InstanceSlot, and
    // on_create stores the manager itself there.
    return static_cast<CustomCharacterManager*>(ElementManagerSlotsHere().characters.get());
}

eng::Ref<eng::Behaviour>& CustomCharacterManager::InstanceSlot() const { return ElementManagerSlotsHere().characters; }

std::string CustomCharacterManager::DatabasePath() const {
    return AssetBundleDirectory() + std::string(SkinnedMeshElementBundleData::OE_DATABASE_NAME) + ".assetbundle";
}

eng::Routine CustomCharacterManager::GenerateObjectInternal(eng::Ref<eng::Object> parent, std::string objectName,
                                                            eng::Vec3, eng::Quat) {
    // An object never configured would pass the loaded check below, so it is turned away first.
    if (!FindConfig(objectName)) co_return;
    while (!ObjectElementsLoaded(objectName)) {
        if (shuttingDown) co_return;
        co_await eng::fixed_step();
    }
    // Nothing brings a destroyed parent back, so waiting for it would never end.
    eng::Object* root = parent.get();
    if (!ElementNodeLive(root) || shuttingDown) co_return;

    // Taken once, before any part is made, so parts this run creates are not mistaken for old ones
    // by a later category. The routine does not wait again from here on, so the plain pointers are
    // used within a single run.
    std::vector<eng::Object*> snapshot;
    GetAllTransformInChildren(root, snapshot);
    // The build may outlast a re-configuration: it goes by the choices it started with.
    const Config chosen = *FindConfig(objectName);
    for (const auto& [category, record] : chosen) {
        if (shuttingDown) co_return;
        eng::SkinnedMeshRenderer* source = record->GetRenderer();
        if (!source) continue;  // GetRenderer has said why
        eng::Mesh* mesh = source->shared_mesh.get();
        const std::string meshName = mesh ? mesh->name : std::string();
        // Old parts are matched by the prefix of the mesh's own name, not by the record's
        // category: mesh "Vest_Heavy01" replaces what a node named "Vest_Light02" shows.
        const std::string meshCategory = GetCategory(meshName);

        eng::Object* part = nullptr;
        for (eng::Object* node : snapshot) {
            if (!ElementNodeLive(node) || !node->get<eng::SkinnedMeshRenderer>()) continue;
            if (GetCategory(node->name()) != meshCategory) continue;
            // The first match is reused and any further ones are destroyed, which leaves one part
            // per prefix. Destroyed nodes stay in the snapshot, so later passes skip them through
            // ElementNodeLive.
            if (!part)
                part = node;
            else
                world().destroy(node);
        }

        std::vector<eng::AssetRef<eng::Material>> materials = source->shared_materials();

        if (!part) {
            // Named after the mesh so that the next build finds this part by its prefix and reuses
            // it. A reused part keeps its old name, whose prefix is the same.
            part = world().create_object(meshName.empty() ? record->materialName : meshName);
            part->add<eng::SkinnedMeshRenderer>();
        }
        auto* renderer = part->get<eng::SkinnedMeshRenderer>();
        // A reused part may have been switched off before.
        renderer->set_enabled(true);

        // One bone per name, in order: the mesh's bone indices count on the slots.
        std::vector<eng::Ref<eng::Object>> bones;
        for (const std::string& boneName : record->GetBoneNames()) {
            // When several nodes share a name, the first in depth-first order is bound.
            auto found = std::find_if(snapshot.begin(), snapshot.end(),
                                      [&](eng::Object* n) { return ElementNodeLive(n) && n->name() == boneName; });
            if (found == snapshot.end()) {
                eng::Log::warning("part " + ElementPartName(part) + ": no bone " + boneName +
                                      " under the character; bound to its root",
                                  root);
                // The root fills the slot to keep the count. With names Hip, X, Head and no X in
                // the scene, the list is Hip, root, Head; skipping X would move Head from slot 2
                // to slot 1 and bind its vertices wrongly.
                bones.push_back(root->ref());
            } else {
                bones.push_back((*found)->ref());
            }
        }

        renderer->shared_mesh = eng::AssetRef<eng::Mesh>(mesh);
        renderer->bones = std::move(bones);
        renderer->set_shared_materials(std::move(materials));
        renderer->update_when_offscreen = true;

        // A reused part may sit deeper in the tree and is moved directly under the root. The local
        // position and rotation are set after this, as they are relative to the new parent.
        part->set_parent(root, false);
        part->set_layer(root->layer());
        part->set_tag(root->tag());
        part->set_local_position({0, 0, 0});
        part->set_local_rotation(eng::Quat::identity());
    }
}

void CustomCharacterManager::describe(eng::TypeBuilder<CustomCharacterManager>& b) { b.base<CustomObjectManager>(); }

CustomWeaponManager* CustomWeaponManager::Instance() {
    if (!eng::Engine::current_or_null()) return nullptr;
    // The counterpart of the character's slot: on_create fills weapons for this class alone, so
    // the cast holds.
    return static_cast<CustomWeaponManager*>(ElementManagerSlotsHere().weapons.get());
}

eng::Ref<eng::Behaviour>& CustomWeaponManager::InstanceSlot() const { return ElementManagerSlotsHere().weapons; }

std::string CustomWeaponManager::DatabasePath() const {
    return AssetBundleDirectory() + std::string(StaticMeshElementBundleData::OE_DATABASE_NAME) + ".assetbundle";
}

// Runs like the character's build, but the mesh sits in a MeshFilter beside the renderer and there
// are no bones to bind.
eng::Routine CustomWeaponManager::GenerateObjectInternal(eng::Ref<eng::Object> parent, std::string objectName,
                                                         eng::Vec3, eng::Quat) {
    if (!FindConfig(objectName)) co_return;
    while (!ObjectElementsLoaded(objectName)) {
        if (shuttingDown) co_return;
        co_await eng::fixed_step();
    }
    eng::Object* root = parent.get();
    if (!ElementNodeLive(root) || shuttingDown) co_return;

    // Again taken before anything is built, so new parts stay out of the search for old ones.
    std::vector<eng::Object*> snapshot;
    GetAllTransformInChildren(root, snapshot);
    // The entry was there before the wait and ClearAllConfigFor does not remove it, so the lookup
    // succeeds. The copy shares the records and keeps them alive.
    const Config chosen = *FindConfig(objectName);
    for (const auto& [category, record] : chosen) {
        if (shuttingDown) co_return;
        eng::MeshRenderer* source = record->GetRenderer();
        if (!source) continue;  // GetRenderer has said why
        const auto* holder = source->object().get<eng::MeshFilter>();
        if (!holder) {
            eng::Log::warning(
                "element " + record->materialName + " of " + objectName + ": its template has no mesh holder; skipped",
                &object());
            continue;
        }
        eng::Mesh* mesh = holder->mesh.get();
        const std::string meshName = mesh ? mesh->name : std::string();
        const std::string meshCategory = GetCategory(meshName);

        eng::Object* part = nullptr;
        for (eng::Object* node : snapshot) {
            // Both components are required because both are written below without another check.
            if (!ElementNodeLive(node) || !node->get<eng::MeshRenderer>() || !node->get<eng::MeshFilter>()) continue;
            if (GetCategory(node->name()) != meshCategory) continue;
            if (!part)
                part = node;
            else
                world().destroy(node);
        }

        std::vector<eng::AssetRef<eng::Material>> materials = source->shared_materials();
        // The element's own materials are replaced by those of the first mesh renderer found under
        // the weapon. Categories are built in the order first chosen, so that renderer may be a
        // part set up earlier in this loop.
        if (record->materialBundleName.empty()) {
            // Weapons wait inactive until they are attached, so inactive renderers count.
            eng::MeshRenderer* skin = root->get_in_children<eng::MeshRenderer>(true);
            if (!skin) co_return;
            materials = skin->shared_materials();
        }

        if (!part) {
            if (!mesh) co_return;
            // The mesh name becomes the node name, so the next build can match the part by prefix.
            part = world().create_object(meshName);
            part->add<eng::MeshFilter>();
            part->add<eng::MeshRenderer>();
        }
        // From here on new and reused parts are treated alike, so a reused one loses its former
        // mesh, materials and switched-off state.
        part->get<eng::MeshRenderer>()->set_enabled(true);
        part->get<eng::MeshFilter>()->mesh = eng::AssetRef<eng::Mesh>(mesh);
        part->get<eng::MeshRenderer>()->set_shared_materials(std::move(materials));

        part->set_parent(root, false);
        part->set_layer(root->layer());
        part->set_tag(root->tag());
        part->set_local_position({0, 0, 0});
        part->set_local_rotation(eng::Quat::identity());
        // The scale is reset as well, so a reused part does not carry over its earlier size.
        part->set_local_scale({1, 1, 1});
    }
}

void CustomWeaponManager::describe(eng::TypeBuilder<CustomWeaponManager>& b) { b.base<CustomObjectManager>(); }

}  // namespace qs
