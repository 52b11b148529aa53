#pragma once
// Catalogues in simulations: the shipped content with a scene that brings the catalogue, or a
// small in-memory content folder whose tables a test writes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "catalogue/customisation_mgr.hpp"
#include "engine/testkit/sim.hpp"

namespace catalogue_test {

// Engine, core and catalogue types; idempotent.
void register_types();

// Every file of the shipped content folder, plus a scene "CatalogueScene" whose one root is the
// shipped catalogue template under its proper name, and a scene "Other" without a catalogue.
std::map<std::string, std::string> shipped_files();

// A minimal project with the singleton host, the scenes "CatalogueScene" (the catalogue, its
// source "catalogue/t/source" listing `tables`: field name -> table asset JSON) and "Other".
std::map<std::string, std::string> files_with_tables(const std::map<std::string, std::string>& tables);

std::unique_ptr<eng::Sim> make_sim(std::map<std::string, std::string> files);

// The catalogue of the loaded scene; fails the test when there is none.
qs::CustomisationMgr& catalogue();

// Shorthand for a tuning table: (resource, attribute, value) triples.
void install_tuning(std::initializer_list<std::tuple<std::string, std::string, std::string>> values);

}  // namespace catalogue_test
