/*
 * Registers the data fields of the holder assets and turns a holder's element list into separate
 * shared records, so that loading through one user's records leaves the asset and other users
 * alone.
 */
#include "assets/element_holders.hpp"

#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"

namespace qs {

namespace {

template <class R>
std::vector<std::shared_ptr<R>> FreshElementRecords(const std::vector<R>& elements) {
    std::vector<std::shared_ptr<R>> records;
    records.reserve(elements.size());
    // Only the three names are passed on. Copying `e` whole would also copy bundle and renderer
    // handles, and two records could then share one renderer copy. An empty list gives an empty
    // vector.
    for (const R& e : elements)
        records.push_back(std::make_shared<R>(e.materialName, e.materialBundleName, e.sharedBundleName));
    return records;
}

}  // namespace

void StringHolder::describe(eng::TypeBuilder<StringHolder>& b) { b.field("strings", &StringHolder::strings); }

std::vector<std::shared_ptr<SkinnedMeshElementBundleData>> CharacterElementBundleDataHolder::MakeRecords() const {
    return FreshElementRecords(elements);
}

void CharacterElementBundleDataHolder::describe(eng::TypeBuilder<CharacterElementBundleDataHolder>& b) {
    b.field("elements", &CharacterElementBundleDataHolder::elements);
}

std::vector<std::shared_ptr<StaticMeshElementBundleData>> StaticMeshElementBundleDataHolder::MakeRecords() const {
    return FreshElementRecords(elements);
}

void StaticMeshElementBundleDataHolder::describe(eng::TypeBuilder<StaticMeshElementBundleDataHolder>& b) {
    b.field("elements", &StaticMeshElementBundleDataHolder::elements);
}

}  // namespace qs
