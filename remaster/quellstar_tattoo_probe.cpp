/*
 * Logs the material, shader and texture names of active skinned meshes whose object is called
 * BodyName. on_update lets Scan run once per Interval, and Scan builds each report in line_ and
 * writes it if it differs from the last one logged. AppendTexture adds the two textures that are
 * of interest.
 */
#include "remaster/quellstar_tattoo_probe.hpp"

#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {
namespace {

void AppendTexture(std::string& out, const eng::Material& m, const char* property, const char* label) {
    // A property the material lacks adds nothing, while one without a texture adds "null", so the
    // log tells the two apart.
    if (!m.has_property(property)) return;
    out += label;
    const eng::Texture* t = m.get_texture(property);
    out += t ? std::string_view(t->name) : std::string_view("null");
}

}  // namespace

void QuellstarTattooProbe::Scan() {
    const eng::TypeInfo* type = eng::type_of<eng::SkinnedMeshRenderer>();
    if (!type) return;
    const std::vector<eng::Component*>& renderers = world().live_of(*type);
    for (size_t i = 0; i < renderers.size(); ++i) {
        // The list was asked for by this type, so the cast needs no check.
        const auto* r = static_cast<const eng::SkinnedMeshRenderer*>(renderers[i]);
        const eng::Object& o = r->object();
        if (r->destroying() || o.destroying() || !o.active_in_hierarchy() || o.name() != BodyName) continue;
        const eng::Material* m = r->shared_material();
        line_.clear();
        line_ += o.root()->name();
        line_ += " mat=";
        line_ += m ? std::string_view(m->name) : std::string_view("null");
        line_ += " shader=";
        // Without a material the line ends in "mat=null shader=-" and the textures are left out.
        const eng::Shader* shader = m ? m->shader() : nullptr;
        line_ += shader ? std::string_view(shader->name()) : std::string_view("-");
        if (m) {
            AppendTexture(line_, *m, "_TattooTex", " tattoo=");
            AppendTexture(line_, *m, "_MainTex", " main=");
        }
        if (line_ == last) continue;
        last = line_;
        eng::Log::info("[QS-TT] " + line_);
    }
}

void QuellstarTattooProbe::on_update() {
    const float now = world().engine().clock().unscaled_time();
    if (now < next) return;
    next = now + Interval;
    Scan();
}

}  // namespace qs
