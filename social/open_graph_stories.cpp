/*
 * Builds the object path of a level, tower or district and records its story in one engine-local
 * list. The three story classes share a single posting helper, which differs only in the action,
 * object type and path it is given, and reports success at once.
 */
#include "social/open_graph_stories.hpp"

#include <fmt/format.h>

#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct OpenGraphSharedRecord {
    std::vector<OpenGraphFloor::Posted> posted;
};

void OpenGraphPostShared(std::string action, std::string objectType, std::string path, bool explicitlyShared,
                         const OpenGraphCallback& callback) {
    // Recorded before the callback runs, so a callback that reads OpenGraphSharedStories finds its
    // own story last.
    OpenGraphSharedStories().push_back({std::move(action), std::move(objectType), std::move(path), explicitlyShared});
    if (callback) callback(true, {});
}
}  // namespace

std::vector<OpenGraphFloor::Posted>& OpenGraphSharedStories() {
    return eng::engine_local<OpenGraphSharedRecord>().posted;
}

std::string OpenGraphLevel::ObjectPath() const { return fmt::format("/api/og?level={}", level_); }

void OpenGraphLevel::Reach(bool explicitlyShared, const OpenGraphCallback& callback) const {
    OpenGraphPostShared("reach", "level", ObjectPath(), explicitlyShared, callback);
}

std::string OpenGraphTower::ObjectPath() const {
    // District 2, tower 5 gives "/api/og?districtNumber=2&towerNumber=5"; OpenGraphDistrict uses
    // the same key without a tower.
    return fmt::format("/api/og?districtNumber={}&towerNumber={}", district_, tower_);
}

void OpenGraphTower::Complete(bool explicitlyShared, const OpenGraphCallback& callback) const {
    OpenGraphPostShared("complete", "tower", ObjectPath(), explicitlyShared, callback);
}

std::string OpenGraphDistrict::ObjectPath() const { return fmt::format("/api/og?districtNumber={}", district_); }

void OpenGraphDistrict::Complete(bool explicitlyShared, const OpenGraphCallback& callback) const {
    OpenGraphPostShared("complete", "district", ObjectPath(), explicitlyShared, callback);
}

}  // namespace qs
