#pragma once
// A small campaign in memory: the singleton host carrying the level manager, game parameters
// of district 0 ("TowerA": a Medium group of two floors, then a Small group of one; "TowerB")
// and an endless district of one tower, and the scenes a play request walks through.
#include <map>
#include <memory>
#include <string>

#include "engine/testkit/sim.hpp"

namespace level_test {

struct LevelSetup {
    // Extra or replacing files (relative path -> text).
    std::map<std::string, std::string> files;
    bool gameParams = true;
};

// The files; the first scene is "MainMenu".
std::map<std::string, std::string> files(const LevelSetup& setup = {});

// A started simulation.
std::unique_ptr<eng::Sim> start(const LevelSetup& setup = {});

// An inline tower: {"$type": "levels.TowerParameters", ...} with the given groups, each
// (size, [scenes]).
std::string tower(const std::string& name, int index, const std::string& groups, const std::string& times = "[]");
std::string group(const std::string& size, const std::string& scenes);

// A floor scene: the parameters holder (levelParam may be "null"), the spawner of the
// templates "Player" and "LevelCamera", PlayerStart at x 2, player-start markers at x -6 and 6,
// a directional light, and the endless scenery's bootstrapper, which an endless run needs.
std::string floor_scene(const std::string& levelParam = "null");

}  // namespace level_test
