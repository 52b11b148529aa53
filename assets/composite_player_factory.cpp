/*
 * Assembles a player in a fixed order: instantiate the template, merge its meshes, attach the
 * parts, activate the result. The merge leaves the player inactive, and the last step undoes that.
 */
#include "assets/composite_player_factory.hpp"

#include <fmt/format.h>

#include "core/rv_extensions.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"

namespace qs {

eng::Object* CompositePlayerFactory::CreatePlayer(eng::TemplateRef prefab, const std::vector<eng::TemplateRef>& parts) {
    if (!prefab) {
        eng::Log::error("CompositePlayerFactory: no player template", &object());
        return nullptr;
    }
    eng::Object* player = eng::instantiate(world(), *prefab.get());
    if (!player) return nullptr;
    // Must come before the parts are attached; otherwise their active mesh holders would be merged
    // and switched off too.
    CombinePlayerMeshes(player);
    for (const eng::TemplateRef& part : parts) AddSkinnedMeshAttachment(player, part);
    player->set_active(true);
    return player;
}

void CompositePlayerFactory::CombinePlayerMeshes(eng::Object* newPlayer) {
    if (!newPlayer) return;
    // Without a holder on the root there is nowhere to put the result, so it stops before any
    // object is switched off.
    eng::MeshFilter* rootHolder = newPlayer->get<eng::MeshFilter>();
    if (!rootHolder) {
        eng::Log::error(fmt::format("CompositePlayerFactory: \"{}\" has no mesh holder to merge its meshes into",
                                    newPlayer->name()),
                        newPlayer);
        return;
    }
    // The walk leaves out its starting object, so the root is put in first. A root with children A
    // and B, where A has child A1, gives root, A, A1, B.
    std::vector<eng::Object*> objects{newPlayer};
    GetAllTransformInChildren(newPlayer, objects);
    std::vector<eng::MeshCombineEntry> entries;
    std::vector<eng::Object*> sources;
    for (eng::Object* o : objects) {
        if (!o->active_in_hierarchy()) continue;
        eng::MeshFilter* holder = o->get<eng::MeshFilter>();
        if (!holder) continue;
        entries.push_back({holder->mesh.get(), o->local_to_world()});
        sources.push_back(o);
    }
    // Matrices are all read before the first source goes inactive.
    for (eng::Object* o : sources) o->set_active(false);
    auto* merged = eng::make_asset<eng::Mesh>();
    merged->name = newPlayer->name();
    merged->combine(entries);
    rootHolder->mesh = merged;
}

void CompositePlayerFactory::AddSkinnedMeshAttachment(eng::Object* baseObject, eng::TemplateRef attachment) {
    if (!baseObject || !attachment) return;
    // Runs for each part, but once the base object has a renderer, later parts reuse it.
    RVExtensions::GetOrCreateComponent<eng::SkinnedMeshRenderer>(*baseObject);
    eng::Object* part = eng::instantiate(world(), *attachment.get());
    if (part) part->set_parent(baseObject, true);
}

void CompositePlayerFactory::GetAllTransformInChildren(eng::Object* parent, std::vector<eng::Object*>& list) {
    if (!parent) return;
    for (eng::Object* child : parent->children()) {
        list.push_back(child);
        GetAllTransformInChildren(child, list);
    }
}

void CompositePlayerFactory::describe(eng::TypeBuilder<CompositePlayerFactory>& b) {
    b.field("skinnedMeshes", &CompositePlayerFactory::skinnedMeshes)
        .field("playerPrefab", &CompositePlayerFactory::playerPrefab);
}

}  // namespace qs
