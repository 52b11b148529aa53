/*
 * Turns one scene component's fields into shader state in two rhythms. On creation the old
 * settings are upgraded first, because Apply then publishes those same fields along with the
 * lightmap textures and gives each renderer its slot index and scale and offset. After that, each
 * late update republishes the look globals and copies the grading values into the look shared
 * through QuellstarVignette, so a change to those fields shows without another call. A change to
 * the lightmap fields, such as gamma or indices, needs Apply again.
 */
#include "remaster/quellstar_legacy_lightmaps.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "remaster/quellstar_vignette.hpp"

namespace qs {

namespace {
constexpr float kMainCameraCheckInterval = 0.5f;
// The names are given by hand for MaxLightmaps slots. Raising that constant without adding names
// here would leave null pointers at the end of the array, and Apply passes each entry to the
// shader call.
constexpr const char* kLightmapSlots[QuellstarLegacyLightmaps::MaxLightmaps] = {"_QSLm0", "_QSLm1", "_QSLm2", "_QSLm3"};
float Flag(bool on) { return on ? 1.0f : 0.0f; }
}  // namespace

// Two separate version gates, each stamped once its block is written, so a second call changes
// nothing. A component whose data has neither version starts at 0 and gets both blocks; one at
// remasterVersion 1 and settingsVersion 2 keeps all its own values.
void QuellstarLegacyLightmaps::UpgradeSettings() {
    // Older scene data carries blocks of settings that the remaster has since replaced; the new
    // values hold in memory only.
    if (remasterVersion <= 0) {
        // remasterSharpen is not part of this block, so it keeps whatever the scene gave it.
        remasterVersion = 1;
        remasterGlow = 0.1f;
        remasterGlowThreshold = 0.8f;
        remasterSaturation = 1.1f;
        remasterContrast = 1.02f;
        remasterBrightness = 0.98f;
        remasterWarmth = -0.02f;
        highlightKnee = 0.7f;
        highlightSoftness = 3;
    }
    // Version 1 is replaced here as well as 0, unlike the gate above, which lets 1 through.
    if (settingsVersion <= 1) {
        bakedShadingAmount = 0;
        shadowDetail = 0;
        vignette = 0;
        vignetteTop = 0;
        originalLook = false;
        flipV = false;
        useFirstUV = false;
        swapLightmaps = false;
        gamma = 1;
        multiplier = 1;
        saturation = 1;
        contrast = 1;
        midLevel = 0.6f;
        // With this set, Apply ignores scaleOffsets, so an upgraded scene may have that array
        // short or empty and still be lit.
        uvsAlreadyInAtlas = true;
        settingsVersion = 2;
    }
}

void QuellstarLegacyLightmaps::on_create() {
    UpgradeSettings();
    Apply();
}

// Reached from Apply and from every late update. It does not look at the lightmaps, so a component
// without any still drives these globals.
void QuellstarLegacyLightmaps::SetLookGlobals() {
    eng::Shader::set_global_float("_QSFlat", Flag(originalLook));
    eng::Shader::set_global_color("_QSTint", tint);
    eng::Shader::set_global_float("_QSBright", brightness);
    eng::Shader::set_global_float("_QSFloorMul", floorBrightness);
    eng::Shader::set_global_float("_QSCeilMul", ceilingBrightness);
    eng::Shader::set_global_float("_QSHFloor", floorBlendHeight);
    eng::Shader::set_global_float("_QSHCeil0", ceilingStartHeight);
    eng::Shader::set_global_float("_QSHCeil1", ceilingEndHeight);
    eng::Shader::set_global_float("_QSInfl", bakedShadingAmount);
    eng::Shader::set_global_float("_QSDetail", shadowDetail);
    eng::Shader::set_global_float("_QSKnee", highlightKnee);
    eng::Shader::set_global_float("_QSKneeSoft", highlightSoftness);
    eng::Shader::set_global_float("_QSDetailFrac", detailSize);
}

void QuellstarLegacyLightmaps::Apply() {
    // With no lightmaps, the sampling globals and the renderers keep what they had. The early
    // return also protects the slot loop below, which falls back to element 0.
    if (lightmaps.empty()) return;
    eng::Shader::set_global_float("_QSLightmapRGBM", Flag(rgbm));
    SetLookGlobals();
    eng::Shader::set_global_float("_QSLmGamma", gamma);
    eng::Shader::set_global_float("_QSLmMul", multiplier);
    eng::Shader::set_global_float("_QSLmFlipV", Flag(flipV));
    eng::Shader::set_global_float("_QSLmSoft", 1);
    eng::Shader::set_global_float("_QSLmSat", saturation);
    eng::Shader::set_global_float("_QSLmCon", contrast);
    eng::Shader::set_global_float("_QSLmMid", midLevel);
    eng::Shader::set_global_float("_QSLmUseUV0", Flag(useFirstUV));
    for (int slot = 0; slot < MaxLightmaps; ++slot) {
        // Slots past the end of the list repeat the first lightmap, so each slot is given an entry
        // from the list. With two lightmaps, slots 0 to 3 get 0, 1, 0, 0. Entries beyond the
        // fourth are not bound.
        const size_t from = size_t(slot) < lightmaps.size() ? size_t(slot) : 0;
        eng::Shader::set_global_texture(kLightmapSlots[slot], lightmaps[from].get());
    }

    // The exchange is 1 - index, which turns 0 into 1 and 1 into 0. It is limited to exactly two
    // lightmaps because, with three, an index of 2 would become -1.
    const bool swap = swapLightmaps && lightmaps.size() == 2;
    int applied = 0;
    int firstShort = -1;  // the first renderer whose arrays run short
    for (size_t i = 0; i < renderers.size(); ++i) {
        eng::Renderer* r = renderers[i].get();
        // A renderer that is gone is passed over without a warning but still counts in the total
        // logged at the end: ten renderers with one gone gives 9/10.
        if (!r) continue;
        // Arrays of unequal lengths come from hand-edited scene data; such a renderer keeps its
        // values and the others are still lit.
        if (i >= indices.size() || (!uvsAlreadyInAtlas && i >= scaleOffsets.size())) {
            // Only the first one is remembered, so a scene with many short entries logs one
            // warning rather than one per renderer.
            if (firstShort < 0) firstShort = int(i);
            continue;
        }
        int index = indices[i];
        if (swap) index = 1 - index;
        // Scale 1 and offset 0 leave the coordinates as they are, which is what meshes with UVs
        // already laid out in the atlas need.
        const eng::Vec4 st = uvsAlreadyInAtlas ? eng::Vec4{1, 1, 0, 0} : scaleOffsets[i];
        // The block is filled from the renderer, changed in two values and handed back, so other
        // properties already set on that renderer are kept. Starting from an empty block would
        // drop them.
        r->get_property_block(block_);
        block_.set_float("_QSLmIdx", float(index));
        block_.set_vector("_QSLmST", st);
        r->set_property_block(block_);
        ++applied;
    }
    if (firstShort >= 0)
        eng::Log::warning(
            "[QS-LM] renderer " + std::to_string(firstShort) + " has no lightmap index or scale and offset; skipped",
            &object());
    const eng::World& world = eng::Engine::current().world();
    eng::Log::info("[QS-LM] lightmaps=" + std::to_string(lightmaps.size()) +
                   " renderersApplied=" + std::to_string(applied) + "/" + std::to_string(renderers.size()) +
                   " scene=" + world.scene_name(object().scene()));
}

void QuellstarLegacyLightmaps::on_late_update() {
    SetLookGlobals();
    // This is a reference to the shared values, so the assignments below take effect at once.
    // Anything else that writes these members is overwritten on the next late update.
    QuellstarVignette::Look& look = QuellstarVignette::Values();
    look.Strength = vignette;
    look.Top = vignetteTop;
    look.Saturation = remasterSaturation;
    look.Contrast = remasterContrast;
    look.Brightness = remasterBrightness;
    look.Warmth = remasterWarmth;
    look.Bloom = remasterGlow;
    look.BloomThreshold = remasterGlowThreshold;
    look.Sharpen = remasterSharpen;

    const float now = eng::Engine::current().clock().unscaled_time();
    // nextCamCheck starts at 0, so the first late update checks straight away; a check at 12.0
    // puts the next one at 12.5. The check repeats because the main camera can change while the
    // scene is loaded.
    if (now < nextCamCheck) return;
    nextCamCheck = now + kMainCameraCheckInterval;
    // The look values need a QuellstarVignette on the main camera. Testing for one first stops a
    // second being added at each check; with no main camera, the next check tries again.
    if (eng::Camera* cam = eng::Camera::main(); cam && !cam->object().get<QuellstarVignette>())
        cam->object().add<QuellstarVignette>();
}

// Ties each field to the name used for it in scene data, so renaming a string cuts it off from
// existing scenes. remasterVersion and settingsVersion must stay listed: unlisted, they would
// remain 0 and UpgradeSettings would overwrite the values of every scene.
void QuellstarLegacyLightmaps::describe(eng::TypeBuilder<QuellstarLegacyLightmaps>& b) {
    b.field("lightmaps", &QuellstarLegacyLightmaps::lightmaps)
        .field("renderers", &QuellstarLegacyLightmaps::renderers)
        .field("indices", &QuellstarLegacyLightmaps::indices)
        .field("scaleOffsets", &QuellstarLegacyLightmaps::scaleOffsets)
        .field("rgbm", &QuellstarLegacyLightmaps::rgbm)
        .field("gamma", &QuellstarLegacyLightmaps::gamma)
        .field("multiplier", &QuellstarLegacyLightmaps::multiplier)
        .field("saturation", &QuellstarLegacyLightmaps::saturation)
        .field("contrast", &QuellstarLegacyLightmaps::contrast)
        .field("midLevel", &QuellstarLegacyLightmaps::midLevel)
        .field("vignette", &QuellstarLegacyLightmaps::vignette)
        .field("vignetteTop", &QuellstarLegacyLightmaps::vignetteTop)
        .field("originalLook", &QuellstarLegacyLightmaps::originalLook)
        .field("tint", &QuellstarLegacyLightmaps::tint)
        .field("brightness", &QuellstarLegacyLightmaps::brightness)
        .field("floorBrightness", &QuellstarLegacyLightmaps::floorBrightness)
        .field("ceilingBrightness", &QuellstarLegacyLightmaps::ceilingBrightness)
        .field("floorBlendHeight", &QuellstarLegacyLightmaps::floorBlendHeight)
        .field("ceilingStartHeight", &QuellstarLegacyLightmaps::ceilingStartHeight)
        .field("ceilingEndHeight", &QuellstarLegacyLightmaps::ceilingEndHeight)
        .field("bakedShadingAmount", &QuellstarLegacyLightmaps::bakedShadingAmount)
        .field("shadowDetail", &QuellstarLegacyLightmaps::shadowDetail)
        .field("detailSize", &QuellstarLegacyLightmaps::detailSize)
        .field("remasterSaturation", &QuellstarLegacyLightmaps::remasterSaturation)
        .field("remasterContrast", &QuellstarLegacyLightmaps::remasterContrast)
        .field("remasterBrightness", &QuellstarLegacyLightmaps::remasterBrightness)
        .field("remasterWarmth", &QuellstarLegacyLightmaps::remasterWarmth)
        .field("remasterGlow", &QuellstarLegacyLightmaps::remasterGlow)
        .field("remasterGlowThreshold", &QuellstarLegacyLightmaps::remasterGlowThreshold)
        .field("remasterSharpen", &QuellstarLegacyLightmaps::remasterSharpen)
        .field("highlightKnee", &QuellstarLegacyLightmaps::highlightKnee)
        .field("highlightSoftness", &QuellstarLegacyLightmaps::highlightSoftness)
        .field("remasterVersion", &QuellstarLegacyLightmaps::remasterVersion)
        .field("uvsAlreadyInAtlas", &QuellstarLegacyLightmaps::uvsAlreadyInAtlas)
        .field("flipV", &QuellstarLegacyLightmaps::flipV)
        .field("useFirstUV", &QuellstarLegacyLightmaps::useFirstUV)
        .field("swapLightmaps", &QuellstarLegacyLightmaps::swapLightmaps)
        .field("settingsVersion", &QuellstarLegacyLightmaps::settingsVersion);
}

}  // namespace qs
