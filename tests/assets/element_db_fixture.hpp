#pragma once
// Element databases for a simulation: the converted text databases of both managers and an
// empty pack for each element's shared bundle, served from memory to the current engine's
// converted-pack reader. An element of an empty pack loads at once as a placeholder; one given
// a mesh name gets a quad of that name, which the weapon manager builds.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/qs_conv.hpp"
#include "assets/qs_conv_writer.hpp"
#include "tests/assets/qs_conv_fixture.hpp"

namespace element_db_test {

// One database line: "material\tmaterialBundle\tobject(category_material.assetbundle".
struct ElementLine {
    std::string object, category, material;
    std::string mesh = {};
    std::string materialBundle = {};
};

class ElementDatabase {
public:
    ElementDatabase(std::vector<ElementLine> characters, std::vector<ElementLine> weapons) {
        Add("db_char", characters);
        Add("db_static", weapons);
    }

    // From now on the current engine's converted packs come from here alone.
    void Serve() const {
        auto served = files_;
        qs::QSConv::SetSource([served](std::string_view id) -> const std::string* {
            auto it = served->find(id);
            return it == served->end() ? nullptr : &it->second;
        });
    }

    // The same as content files under resources/, for a simulation that reads them at its start.
    void AddTo(std::map<std::string, std::string>& files) const {
        for (const auto& [id, bytes] : *files_)
            files["resources/" + id + (id.starts_with("QSConv/db_") ? ".txt" : ".bytes")] = bytes;
    }

private:
    void Add(const std::string& database, const std::vector<ElementLine>& lines) {
        std::string& text = (*files_)["QSConv/" + database];
        for (const ElementLine& l : lines) {
            const std::string shared = l.object + "(" + l.category + "_" + l.material + ".assetbundle";
            text += l.material + "\t" + l.materialBundle + "\t" + shared + "\n";
            qs::PackWriter pack;
            if (!l.mesh.empty()) pack.Mesh(qsconv_test::Quad(l.mesh));
            (*files_)["QSConv/" + qs::QSConv::Key(shared)] = pack.Bytes();
            if (!l.materialBundle.empty())
                (*files_)["QSConv/" + qs::QSConv::Key(l.materialBundle)] = qs::PackWriter().Bytes();
        }
    }

    std::shared_ptr<std::map<std::string, std::string, std::less<>>> files_ =
        std::make_shared<std::map<std::string, std::string, std::less<>>>();
};

}  // namespace element_db_test
