#pragma once
// Open-graph stories: an action of the game's app namespace ("complete", "reach", "get", "buy")
// on an object whose page lives on the game's web site, posted through FacebookProxy. Implicit
// stories only check the publish permission and give up quietly without it; stories the player
// chooses to share ask for it.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "profile/gear_type.hpp"

namespace qs {

class ISocialMediaJob;

// Hears one result per story: (true, "") once posted, or (false, "Job <job's class name> failed").
using OpenGraphCallback = std::function<void(bool success, const std::string& error)>;

class OpenGraphObject {
public:
    static constexpr std::string_view BasePublishUrl = "https://www.quellstar.invalid/api/og?";

    virtual ~OpenGraphObject() = default;

    // The object's path and query ("/api/og?...").
    virtual std::string ObjectPath() const = 0;
    // BasePublishUrl's scheme and host followed by ObjectPath().
    std::string ObjectUrl() const;

protected:
    // Queues the permission step and the post. The callback (it may be empty) hears a failed job
    // by name and the successful post; a successful permission step is not reported.
    static void Publish(const std::string& action, const std::string& objectType, const std::string& objectUrl,
                        bool explicitlyShared, OpenGraphCallback callback);
    // What Publish hands the proxy for `callback`.
    static std::function<void(ISocialMediaJob&, bool, const std::string&)> JobHandler(OpenGraphCallback callback);
};

class OpenGraphDistrict : public OpenGraphObject {
public:
    explicit OpenGraphDistrict(int district) : district_(district) {}
    int District() const { return district_; }
    // "/api/og?districtNumber={0}"
    std::string ObjectPath() const override;
    // "complete" on "district".
    void Complete(bool explicitlyShared, OpenGraphCallback callback) const;

private:
    int district_;
};

class OpenGraphTower : public OpenGraphObject {
public:
    OpenGraphTower(int district, int tower) : district_(district), tower_(tower) {}
    int District() const { return district_; }
    int Tower() const { return tower_; }
    // "/api/og?districtNumber={0}&towerNumber={1}"
    std::string ObjectPath() const override;
    // "complete" on "tower".
    void Complete(bool explicitlyShared, OpenGraphCallback callback) const;

private:
    int district_;
    int tower_;
};

class OpenGraphFloor : public OpenGraphObject {
public:
    OpenGraphFloor(int district, int tower, int floor) : district_(district), tower_(tower), floor_(floor) {}
    int District() const { return district_; }
    int Tower() const { return tower_; }
    int Floor() const { return floor_; }
    // "/api/og?districtNumber={0}&towerNumber={1}&floorNumber={2}", numbers as given.
    std::string ObjectPath() const override;
    // "complete" on "floor".
    void Complete(bool explicitlyShared, OpenGraphCallback callback) const;

private:
    int district_;
    int tower_;
    int floor_;
};

class OpenGraphLevel : public OpenGraphObject {
public:
    explicit OpenGraphLevel(int level) : level_(level) {}
    int Level() const { return level_; }
    // "/api/og?level={0}"
    std::string ObjectPath() const override;
    // "reach" on "level".
    void Reach(bool explicitlyShared, OpenGraphCallback callback) const;

private:
    int level_;
};

// An endless street (wave) reached.
class OpenGraphStreet : public OpenGraphObject {
public:
    explicit OpenGraphStreet(int street) : street_(street) {}
    int Street() const { return street_; }
    // "/api/og?streetNumber={0}"
    std::string ObjectPath() const override;
    // "get" on "street".
    void GetTo(bool explicitlyShared, OpenGraphCallback callback) const;

private:
    int street_;
};

enum class OpenGraphShopItemType : int { Unknown = 0, Weapon = 1, Vest = 2, Tattoo = 3, Perk = 4 };

struct OpenGraphShopItemTypeExtensions {
    // The value's name in lower case: "unknown", "weapon", "vest", "tattoo", "perk".
    static std::string_view ToTypeId(OpenGraphShopItemType type);
    // Vests and tattoos tell a story; accessories none (Unknown).
    static OpenGraphShopItemType ToOpenGraphShopItemType(GearType gearType);
};

class OpenGraphShopItem : public OpenGraphObject {
public:
    OpenGraphShopItem(std::string swrveId, OpenGraphShopItemType type) : swrveId_(std::move(swrveId)), type_(type) {}
    const std::string& SwrveId() const { return swrveId_; }
    OpenGraphShopItemType Type() const { return type_; }
    // "/api/og?{type id}={id}". The id comes from tuning and data, so it is percent-encoded and
    // cannot add parameters of its own.
    std::string ObjectPath() const override;
    // "buy" on the type id; nothing for an Unknown type.
    void Buy(bool explicitlyShared, OpenGraphCallback callback) const;

private:
    std::string swrveId_;
    OpenGraphShopItemType type_;
};

}  // namespace qs
