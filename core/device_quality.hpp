#pragma once
// The quality level picked once at start-up from the device model or its memory, with the shader
// detail and frame rate that follow it, and the components that appear or change with the level.
#include <functional>
#include <string>
#include <vector>

#include "combat/device_prefab.hpp"
#include "core/singleton.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// A device model's quality level; a negative level leaves the engine's level as it is.
struct DeviceQuality_Android {
    std::string DeviceAlias;  // for designers only
    std::string DeviceModel;  // compared exactly with the device's model
    int Quality = 0;
    static void describe(eng::TypeBuilder<DeviceQuality_Android>& b);
};

// The quality level of devices with at least this much system memory (megabytes).
struct QualityThreshold_Android {
    int DeviceMemoryMinimum = 0;
    int Quality = 0;
    static void describe(eng::TypeBuilder<QualityThreshold_Android>& b);
};

// The global shader level of detail for quality levels up to this one.
struct ShaderLodQuality {
    int MaximumLOD = 0;
    int Quality = 0;
    static void describe(eng::TypeBuilder<ShaderLodQuality>& b);
};

// A text for devices of at least this quality level.
struct DeviceString {
    int quality = 0;
    std::string str;
    static void describe(eng::TypeBuilder<DeviceString>& b);
};

// Chooses the quality level when it starts. It belongs in an early scene, before the scenes whose
// content depends on the level.
class QualityChooser : public eng::Behaviour {
public:
    std::vector<DeviceQuality_Android> Android_Quality;
    std::vector<QualityThreshold_Android> AndroidQuality_Thresholds;
    std::vector<ShaderLodQuality> ShaderQualities;

    void on_start() override { Choose(); }
    // Model entries first (the last exact match wins, and any match ends the search), else the
    // first memory threshold the device reaches; then shader detail and frame rate.
    void Choose();

    static void describe(eng::TypeBuilder<QualityChooser>& b);
};

// Shows its object, or enables the listed components, only from a quality level on.
class DeviceSpecificEnabler : public eng::Behaviour {
public:
    int minQuality = 2;
    bool AffectGameObject = true;
    bool AlwaysSuppressAmazon = false;  // kept for designers, not read
    std::vector<eng::Ref<eng::Component>> affectedComponents;

    void on_create() override;
    static void describe(eng::TypeBuilder<DeviceSpecificEnabler>& b);
};

// Places a copy of the template that suits the quality level under its own object when it starts.
class DeviceSpecificObject : public eng::Behaviour {
public:
    using DeviceSpecificObjectInstantiated = std::function<void()>;

    bool ExactMatch = false;
    std::vector<DevicePrefab> deviceSpecificPrefab;
    DeviceSpecificObjectInstantiated dsoInstantiated;  // set by code

    void on_start() override;
    // The first entry, in list order, with a template whose level the device reaches (and, with
    // ExactMatch, equals); null when none fits.
    const DevicePrefab* Choose(int qualityLevel) const;

    static void describe(eng::TypeBuilder<DeviceSpecificObject>& b);
};

// Keeps the object that carries it across scene loads; no behaviour of its own.
class ShaderContainer : public SingletonBehaviour<ShaderContainer> {
public:
    void on_create() override;
};

class IosUtils : public SingletonBehaviour<IosUtils> {
public:
    static bool IsAtLeastIos7() { return true; }
    void on_create() override;
};

}  // namespace qs
