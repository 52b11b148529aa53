#pragma once
// Simulations with a small in-memory content folder and the core types registered.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/register.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"

namespace core_test {

// A host template carrying only the host component.
const std::string& host_template();

inline std::map<std::string, std::string> base_files(bool with_host = true) {
    std::map<std::string, std::string> files{
        {"project.json", R"({"first_scene":"Empty","tags":[],"layers":["Default"]})"},
        {"scenes/Empty.json", R"({"roots":[]})"},
    };
    if (with_host) files["resources/SingletonBehaviourManager.json"] = host_template();
    return files;
}

inline std::unique_ptr<eng::Sim> make_sim(std::map<std::string, std::string> files) {
    qs::register_core_types();  // idempotent
    eng::SimOptions o;
    o.files = std::move(files);
    return std::make_unique<eng::Sim>(std::move(o));
}

}  // namespace core_test
