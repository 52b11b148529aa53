/*
 * Builds the web address of a game object and posts a story about it through FacebookProxy. Each
 * object type supplies its path, and its action method passes a fixed verb and type name with the
 * full address to the shared Publish. Publish wraps the caller's callback so that job results
 * become story results.
 */
#include "social/network/open_graph.hpp"

#include <fmt/format.h>

#include "engine/net/http.hpp"
#include "social/network/facebook_proxy.hpp"

namespace qs {

std::string OpenGraphObject::ObjectUrl() const {
    const std::string_view base = BasePublishUrl;
    // The 3 skips the separator, so the next search cannot stop at its slashes. Here the separator
    // is at 5, the host starts at 8 and the next slash is at 29, so the first 29 characters are
    // kept. The base's own path is dropped because ObjectPath brings a full one.
    const size_t host = base.find("://") + 3;
    std::string url(base.substr(0, base.find('/', host)));
    url += ObjectPath();
    return url;
}

std::function<void(ISocialMediaJob&, bool, const std::string&)> OpenGraphObject::JobHandler(
    OpenGraphCallback callback) {
    // Runs once per reported job. When the permission step and the post both succeed, the first is
    // silent and the second gives (true, ""); a failure of either is reported under that job's
    // name.
    return [callback = std::move(callback)](ISocialMediaJob& job, bool success, const std::string&) {
        if (!callback) return;
        if (!success)
            callback(false, fmt::format("Job {0} failed", job.Name()));
        else if (job.IsPublishing())
            callback(true, std::string());
    };
}

void OpenGraphObject::Publish(const std::string& action, const std::string& objectType, const std::string& objectUrl,
                              bool explicitlyShared, OpenGraphCallback callback) {
    FacebookProxy::Parameters extra;
    // The flag travels twice: as a field of the post here, and as the argument below. An implicit
    // story sends no extra fields.
    if (explicitlyShared) extra.emplace("fb:explicitly_shared", "true");
    FacebookProxy::StartPostAction(action, objectType, objectUrl, explicitlyShared, extra,
                                   JobHandler(std::move(callback)));
}

std::string OpenGraphDistrict::ObjectPath() const { return fmt::format("/api/og?districtNumber={}", district_); }

void OpenGraphDistrict::Complete(bool explicitlyShared, OpenGraphCallback callback) const {
    Publish("complete", "district", ObjectUrl(), explicitlyShared, std::move(callback));
}

std::string OpenGraphTower::ObjectPath() const {
    return fmt::format("/api/og?districtNumber={}&towerNumber={}", district_, tower_);
}

void OpenGraphTower::Complete(bool explicitlyShared, OpenGraphCallback callback) const {
    Publish("complete", "tower", ObjectUrl(), explicitlyShared, std::move(callback));
}

std::string OpenGraphFloor::ObjectPath() const {
    return fmt::format("/api/og?districtNumber={}&towerNumber={}&floorNumber={}", district_, tower_, floor_);
}

void OpenGraphFloor::Complete(bool explicitlyShared, OpenGraphCallback callback) const {
    Publish("complete", "floor", ObjectUrl(), explicitlyShared, std::move(callback));
}

std::string OpenGraphLevel::ObjectPath() const { return fmt::format("/api/og?level={}", level_); }

void OpenGraphLevel::Reach(bool explicitlyShared, OpenGraphCallback callback) const {
    Publish("reach", "level", ObjectUrl(), explicitlyShared, std::move(callback));
}

std::string OpenGraphStreet::ObjectPath() const { return fmt::format("/api/og?streetNumber={}", street_); }

void OpenGraphStreet::GetTo(bool explicitlyShared, OpenGraphCallback callback) const {
    Publish("get", "street", ObjectUrl(), explicitlyShared, std::move(callback));
}

std::string_view OpenGraphShopItemTypeExtensions::ToTypeId(OpenGraphShopItemType type) {
    switch (type) {
        // Unknown shares the final return with any value outside the enum. Having no default lets
        // the compiler warn when a new enumerator is left out.
        case OpenGraphShopItemType::Unknown: break;
        case OpenGraphShopItemType::Weapon: return "weapon";
        case OpenGraphShopItemType::Vest: return "vest";
        case OpenGraphShopItemType::Tattoo: return "tattoo";
        case OpenGraphShopItemType::Perk: return "perk";
    }
    return "unknown";
}

OpenGraphShopItemType OpenGraphShopItemTypeExtensions::ToOpenGraphShopItemType(GearType gearType) {
    switch (gearType) {
        case GearType::Clothing: return OpenGraphShopItemType::Vest;
        case GearType::Tattoos: return OpenGraphShopItemType::Tattoo;
        // Accessories end as Unknown, which Buy turns into no story. Weapon and Perk never come
        // from this mapping.
        case GearType::Accessories: break;
    }
    return OpenGraphShopItemType::Unknown;
}

std::string OpenGraphShopItem::ObjectPath() const {
    // The type id serves as the parameter's name: a Vest with id "a&b" gives "/api/og?vest=a%26b".
    return fmt::format("/api/og?{}={}", OpenGraphShopItemTypeExtensions::ToTypeId(type_),
                       eng::net::url_encode(swrveId_));
}

void OpenGraphShopItem::Buy(bool explicitlyShared, OpenGraphCallback callback) const {
    // Returns before anything is queued, so the callback is not called at all.
    if (type_ == OpenGraphShopItemType::Unknown) return;
    Publish("buy", std::string(OpenGraphShopItemTypeExtensions::ToTypeId(type_)), ObjectUrl(), explicitlyShared,
            std::move(callback));
}

}  // namespace qs
