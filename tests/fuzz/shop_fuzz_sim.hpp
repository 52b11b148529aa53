#pragma once
// The engine a shop's fuzz target runs on: an empty catalogue on "CustomisationCentralStandalone",
// the profile, and the shop's mediator of type `mediatorType` on "CustomisationCentral", started.
// The target fills the catalogue with the rows it needs.
#include <memory>
#include <string>
#include <utility>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"

namespace qs_fuzz {

inline std::unique_ptr<eng::Sim> StartShopFuzzSim(const std::string& mediatorType) {
    register_game_types();
    eng::SimOptions o;
    o.files = {
        {"project.json", R"({"first_scene":"Start","tags":[],"layers":["Default"]})"},
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
        {"assets/cat/source.json", R"({"type":"catalogue.CatalogueSource","fields":{}})"},
        {"scenes/Start.json", R"({"roots":[
            {"name":"CustomisationCentralStandalone","components":[
              {"type":"catalogue.CustomisationMgr","fields":{"source":{"$asset":"cat/source"}}}]},
            {"name":"CustomisationPlayerState","components":[{"type":"profile.CustomisationPlayer"}]},
            {"name":"CustomisationCentral","components":[{"type":")" +
                                  mediatorType + R"("}]}]})"},
    };
    auto sim = std::make_unique<eng::Sim>(std::move(o));
    sim->start();
    return sim;
}

}  // namespace qs_fuzz
