#pragma once
// A campaign with map data, for the progress tree and the campaign's structure: a catalogue of
// floor ratings for (1,1,1) to (1,1,3) (cut-offs 1000/600/300, great time 90 s) with their
// recommended gear, the map object, the level manager and its districts, and a profile.
#include <map>
#include <memory>
#include <string>

#include "engine/testkit/sim.hpp"

namespace progress_test {

// The Part's single-floor example: floor (0,0,0,0) unlocked, never completed.
extern const char* const kExampleText;

struct ProgressSetup {
    // Districts of GameParams, by default:
    //   0: "Lighthouse" (groups Medium 2 + Small 1, 180 s and 60 s), "Warehouse" (one floor)
    //   1: "Dock" and "Crane", then the hidden "Vault"
    //   2: "Market", without floors
    std::string districts;
    // Extra catalogue rows, by table field (e.g. "starUnlocks"), each a JSON list body.
    std::map<std::string, std::string> rows;
    bool map = true;       // the catalogue and the map object
    bool profile = true;   // a profile object
    std::string progress;  // the stored progress text, when not empty
    std::map<std::string, std::string> prefs;
    std::map<std::string, std::string> files;  // extra content files (relative path -> text)
};

std::string default_districts();
// Starts the simulation and runs the frame in which the map builds.
std::unique_ptr<eng::Sim> start(const ProgressSetup& setup = {});

}  // namespace progress_test
