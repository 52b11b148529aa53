/*
 * Walks every asset the content lists and gathers the problems its type checks report, each with a
 * file and a pointer. Named() works out the file of a listed asset, Asset() runs the checks, and
 * Fields() and Value() go down through vectors and records to inline assets, which lead back to
 * Asset(). The error list and m_Seen are shared by the whole walk.
 */
#include "core/state_graph_check.hpp"

#include <set>
#include <string>

#include "engine/types/types.hpp"

namespace qs::RVStateMachine {

namespace {

class Checker {
public:
    explicit Checker(const eng::Content& content) : m_Content(content) {}

    void Named(const std::string& id) {
        eng::Asset* asset = m_Content.find_asset(id);
        if (!asset) return;
        const std::string file = (m_Content.resource_asset(id) == asset ? "resources/" : "assets/") + id + ".json";
        Asset(asset, file, "/fields");
    }

    std::vector<eng::ContentError> errors;

private:
    void Asset(eng::Asset* asset, const std::string& file, const std::string& fields) {
        // Marked before going down, so assets that hold each other end the recursion and a shared
        // asset is reported once.
        if (!m_Seen.insert(asset).second) return;
        for (const eng::TypeInfo* t = &asset->type(); t; t = t->base)
            if (t->check)
                for (const eng::CheckProblem& p : t->check(static_cast<const void*>(asset)))
                    errors.push_back({file, fields + p.pointer, p.message});
        Fields(asset->type(), asset);
    }

    void Fields(const eng::TypeInfo& type, void* self) {
        for (const eng::TypeInfo* t = &type; t; t = t->base)
            for (const auto& f : t->fields) Value(*f->type, f->at(self));
    }

    // Inline assets live inside the file of their owner: "<file>#<pointer>".
    void Value(const eng::ValueType& vt, void* p) {
        switch (vt.kind) {
            case eng::FieldKind::Asset: {
                eng::Asset* a = vt.get_asset(p);
                if (!a) return;
                const std::string& path = a->path();
                const size_t hash = path.find('#');
                // The path "assets/a.json#/fields/x" gives the file "assets/a.json" and the prefix
                // "/fields/x/fields"; a path without # is left to Named().
                if (hash != std::string::npos) Asset(a, path.substr(0, hash), path.substr(hash + 1) + "/fields");
                return;
            }
            case eng::FieldKind::Vector:
                for (size_t i = 0, n = vt.size(p); i < n; ++i) Value(*vt.element, vt.at(p, i));
                return;
            case eng::FieldKind::Record:
                if (const eng::TypeInfo* record = vt.target ? vt.target() : nullptr) Fields(*record, p);
                return;
            default:
                return;
        }
    }

    const eng::Content& m_Content;
    std::set<const eng::Asset*> m_Seen;
};

}  // namespace

std::vector<eng::ContentError> CheckStateGraphs(const eng::Content& content) {
    Checker checker(content);
    for (const std::string& id : content.asset_ids()) checker.Named(id);
    // A plain return would copy this member of a local, so the move is spelled out.
    return std::move(checker.errors);
}

}  // namespace qs::RVStateMachine
