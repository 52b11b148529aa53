#include "profile/progress_records.hpp"

namespace qs::profile {

PlayerXPState::PlayerXPState(std::shared_ptr<const std::vector<int>> xpTable) : xpToLevelTable(std::move(xpTable)) {}

}  // namespace qs::profile
