#pragma once
// Rendering quality: a table of named levels (from the project settings) and the global
// settings that game code tunes per device. Headless, the values are kept and read back; a
// renderer would apply them.
#include <climits>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

enum class AnisotropicFiltering { Disable, Enable, ForceEnable };

class Quality {
public:
    // Six levels, "Very Low" to "Ultra", starting at "Medium".
    Quality();
    // At least one level; the default is clamped into the table.
    Quality(std::vector<std::string> names, int default_level);
    // {"levels": ["Low", "High"], "default": 1} ("default" may also be a level name). Throws
    // std::invalid_argument naming the problem.
    static Quality from_json(const nlohmann::json& settings);

    int count() const { return int(names_.size()); }
    const std::vector<std::string>& names() const { return names_; }
    int default_level() const { return default_; }
    int level() const { return level_; }
    const std::string& level_name() const { return names_[size_t(level_)]; }

    // Clamped to the table: set_level(9) on six levels gives 5, a negative level 0.
    // `apply_expensive` says whether costly changes (such as anti-aliasing) apply at once.
    void set_level(int level, bool apply_expensive = true);
    bool last_change_applied_expensive() const { return last_expensive_; }
    // Counts level changes, so dependants can tell that the level moved since they looked.
    int changes() const { return changes_; }

    // The global maximum shader level of detail; INT_MAX means no limit.
    int max_shader_lod() const { return max_lod_; }
    void set_max_shader_lod(int lod) { max_lod_ = lod; }

    // Multisample count: 0, 2, 4 or 8; other values go down to the nearest of those.
    int anti_aliasing() const { return anti_aliasing_; }
    void set_anti_aliasing(int samples);

    AnisotropicFiltering anisotropic_filtering() const { return aniso_; }
    void set_anisotropic_filtering(AnisotropicFiltering mode) { aniso_ = mode; }
    // Limits for forced anisotropy, each clamped to 1-16, the maximum at least the minimum.
    int anisotropic_min() const { return aniso_min_; }
    int anisotropic_max() const { return aniso_max_; }
    void set_anisotropic_limits(int min_level, int max_level);

    // Mip levels dropped from every texture (0 = full resolution); never negative.
    int master_texture_limit() const { return texture_limit_; }
    void set_master_texture_limit(int limit) { texture_limit_ = limit < 0 ? 0 : limit; }

private:
    std::vector<std::string> names_;
    int default_ = 0;
    int level_ = 0;
    bool last_expensive_ = true;
    int changes_ = 0;
    int max_lod_ = INT_MAX;
    int anti_aliasing_ = 0;
    AnisotropicFiltering aniso_ = AnisotropicFiltering::Enable;
    int aniso_min_ = 1;
    int aniso_max_ = 16;
    int texture_limit_ = 0;
};

}  // namespace eng
