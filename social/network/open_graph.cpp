#include "social/network/open_graph.hpp"

#include <fmt/format.h>

#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct OpenGraphFloorStories {
    std::vector<OpenGraphFloor::Posted> posted;
};
}  // namespace

std::string OpenGraphFloor::ObjectPath() const {
    return fmt::format("/api/og?districtNumber={}&towerNumber={}&floorNumber={}", district_, tower_, floor_);
}

void OpenGraphFloor::Complete(bool explicitlyShared, const CompleteCallback& callback) const {
    PostedStories().push_back({"complete", "floor", ObjectPath(), explicitlyShared});
    if (callback) callback(true);
}

std::vector<OpenGraphFloor::Posted>& OpenGraphFloor::PostedStories() {
    return eng::engine_local<OpenGraphFloorStories>().posted;
}

}  // namespace qs
