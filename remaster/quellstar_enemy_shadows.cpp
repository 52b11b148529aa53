/*
 * Gives characters a ground shadow by cloning a projector found in the scene. A timed scan fills a
 * map from each enemy's root to its clone, and every frame the update moves the clones or hides
 * them. Refs are tested for null and for pending destruction before use, and an entry is dropped
 * as soon as either its enemy or its clone is gone.
 */
#include "remaster/quellstar_enemy_shadows.hpp"

#include <string_view>

#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/camera_control.hpp"
#include "remaster/quellstar_ui_dump.hpp"

namespace qs {
namespace {

constexpr std::string_view kTemplateName = "Projector(Clone)";
constexpr std::string_view kSpawnerPrefix = "ProjectorSpawner";

bool Gone(const eng::Object* o) { return !o || o->destroying(); }

eng::Projector* FindShadowTemplate(const eng::World& world) {
    const eng::TypeInfo* type = eng::type_of<eng::Projector>();
    if (!type) return nullptr;
    for (eng::Component* c : world.live_of(*type)) {
        if (c->destroying()) continue;
        const eng::Object& o = c->object();
        if (o.destroying() || o.name() != kTemplateName) continue;
        const eng::Object* parent = o.parent();
        if (parent && parent->name().starts_with(kSpawnerPrefix)) return static_cast<eng::Projector*>(c);
    }
    return nullptr;
}

}  // namespace

uint64_t QuellstarEnemyShadows::KeyOf(const eng::Object& o) { return remaster_dump::KeyOf(o); }

void QuellstarEnemyShadows::Scan() {
    eng::World& w = world();
    eng::Projector* templ = shadowTemplate.get();
    // Without a usable template nothing is recorded for any enemy, so the next scan simply tries
    // again.
    if (!templ || templ->destroying() || templ->object().destroying()) {
        templ = FindShadowTemplate(w);
        shadowTemplate = eng::Ref<eng::Projector>(templ);
        if (!templ) return;
    }
    const int characterLayer = w.layer_of("Character");
    if (characterLayer < 0) return;
    const eng::TypeInfo* rendererType = eng::type_of<eng::SkinnedMeshRenderer>();
    if (!rendererType) return;
    const std::vector<eng::Component*>& renderers = w.live_of(*rendererType);
    // Copies join the live lists; walk by index so a growing list cannot invalidate the walk.
    for (size_t i = 0; i < renderers.size(); ++i) {
        eng::Component* r = renderers[i];
        if (r->destroying()) continue;
        eng::Object& ro = r->object();
        if (!ro.active_in_hierarchy() || ro.destroying()) continue;
        eng::Object* root = ro.root();
        if (root->name().starts_with("Player")) continue;
        // Both the mesh object and its root must be on the Character layer; a Character mesh below
        // a root on another layer gets no shadow.
        if (root->layer() != ro.layer() || root->layer() != characterLayer) continue;
        const uint64_t key = KeyOf(*root);
        // An enemy built from several skinned meshes arrives here once per mesh; the shared root
        // key keeps it to one copy.
        if (entries.contains(key)) continue;

        eng::Object* copy = eng::instantiate(w, templ->object(), nullptr);
        if (!copy) continue;
        // The new name differs from the template's, so a later template search by name passes over
        // the copies.
        copy->set_name("QuellstarEnemyShadow");
        // The copied follow component would drag the copy back to the player.
        for (CameraControl* follow : copy->get_all_in_children<CameraControl>(true)) {
            follow->set_enabled(false);
            w.destroy(follow);
        }
        entries.emplace(key, Entry{root->ref(), copy->ref()});
    }
}

void QuellstarEnemyShadows::on_update() {
    const float now = world().engine().clock().unscaled_time();
    if (now >= nextScan) {
        nextScan = now + ScanInterval;
        Scan();
    }
    const eng::Projector* templ = shadowTemplate.get();
    const eng::Object* templObject =
        templ && !templ->destroying() && !templ->object().destroying() ? &templ->object() : nullptr;
    dead.clear();
    for (auto& [key, entry] : entries) {
        eng::Object* owner = entry.owner.get();
        eng::Object* proj = entry.proj.get();
        if (Gone(owner) || Gone(proj)) {
            // When only the copy was lost, the entry still goes, which lets the next scan give the
            // living enemy a new one.
            if (!Gone(proj)) world().destroy(proj);
            dead.push_back(key);
            continue;
        }
        // With the template gone the copies are hidden, not destroyed, and they show again once a
        // scan finds another.
        const bool show = owner->active_in_hierarchy() && templObject;
        if (proj->active_self() != show) proj->set_active(show);
        if (!show) continue;
        const eng::Vec3 at = owner->position();
        // Height comes from the template: an enemy at (4, 1, 7) under a template at height 12 puts
        // its copy at (4, 12, 7).
        proj->set_position({at.x, templObject->position().y, at.z});
        proj->set_rotation(templObject->rotation());
    }
    // Erased after the walk, because erasing the current map element inside the range-for would
    // invalidate the iterator it still has to advance.
    for (const uint64_t key : dead) entries.erase(key);
}

}  // namespace qs
