#pragma once
// Builds a player from its template and loose skinned body parts when it wakes: the template's
// meshes merged into one on its root, the parts placed under it.
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CompositePlayerFactory : public eng::Behaviour {
public:
    std::vector<eng::TemplateRef> skinnedMeshes;
    eng::TemplateRef playerPrefab;

    void on_create() override { CreatePlayer(playerPrefab, skinnedMeshes); }

    // The new player, active, or null without a template.
    eng::Object* CreatePlayer(eng::TemplateRef prefab, const std::vector<eng::TemplateRef>& parts);
    // Every active mesh holder of the player, the root's own first and then its descendants depth
    // first, becomes one sub-mesh of a new mesh on the root's holder; their objects are left
    // inactive, the root included (CreatePlayer activates it again).
    void CombinePlayerMeshes(eng::Object* newPlayer);
    // An instance of the attachment under the base object, where the template placed it in the
    // world; the base object gets a skinned renderer when it has none.
    void AddSkinnedMeshAttachment(eng::Object* baseObject, eng::TemplateRef attachment);
    // The descendants of `parent`, depth first, each before its children.
    static void GetAllTransformInChildren(eng::Object* parent, std::vector<eng::Object*>& list);

    static void describe(eng::TypeBuilder<CompositePlayerFactory>& b);
};

}  // namespace qs
