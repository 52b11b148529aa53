/*
 * Builds a floor's analytics text: "Endless", or district, tower and floor with a leading zero
 * below ten.
 */
#include "analytics/attributes/floor_id.hpp"

#include <fmt/format.h>

namespace qs {
namespace {

std::string padded(int n) { return n <= 9 ? "0" + std::to_string(n) : std::to_string(n); }

}  // namespace

std::string FloorId::TextValue() const {
    if (IsEndless) return "Endless";
    return fmt::format("D{}_T{}_F{}", padded(District), padded(Tower), padded(Floor));
}

}  // namespace qs
