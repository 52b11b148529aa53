#pragma once
// Runs the load-time checks that asset types describe (see TypeBuilder::check) over every asset
// of a content folder, and over the inline assets they hold, so that a state graph with an entry
// that could never match, or a reference of the wrong kind, is refused naming the file and the
// JSON pointer of the entry.
#include <vector>

#include "engine/content/content.hpp"

namespace qs::RVStateMachine {

std::vector<eng::ContentError> CheckStateGraphs(const eng::Content& content);

}  // namespace qs::RVStateMachine
