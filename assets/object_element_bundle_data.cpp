/*
 * Fills element records from downloaded bundles or from a converted pack, and makes the hidden
 * renderer copy that others read. An arriving bundle is stored and Load is tried, which does
 * nothing until the other named bundle is there too. The raw template, material and bone list
 * pointers are checked against their bundle before use, so a record whose shared bundle was
 * unloaded with all counts as not loaded. GetRenderer builds on that check and replaces its copy
 * when the source is gone. ObjectBaseBundleData follows the same pattern with a single bundle.
 */
#include "assets/object_element_bundle_data.hpp"

#include "assets/element_holders.hpp"
#include "assets/qs_conv.hpp"
#include "engine/bundle/bundle.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"

namespace qs {

template <class T>
ObjectElementBundleData<T>::ObjectElementBundleData(std::string materialName, std::string materialBundleName,
                                                    std::string sharedBundleName)
    : materialName(std::move(materialName)),
      materialBundleName(std::move(materialBundleName)),
      sharedBundleName(std::move(sharedBundleName)) {}

template <class T>
ObjectElementBundleData<T>::~ObjectElementBundleData() = default;

template <class T>
void ObjectElementBundleData<T>::SharedBundleDownloaded(const std::shared_ptr<eng::Bundle>& bundle) {
    sharedBundle = bundle;
    // With both names set, a shared bundle that comes first is only stored, and the material
    // bundle's arrival then runs Load. A null bundle is stored as well but starts nothing.
    if ((materialBundleName.empty() || materialBundle) && sharedBundle) Load();
}

template <class T>
void ObjectElementBundleData<T>::MaterialBundleDownloaded(const std::shared_ptr<eng::Bundle>& bundle) {
    materialBundle = bundle;
    if (materialBundle && (sharedBundleName.empty() || sharedBundle)) Load();
}

template <class T>
AssetBundleManager::Callback ObjectElementBundleData<T>::SharedBundleCallback() {
    return [self = this->weak_from_this()](const std::shared_ptr<eng::Bundle>& bundle) {
        // The lock keeps the record alive for the length of the call, even if its last other owner
        // lets go meanwhile.
        if (auto record = self.lock()) record->SharedBundleDownloaded(bundle);
    };
}

template <class T>
AssetBundleManager::Callback ObjectElementBundleData<T>::MaterialBundleCallback() {
    return [self = this->weak_from_this()](const std::shared_ptr<eng::Bundle>& bundle) {
        if (auto record = self.lock()) record->MaterialBundleDownloaded(bundle);
    };
}

// Returns with the record unchanged if a named bundle is absent or lacks its template or material.
// A name left empty is not waited for, so a record with no material bundle loads its template
// alone.
template <class T>
void ObjectElementBundleData<T>::Load() {
    if (!materialBundleName.empty() && !materialBundle) return;
    if (!sharedBundleName.empty() && !sharedBundle) return;
    // Both looked up before either is taken: a record is loaded whole or not at all.
    const eng::Template* source = nullptr;
    if (sharedBundle) {
        source = sharedBundle->load_template(OE_OBJECT_NAME);
        if (!source) return;
    }
    eng::Material* material = nullptr;
    if (materialBundle) {
        material = materialBundle->load<eng::Material>(materialName);
        if (!material) return;
    }
    if (sharedBundle) {
        gameObjectTemplate = source;
        // Clears the live object so that GetRenderer has one source to copy, never a template and
        // an object together.
        gameObject = {};
    }
    if (materialBundle) materialObject = material;
}

template <class T>
bool ObjectElementBundleData<T>::IsConverted() const {
    // Only the shared name decides; a record that names just a material bundle does not count as
    // converted.
    return !sharedBundleName.empty() && QSConv::Has(sharedBundleName);
}

// Each half is fetched only if it is not held yet, so a second call keeps what the first one
// found. The placeholder makes the record count as loaded, though it has no renderer, and
// GetRenderer then warns and returns null.
template <class T>
void ObjectElementBundleData<T>::LoadConv() {
    if (!IsLoaded()) {
        eng::Object* source = QSConv::GetRendererObject(sharedBundleName);
        if (!source) {
            eng::World& world = eng::Engine::current().world();
            source = world.create_object("QSConvEmpty");
            // The placeholder is inactive and persistent because it only stands as a source to
            // copy, and the record's handle must outlast a change of scene.
            source->set_active(false);
            world.mark_persistent(source);
        }
        gameObject = eng::Ref<eng::Object>(source);
        gameObjectTemplate = nullptr;
    }
    if (!materialObject && !materialBundleName.empty())
        materialObject = QSConv::GetMaterial(materialBundleName, materialName);
}

template <class T>
const eng::Template* ObjectElementBundleData<T>::GetTemplateBase() const {
    // A bundle unloaded with all takes its templates with it, even before ClearData.
    if (!gameObjectTemplate || !sharedBundle || !sharedBundle->owns_live(gameObjectTemplate)) return nullptr;
    return gameObjectTemplate;
}

template <class T>
eng::Material* ObjectElementBundleData<T>::GetMaterialObjectBase() const {
    // A converted material has no bundle to answer for it.
    if (materialObject && materialBundle && !materialBundle->owns_live(materialObject)) return nullptr;
    return materialObject;
}

template <class T>
bool ObjectElementBundleData<T>::IsLoaded() const {
    // A live object that has been destroyed reads as null through its handle, so a converted
    // record can become unloaded by itself.
    return GetTemplateBase() != nullptr || GetObjectBase() != nullptr;
}

// The three names stay, so the record can be loaded again afterwards. The template and material
// pointers must go together with the bundles that keep them alive.
template <class T>
void ObjectElementBundleData<T>::ClearData() {
    materialBundle.reset();
    sharedBundle.reset();
    gameObjectTemplate = nullptr;
    gameObject = {};
    materialObject = nullptr;
    // The list stays unless its bundle was unloaded with all, which would hold that bundle's
    // memory for a list nobody may read.
    if (boneNamesBundle && !boneNamesBundle->owns_live(boneNames)) {
        boneNames = nullptr;
        boneNamesBundle.reset();
    }
}

// Asks the stored list first, then the converted pack, then the shared bundle. Only a list from a
// bundle is stored, so after ClearData it still answers without the shared bundle.
template <class T>
std::vector<std::string> ObjectElementBundleData<T>::GetBoneNames() {
    // boneNames and boneNamesBundle are set and cleared together, which is why the bundle is used
    // here without a null test of its own.
    if (boneNames && boneNamesBundle->owns_live(boneNames)) return boneNames->strings;
    boneNames = nullptr;
    boneNamesBundle.reset();
    if (IsConverted()) return QSConv::GetBoneNames(sharedBundleName);
    if (!sharedBundle) return {};
    StringHolder* holder = sharedBundle->load<StringHolder>(OE_BONES_NAME);
    if (!holder) return {};
    boneNames = holder;
    boneNamesBundle = sharedBundle;
    return holder->strings;
}

template <class T>
void RendererElementBundleData<T>::ClearData() {
    // The copy belongs to this record, so it is destroyed here; dropping the handle alone would
    // leave it in the world.
    if (eng::Object* copy = mrObj.get()) eng::Engine::current().world().destroy(copy);
    mrObj = {};
    mr = {};
    ObjectElementBundleData<T>::ClearData();
}

template <class T>
T* RendererElementBundleData<T>::GetRenderer() {
    eng::World& world = eng::Engine::current().world();
    // A copy made from a bundle since unloaded with all would hand out that bundle's objects.
    if (this->IsLoaded()) {
        // The copy is reused while the record is loaded and its renderer lives. Otherwise the code
        // below destroys what is left and, if the record is still loaded, copies the source again.
        if (T* renderer = mr.get()) {
            // The material bundle may have gone on its own while the template stayed.
            if (renderer->shared_material() != this->GetMaterialObjectBase())
                renderer->set_shared_material(this->GetMaterialObjectBase());
            return renderer;
        }
    }
    if (eng::Object* stale = mrObj.get()) world.destroy(stale);
    mrObj = {};
    mr = {};
    if (!this->IsLoaded()) return nullptr;

    eng::Object* copy = nullptr;
    if (const eng::Template* source = this->GetTemplateBase())
        copy = eng::instantiate(world, *source);
    else if (eng::Object* live = this->GetObjectBase())
        copy = eng::instantiate(world, *live);
    if (!copy) return nullptr;

    T* renderer = copy->get<T>();
    if (!renderer) renderer = copy->template get_in_children<T>(true);
    if (!renderer) {
        // Without a renderer the copy is of no use, and no handle has been stored yet, so it has
        // to be destroyed here or it would stay in the world.
        world.destroy(copy);
        eng::Log::warning("element " + this->materialName + " of " + this->sharedBundleName +
                          ": its template has no renderer to copy");
        return nullptr;
    }
    renderer->set_shared_material(this->GetMaterialObjectBase());
    renderer->set_enabled(false);
    mrObj = eng::Ref<eng::Object>(copy);
    mr = eng::Ref<T>(renderer);
    return renderer;
}

// The member bodies are visible only in this file, so the renderer kinds in use are instantiated
// here, matching the extern declarations in the header. A new kind needs both.
template class ObjectElementBundleData<eng::SkinnedMeshRenderer>;
template class ObjectElementBundleData<eng::MeshRenderer>;
template class RendererElementBundleData<eng::SkinnedMeshRenderer>;
template class RendererElementBundleData<eng::MeshRenderer>;

namespace {

template <class R>
void DescribeElementRecordNames(eng::TypeBuilder<R>& b) {
    // The field type is spelled out because the members come from a base class: &R::materialName
    // is a pointer to a base member and has to convert to one of R.
    b.template field<std::string>("materialName", &R::materialName)
        .template field<std::string>("materialBundleName", &R::materialBundleName)
        .template field<std::string>("sharedBundleName", &R::sharedBundleName);
}

}  // namespace

void SkinnedMeshElementBundleData::describe(eng::TypeBuilder<SkinnedMeshElementBundleData>& b) {
    DescribeElementRecordNames(b);
}

void StaticMeshElementBundleData::describe(eng::TypeBuilder<StaticMeshElementBundleData>& b) {
    DescribeElementRecordNames(b);
}

// ---- ObjectBaseBundleData

void ObjectBaseBundleData::AssetBundleDownloaded(const std::shared_ptr<eng::Bundle>& downloaded) {
    // A null bundle is stored too; Load then returns at once and GetObjectBase gives null.
    bundle = downloaded;
    Load();
}

AssetBundleManager::Callback ObjectBaseBundleData::AssetBundleCallback() {
    return [self = weak_from_this()](const std::shared_ptr<eng::Bundle>& downloaded) {
        if (auto loader = self.lock()) loader->AssetBundleDownloaded(downloaded);
    };
}

void ObjectBaseBundleData::Load() {
    if (!bundle) return;
    if (const eng::Template* base = bundle->load_template(OB_OBJECT_NAME)) gameObject = base;
}

const eng::Template* ObjectBaseBundleData::GetObjectBase() const {
    // The template is checked against the bundle held now, so a pointer left from an earlier
    // bundle is not handed out when the new one had no template.
    if (!gameObject || !bundle || !bundle->owns_live(gameObject)) return nullptr;
    return gameObject;
}

}  // namespace qs
