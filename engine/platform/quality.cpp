/*
 * Holds the table of quality level names and the render settings tuned beside it. Input from the
 * project settings is checked strictly and throws, while values set later from code are pulled
 * into range instead. Every constructor path ends in the one taking names and a default, which
 * sets up the rule the rest relies on: the table is never empty and the level is a valid index.
 */
#include "engine/platform/quality.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace eng {

Quality::Quality() : Quality({"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}, 2) {}

Quality::Quality(std::vector<std::string> names, int default_level) : names_(std::move(names)) {
    if (names_.empty()) throw std::invalid_argument("a quality table needs at least one level");
    // count() reads names_, which the initialiser list has already filled; the check for an empty
    // table comes first because clamp needs its upper bound to be at least 0.
    default_ = std::clamp(default_level, 0, count() - 1);
    level_ = default_;
}

Quality Quality::from_json(const nlohmann::json& settings) {
    if (!settings.is_object()) throw std::invalid_argument("quality settings must be an object");
    auto levels = settings.find("levels");
    if (levels == settings.end() || !levels->is_array() || levels->empty())
        throw std::invalid_argument("quality \"levels\" must be a non-empty array of names");
    std::vector<std::string> names;
    for (const auto& v : *levels) {
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            throw std::invalid_argument("quality level names must be non-empty strings");
        names.push_back(v.get<std::string>());
    }
    int def = 0;
    auto d = settings.find("default");
    if (d != settings.end()) {
        if (d->is_number_integer()) {
            def = d->get<int>();
            if (def < 0 || def >= int(names.size()))
                throw std::invalid_argument("quality \"default\" " + std::to_string(def) + " is outside the table");
        } else if (d->is_string()) {
            // With duplicate names the first match wins: "High" in Low, High, High gives 1.
            auto it = std::find(names.begin(), names.end(), d->get<std::string>());
            if (it == names.end()) throw std::invalid_argument("quality \"default\" names no level");
            def = int(it - names.begin());
        } else {
            throw std::invalid_argument("quality \"default\" must be a level number or name");
        }
    }
    return Quality(std::move(names), def);
}

void Quality::set_level(int level, bool apply_expensive) {
    level_ = std::clamp(level, 0, count() - 1);
    last_expensive_ = apply_expensive;
    ++changes_;
}

void Quality::set_anti_aliasing(int samples) {
    anti_aliasing_ = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

void Quality::set_anisotropic_limits(int min_level, int max_level) {
    // The minimum is settled first because it is the lower bound for the maximum: limits of 8 and
    // 4 become 8 and 8.
    aniso_min_ = std::clamp(min_level, 1, 16);
    aniso_max_ = std::clamp(max_level, aniso_min_, 16);
}

}  // namespace eng
