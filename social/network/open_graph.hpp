#pragma once
// The story of completing a campaign floor, on the game's object page for it. Least form: the
// stories posted are recorded (one record per engine) until the social network is reached.
#include <functional>
#include <string>
#include <vector>

namespace qs {

class OpenGraphFloor {
public:
    struct Posted {
        std::string action;
        std::string objectType;
        std::string objectPath;
        bool explicitlyShared = false;
    };
    using CompleteCallback = std::function<void(bool posted)>;

    OpenGraphFloor(int district, int tower, int floor) : district_(district), tower_(tower), floor_(floor) {}
    int District() const { return district_; }
    int Tower() const { return tower_; }
    int Floor() const { return floor_; }
    // "/api/og?districtNumber={0}&towerNumber={1}&floorNumber={2}", numbers as given.
    std::string ObjectPath() const;
    // Posts "complete" on "floor"; the callback, when given, hears that it was posted.
    void Complete(bool explicitlyShared, const CompleteCallback& callback) const;
    // The stories posted, oldest first.
    static std::vector<Posted>& PostedStories();

private:
    int district_;
    int tower_;
    int floor_;
};

}  // namespace qs
