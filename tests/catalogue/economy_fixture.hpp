#pragma once
// Simulations for the map economy, value packs and recommended gear: a catalogue built from
// tables a test writes, the map object, the level manager's districts on the host, and
// optionally the profile and other scene roots.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/testkit/sim.hpp"

namespace economy_test {

// A Districts list of inline districts, each of the named towers (indices by position).
std::string districts(const std::vector<std::vector<std::string>>& towerNames);

struct EconomySetup {
    std::map<std::string, std::string> tables;  // source field -> table JSON
    // The game parameters' Districts: by default one district of one tower, "Tower1".
    std::string districts = economy_test::districts({{"Tower1"}});
    bool profile = false;  // a profile object in the scene
    bool catalogue = true;
    std::string extraRoots;  // JSON of more roots, each starting with ","
};

// The files, with the scene "EconomyScene" first and the scenes "LoadingMap" and "MainMenu".
std::map<std::string, std::string> files(const EconomySetup& setup);

// A started simulation on "EconomyScene".
std::unique_ptr<eng::Sim> start(const EconomySetup& setup);

// {"type": "catalogue.<Kind>Table", "fields": {"rows": [rows]}}
std::string table(const std::string& kind, const std::string& rows);

}  // namespace economy_test
