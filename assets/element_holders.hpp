#pragma once
// The element databases and bone-name lists that bundles carry as data assets.
#include <memory>
#include <string>
#include <vector>

#include "assets/object_element_bundle_data.hpp"
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// The bone names of a shared bundle, in bone-index order.
class StringHolder : public eng::Asset {
public:
    std::vector<std::string> strings;
    static void describe(eng::TypeBuilder<StringHolder>& b);
};

// The designer's list holds the names only; each user loads into records of its own, so the
// asset itself never holds a bundle.
class CharacterElementBundleDataHolder : public eng::Asset {
public:
    std::vector<SkinnedMeshElementBundleData> elements;
    std::vector<std::shared_ptr<SkinnedMeshElementBundleData>> MakeRecords() const;
    static void describe(eng::TypeBuilder<CharacterElementBundleDataHolder>& b);
};

class StaticMeshElementBundleDataHolder : public eng::Asset {
public:
    std::vector<StaticMeshElementBundleData> elements;
    std::vector<std::shared_ptr<StaticMeshElementBundleData>> MakeRecords() const;
    static void describe(eng::TypeBuilder<StaticMeshElementBundleDataHolder>& b);
};

}  // namespace qs
