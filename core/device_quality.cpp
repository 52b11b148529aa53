/*
 * Picks the quality level and derives shader detail and frame rate from it, then lets scene
 * components adapt to that level. Choose writes the level into the engine's quality settings;
 * DeviceSpecificEnabler and DeviceSpecificObject ask RVExtensions for it once, in on_create and
 * on_start, and do not follow later changes. The designer lists are searched in their given order
 * without sorting, so entry order is part of the data's meaning.
 */
#include "core/device_quality.hpp"

#include "core/rv_extensions.hpp"
#include "engine/content/content.hpp"
#include "engine/platform/platform.hpp"
#include "engine/types/types.hpp"

namespace qs {

void DeviceQuality_Android::describe(eng::TypeBuilder<DeviceQuality_Android>& b) {
    b.field("DeviceAlias", &DeviceQuality_Android::DeviceAlias)
        .field("DeviceModel", &DeviceQuality_Android::DeviceModel)
        .field("Quality", &DeviceQuality_Android::Quality);
}

void QualityThreshold_Android::describe(eng::TypeBuilder<QualityThreshold_Android>& b) {
    b.field("DeviceMemoryMinimum", &QualityThreshold_Android::DeviceMemoryMinimum)
        .field("Quality", &QualityThreshold_Android::Quality);
}

void ShaderLodQuality::describe(eng::TypeBuilder<ShaderLodQuality>& b) {
    b.field("MaximumLOD", &ShaderLodQuality::MaximumLOD).field("Quality", &ShaderLodQuality::Quality);
}

void DeviceString::describe(eng::TypeBuilder<DeviceString>& b) {
    b.field("quality", &DeviceString::quality).field("str", &DeviceString::str);
}

// ---------------------------------------------------------------------------------------------

void QualityChooser::Choose() {
    eng::Platform& platform = eng::platform();
    eng::Quality& quality = platform.quality;

    const DeviceQuality_Android* model = nullptr;
    const std::string& deviceModel = platform.device.model();
    if (!deviceModel.empty())
        for (const DeviceQuality_Android& entry : Android_Quality)
            if (entry.DeviceModel == deviceModel) model = &entry;

    if (model) {
        if (model->Quality >= 0) quality.set_level(model->Quality, true);
    } else if (int memory = platform.device.memory_mb(); memory != -1) {
        // The first minimum not above the memory wins, so the list must run from high to low. With
        // 3000, 1500, 0 and a device of 2000, the entry for 1500 is taken; with 0 listed first,
        // each device with known memory would stop there.
        for (const QualityThreshold_Android& threshold : AndroidQuality_Thresholds) {
            if (threshold.DeviceMemoryMinimum > memory) continue;
            if (threshold.Quality >= 0) quality.set_level(threshold.Quality, true);
            break;
        }
    }

    // Read back from the engine, so the steps below also work when no entry matched or a negative
    // one left the level alone.
    const int level = quality.level();
    for (const ShaderLodQuality& shader : ShaderQualities) {
        // Needs ascending levels: at level 2, entries for 0, 1 and 3 give the one for 3. When
        // every entry is below the level, the shader limit stays unchanged.
        if (shader.Quality < level) continue;
        quality.set_max_shader_lod(shader.MaximumLOD);
        break;
    }
    platform.app.set_target_frame_rate(level > 0 ? 60 : 30);
}

void QualityChooser::describe(eng::TypeBuilder<QualityChooser>& b) {
    b.field("Android_Quality", &QualityChooser::Android_Quality)
        .field("AndroidQuality_Thresholds", &QualityChooser::AndroidQuality_Thresholds)
        .field("ShaderQualities", &QualityChooser::ShaderQualities);
}

// ---------------------------------------------------------------------------------------------

void DeviceSpecificEnabler::on_create() {
    const bool on = RVExtensions::AtLeastQualityLevel(minQuality);
    if (AffectGameObject) {
        object().set_active(on);
        return;
    }
    // Empty references and components that are not behaviours fail the cast and are skipped. The
    // list is used only when AffectGameObject is off.
    for (const eng::Ref<eng::Component>& ref : affectedComponents)
        if (auto* behaviour = dynamic_cast<eng::Behaviour*>(ref.get())) behaviour->set_enabled(on);
}

void DeviceSpecificEnabler::describe(eng::TypeBuilder<DeviceSpecificEnabler>& b) {
    b.field("minQuality", &DeviceSpecificEnabler::minQuality)
        .field("AffectGameObject", &DeviceSpecificEnabler::AffectGameObject)
        .field("AlwaysSuppressAmazon", &DeviceSpecificEnabler::AlwaysSuppressAmazon)
        .field("affectedComponents", &DeviceSpecificEnabler::affectedComponents);
}

// ---------------------------------------------------------------------------------------------

const DevicePrefab* DeviceSpecificObject::Choose(int qualityLevel) const {
    // The first fit wins, not the closest, so without ExactMatch higher levels belong first: at
    // level 3, a list of 2 then 0 gives 2, while 0 then 2 gives 0.
    for (const DevicePrefab& entry : deviceSpecificPrefab) {
        if (!entry.prefab.get() || entry.quality > qualityLevel) continue;
        if (ExactMatch && entry.quality != qualityLevel) continue;
        return &entry;
    }
    return nullptr;
}

void DeviceSpecificObject::on_start() {
    const DevicePrefab* entry = Choose(RVExtensions::CurrentQualityLevel());
    if (!entry) return;
    eng::Object& self = object();
    eng::instantiate(world(), *entry->prefab.get(), self.position(), self.rotation(), &self);
    // Runs only after a copy was placed; with no fitting entry the callback stays silent.
    if (dsoInstantiated) dsoInstantiated();
}

void DeviceSpecificObject::describe(eng::TypeBuilder<DeviceSpecificObject>& b) {
    b.field("ExactMatch", &DeviceSpecificObject::ExactMatch)
        .field("deviceSpecificPrefab", &DeviceSpecificObject::deviceSpecificPrefab);
}

// ---------------------------------------------------------------------------------------------

void ShaderContainer::on_create() {
    SingletonBehaviour<ShaderContainer>::on_create();
    EnsureExists();
    world().mark_persistent(&object());
}

void IosUtils::on_create() {
    SingletonBehaviour<IosUtils>::on_create();
    EnsureExists();
    // Marks the object of the registered instance, which need not be this one, and marks nothing
    // when none is registered.
    if (IosUtils* registered = Instance()) world().mark_persistent(&registered->object());
}

}  // namespace qs
