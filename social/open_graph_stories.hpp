#pragma once
// The stories the share buttons publish when the player chooses to: a player level reached, a
// tower or a district completed, each on the game's object page for it. Least form: the stories
// posted are recorded (one record per engine, beside the floors') and reported posted.
#include <functional>
#include <string>
#include <vector>

#include "social/network/open_graph.hpp"

namespace qs {

using OpenGraphCallback = std::function<void(bool success, const std::string& error)>;

// Every level, tower and district story posted, oldest first.
std::vector<OpenGraphFloor::Posted>& OpenGraphSharedStories();

class OpenGraphLevel {
public:
    explicit OpenGraphLevel(int level) : level_(level) {}
    int Level() const { return level_; }
    // "/api/og?level={0}"
    std::string ObjectPath() const;
    // Posts "reach" on "level"; the callback, when given, hears (true, "").
    void Reach(bool explicitlyShared, const OpenGraphCallback& callback) const;

private:
    int level_;
};

class OpenGraphTower {
public:
    OpenGraphTower(int district, int tower) : district_(district), tower_(tower) {}
    int District() const { return district_; }
    int Tower() const { return tower_; }
    // "/api/og?districtNumber={0}&towerNumber={1}"
    std::string ObjectPath() const;
    // Posts "complete" on "tower".
    void Complete(bool explicitlyShared, const OpenGraphCallback& callback) const;

private:
    int district_;
    int tower_;
};

class OpenGraphDistrict {
public:
    explicit OpenGraphDistrict(int district) : district_(district) {}
    int District() const { return district_; }
    // "/api/og?districtNumber={0}"
    std::string ObjectPath() const;
    // Posts "complete" on "district".
    void Complete(bool explicitlyShared, const OpenGraphCallback& callback) const;

private:
    int district_;
};

}  // namespace qs
