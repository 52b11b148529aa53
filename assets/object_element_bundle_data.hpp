#pragma once
// Element records: one interchangeable part of a character or a weapon (a mesh template from a
// shared bundle, worn with a material from a material bundle, and the bone names), loaded from
// downloaded bundles in either arrival order, or at once from a converted pack.
//
// Records are held by std::shared_ptr: the download callbacks they hand out hold them weakly,
// so a record dropped before its bundle arrives is not touched.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_bundle_manager.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class Bundle;
class Material;
class MeshRenderer;
class Object;
class SkinnedMeshRenderer;
class Template;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class StringHolder;

template <class T>
class ObjectElementBundleData : public std::enable_shared_from_this<ObjectElementBundleData<T>> {
public:
    static constexpr char OE_SPLIT_CAHR = '(';
    static constexpr std::string_view OE_OBJECT_NAME = "RendererObject";
    static constexpr std::string_view OE_BONES_NAME = "BoneNames";
    static constexpr std::string_view OE_DATABASE_NAME = "ObjectElementDatabase";

    ObjectElementBundleData() = default;
    ObjectElementBundleData(std::string materialName, std::string materialBundleName, std::string sharedBundleName);
    virtual ~ObjectElementBundleData();
    ObjectElementBundleData(const ObjectElementBundleData&) = default;
    ObjectElementBundleData& operator=(const ObjectElementBundleData&) = default;

    void SharedBundleDownloaded(const std::shared_ptr<eng::Bundle>& bundle);
    void MaterialBundleDownloaded(const std::shared_ptr<eng::Bundle>& bundle);
    // The two as queue callbacks holding this record weakly; they do nothing once it is gone,
    // or when it was never held by a shared pointer.
    AssetBundleManager::Callback SharedBundleCallback();
    AssetBundleManager::Callback MaterialBundleCallback();

    // Takes the template and the material once every named bundle is present and holds them.
    void Load();
    bool IsConverted() const;
    // The converted-pack path, at once: the pack's template object (or an empty placeholder
    // when the pack has no mesh) and its material.
    void LoadConv();
    // Whether a template is held; the material is not checked.
    bool IsLoaded() const;
    virtual void ClearData();
    // Null for the generic record.
    virtual T* GetRenderer() { return nullptr; }

    // The template: a bundle's (bundle path, while its bundle lives) or a live object
    // (converted path); at most one of the two is set.
    const eng::Template* GetTemplateBase() const;
    eng::Object* GetObjectBase() const { return gameObject.get(); }
    // The material; none once the material bundle it came from was unloaded with all.
    eng::Material* GetMaterialObjectBase() const;
    std::vector<std::string> GetBoneNames();
    void Log(std::string_view) {}

    std::string materialName;
    std::string materialBundleName;
    std::string sharedBundleName;
    std::shared_ptr<eng::Bundle> materialBundle;
    std::shared_ptr<eng::Bundle> sharedBundle;
    // Kept alive by sharedBundle.
    const eng::Template* gameObjectTemplate = nullptr;
    eng::Ref<eng::Object> gameObject;
    eng::Material* materialObject = nullptr;
    // The stored list, kept through ClearData; it lives in boneNamesBundle's memory, and reads
    // as gone once that bundle was unloaded with all.
    StringHolder* boneNames = nullptr;
    std::shared_ptr<eng::Bundle> boneNamesBundle;
};

// The two concrete records: a private, hidden copy of the template whose renderer the element
// managers copy from.
template <class T>
class RendererElementBundleData : public ObjectElementBundleData<T> {
public:
    using ObjectElementBundleData<T>::ObjectElementBundleData;

    void ClearData() override;
    // The copy's renderer of kind T (on its root, else the first below it), switched off and
    // wearing the element's material; made again once the copy is gone. Null, with a warning,
    // when the template has none, and null once the record no longer counts as loaded.
    T* GetRenderer() override;

    eng::Ref<eng::Object> mrObj;
    eng::Ref<T> mr;
};

class SkinnedMeshElementBundleData : public RendererElementBundleData<eng::SkinnedMeshRenderer> {
public:
    static constexpr std::string_view OE_DATABASE_NAME = "SkinnedMeshElementDatabase";
    using RendererElementBundleData::RendererElementBundleData;
    static void describe(eng::TypeBuilder<SkinnedMeshElementBundleData>& b);
};

class StaticMeshElementBundleData : public RendererElementBundleData<eng::MeshRenderer> {
public:
    static constexpr std::string_view OE_DATABASE_NAME = "StaticMeshElementDatabase";
    using RendererElementBundleData::RendererElementBundleData;
    static void describe(eng::TypeBuilder<StaticMeshElementBundleData>& b);
};

// The loader of one object base: the template "ObjectBase" of the bundle
// object name + "(ObjectBase.assetbundle".
class ObjectBaseBundleData : public std::enable_shared_from_this<ObjectBaseBundleData> {
public:
    static constexpr std::string_view OB_OBJECT_NAME = "ObjectBase";

    ObjectBaseBundleData() = default;
    explicit ObjectBaseBundleData(std::string bundleName) : bundleName(std::move(bundleName)) {}

    void AssetBundleDownloaded(const std::shared_ptr<eng::Bundle>& bundle);
    // The same as a queue callback holding this loader weakly.
    AssetBundleManager::Callback AssetBundleCallback();
    void Load();
    bool IsLoaded() const { return GetObjectBase() != nullptr; }
    const eng::Template* GetObjectBase() const;
    void Log(std::string_view) {}

    std::shared_ptr<eng::Bundle> bundle;
    std::string bundleName;
    // Kept alive by bundle.
    const eng::Template* gameObject = nullptr;
};

extern template class ObjectElementBundleData<eng::SkinnedMeshRenderer>;
extern template class ObjectElementBundleData<eng::MeshRenderer>;
extern template class RendererElementBundleData<eng::SkinnedMeshRenderer>;
extern template class RendererElementBundleData<eng::MeshRenderer>;

}  // namespace qs
