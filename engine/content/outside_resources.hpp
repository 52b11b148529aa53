#pragma once
// Text resources from outside the content folder (one the build wrote, say), which
// Resources::load_text finds where the bound content has no text of that path. One set per
// Engine.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class OutsideResources {
public:
    static void add(std::string path, std::string text);
    static const std::string* find(std::string_view path);
    // Every .txt and .bytes file below `dir`, named by its path there without the extension.
    static void add_folder(const std::filesystem::path& dir);
};

}  // namespace eng
