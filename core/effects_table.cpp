/*
 * Plays a sound cue and particles for an effect tag, and fades characters out before destroying
 * them. EffectsTableComponent creates a TableInternal in on_create and forwards to it; until then
 * its calls do nothing. A lookup goes through the overrides first and then the designer's
 * bindings. Timed overrides are entries in the same list plus an event on the table's timeline,
 * which moves only when Step runs each frame. The fade is separate: StartFadeOut prepares the
 * renderers and enables the component, and Step lowers the alpha until the object is destroyed.
 */
#include "core/effects_table.hpp"

#include <algorithm>

#include "combat/combat_effects.hpp"
#include "core/rv_extensions.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/material.hpp"
#include "engine/types/types.hpp"
#include "levels/audio_cue.hpp"

namespace qs {

void EffectBinding::describe(eng::TypeBuilder<EffectBinding>& b) {
    b.field("Tag", &EffectBinding::Tag)
        .field("Cue", &EffectBinding::Cue)
        .field("PFX", &EffectBinding::PFX)
        .field("Socket", &EffectBinding::Socket)
        .field("AttachEffectToSocket", &EffectBinding::AttachEffectToSocket);
}

void EffectsTable::describe(eng::TypeBuilder<EffectsTable>& b) { b.field("Table", &EffectsTable::Table); }

// ---- the internal table

TableInternal::TableInternal(eng::Ref<CombatEffects> effectsPlayer,
                             const std::vector<eng::AssetRef<EffectBinding>>* defaults)
    : EffectsPlayer(effectsPlayer), DefaultEffects(defaults) {}

// Tags are matched by asset identity, so two different tag assets never stand for each other,
// whatever they contain. Overrides are scanned from the back, own bindings from the front.
const EffectBinding* TableInternal::FindEffect(const EffectTag* tag) const {
    if (!tag) return nullptr;
    for (auto it = Overrides.rbegin(); it != Overrides.rend(); ++it)
        if (*it && (*it)->Tag.get() == tag) return *it;
    if (DefaultEffects)
        for (const auto& binding : *DefaultEffects)
            if (binding && binding->Tag.get() == tag) return binding.get();
    return nullptr;
}

void TableInternal::PlayEffectOn(const EffectTag* tag, CombatEffects* player) {
    const EffectBinding* binding = FindEffect(tag);
    // The binding comes from this table even when the player belongs to another character. Cue and
    // particles are independent, so a binding with just one of them still plays that one.
    if (!binding || !player) return;
    if (binding->Cue) PlayAudioCue(binding->Cue.get(), player);
    if (binding->PFX)
        PlayPFX(binding->PFX.get(), binding->Socket.socketType.get(), binding->AttachEffectToSocket, player);
}

void TableInternal::PlayAudioCue(AudioCue* cue, CombatEffects* player) {
    if (player) player->PlayAudioCue(cue);
}

void TableInternal::PlayPFX(const eng::Template* pfx, const SocketType* socket, bool attach, CombatEffects* player) {
    if (!player) return;
    if (attach)
        player->PlayAndAttachEffect(pfx, socket);
    else
        player->PlayEffect(pfx, socket, true);
}

// Only the raw pointer is stored, so the binding must stay alive for as long as it is in
// Overrides. Null is never stored.
void TableInternal::RequestOverride(const EffectBinding* binding) {
    if (binding) Overrides.push_back(binding);
}

void TableInternal::RequestOverrideDuration(const EffectBinding* binding, float seconds) {
    if (!binding) return;
    // Each request adds its own entry and its own ending event. The same binding requested
    // together for 2 and 5 seconds stands twice; one entry goes after 2 seconds and the other
    // keeps it in force until 5.
    Overrides.push_back(binding);
    Timeline.ScheduleEvent(EffectEventFactory::Create(binding, seconds, this));
}

void TableInternal::RemoveOverride(const EffectBinding* binding) {
    // Which occurrence goes matters when others lie between. With A, B, A for one tag, removing A
    // leaves B, A, so A still wins.
    auto it = std::find(Overrides.begin(), Overrides.end(), binding);
    if (it != Overrides.end()) Overrides.erase(it);
}

std::shared_ptr<RVTimelineEvent> EffectEventFactory::Create(const EffectBinding* binding, float seconds,
                                                            TableInternal* table) {
    return std::make_shared<RVTimelineEvent>(seconds, std::make_shared<RVCancelEffectOverride>(table, binding));
}

// ---- the component

void EffectsTableComponent::on_create() {
    CombatEffects* player = RVExtensions::GetOrCreateComponent<CombatEffects>(object());
    // The internal table keeps a pointer to this asset's list, so an asset must exist before the
    // next line, and Table must not be swapped for another one afterwards.
    if (!Table) Table = eng::make_asset<EffectsTable>();
    internalTable_ = std::make_unique<TableInternal>(eng::Ref<CombatEffects>(player), &Table->Table);
}

void EffectsTableComponent::Step(float deltaTime) {
    if (internalTable_) internalTable_->UpdateTable(deltaTime);
}

void EffectsTableComponent::on_update() { Step(eng::Engine::current().clock().delta()); }

void EffectsTableComponent::PlayEffect(const EffectTag* tag) {
    if (internalTable_) internalTable_->PlayEffect(tag);
}

void EffectsTableComponent::PlayEffectOn(const EffectTag* tag, CombatEffects* player) {
    if (internalTable_) internalTable_->PlayEffectOn(tag, player);
}

void EffectsTableComponent::RequestOverride(const EffectsTable* table) {
    if (!table || !internalTable_) return;
    // Later entries win among overrides, but earlier ones win among own bindings. A table with two
    // bindings for one tag therefore gives the second when laid over and the first when it is the
    // character's own.
    for (const auto& binding : table->Table) internalTable_->RequestOverride(binding.get());
}

void EffectsTableComponent::RequestOverrideDuration(const EffectsTable* table, float seconds) {
    if (!table || !internalTable_) return;
    for (const auto& binding : table->Table) internalTable_->RequestOverrideDuration(binding.get(), seconds);
}

void EffectsTableComponent::RequestOverrideDuration(const EffectBinding* binding, float seconds) {
    if (internalTable_) internalTable_->RequestOverrideDuration(binding, seconds);
}

void EffectsTableComponent::RemoveOverride(const EffectsTable* table) {
    if (!table || !internalTable_) return;
    for (const auto& binding : table->Table) internalTable_->RemoveOverride(binding.get());
}

void EffectsTableComponent::describe(eng::TypeBuilder<EffectsTableComponent>& b) {
    b.field("Table", &EffectsTableComponent::Table)
        .method("AnimEvent_PlayEffect", [](EffectsTableComponent& c, const eng::Value& arg) {
            // An argument that is not an EffectTag becomes null here, and a null tag finds no
            // binding, so nothing plays.
            c.AnimEvent_PlayEffect(dynamic_cast<const EffectTag*>(arg.as_asset()));
        });
}

// ---- the action

ActionRoutine LoadEffectTable::Run(GameObjectContext object) {
    if (Table)
        if (eng::Object* o = object.get())
            RVExtensions::GetOrCreateComponent<EffectsTableComponent>(*o)->RequestOverrideDuration(Table.get(),
                                                                                                   Duration);
    // Makes the function a coroutine even though it waits for nothing; without it there would be
    // no ActionRoutine to return.
    co_return;
}

void LoadEffectTable::describe(eng::TypeBuilder<LoadEffectTable>& b) {
    b.field("Table", &LoadEffectTable::Table).field("Duration", &LoadEffectTable::Duration);
}

// ---- fading out

void FadeCharacterParameters::ShaderReplacement::describe(eng::TypeBuilder<ShaderReplacement>& b) {
    b.field("NormalShader", &ShaderReplacement::NormalShader).field("FadeOutShader", &ShaderReplacement::FadeOutShader);
}

void FadeCharacterParameters::describe(eng::TypeBuilder<FadeCharacterParameters>& b) {
    b.field("FadeTime", &FadeCharacterParameters::FadeTime)
        .field("AlphaVariableName", &FadeCharacterParameters::AlphaVariableName)
        .field("ShaderReplacements", &FadeCharacterParameters::ShaderReplacements);
}

namespace {
const FadeCharacterParameters& ParametersOr(const eng::AssetRef<FadeCharacterParameters>& p) {
    // Shared by every fading character without parameters: one second, "_Alpha" and no shader
    // replacements.
    static const FadeCharacterParameters defaults;
    return p ? *p : defaults;
}
}  // namespace

// Keeps on_update from running the fade until StartFadeOut enables the component.
void FadeCharacterComponent::on_create() { set_enabled(false); }

void FadeCharacterComponent::StartFadeOut() {
    set_enabled(true);
    m_Alpha = 1;
    m_Renderers.clear();
    const FadeCharacterParameters& p = ParametersOr(m_Parameters);
    for (eng::Renderer* r : object().get_all_in_children<eng::Renderer>(true)) {
        m_Renderers.emplace_back(r);
        // The shader is checked on the shared material, so this loop asks for an own copy only
        // where a replacement matches.
        const eng::Material* shared = r->shared_material();
        const eng::Shader* shader = shared ? shared->shader() : nullptr;
        if (!shader) continue;
        for (const auto& entry : p.ShaderReplacements) {
            if (entry.NormalShader != shader->name()) continue;
            if (eng::Material* own = r->material()) own->set_shader(eng::Shader::find(entry.FadeOutShader));
            break;
        }
    }
}

void FadeCharacterComponent::Step(float deltaTime) {
    const FadeCharacterParameters& p = ParametersOr(m_Parameters);
    // With no fade time the character goes on the first frame; no division by it.
    if (p.FadeTime <= 0) {
        world().destroy(&object());
        return;
    }
    // With a fade time of 2 and steps of 0.5, alpha falls by 0.25 a frame. It reaches 0 on the
    // fourth step, which is still drawn, and the fifth goes below 0 and destroys the object.
    m_Alpha -= deltaTime / p.FadeTime;
    if (m_Alpha < 0) {
        world().destroy(&object());
        return;
    }
    const float alpha = std::min(m_Alpha, 1.0f);
    // A renderer may have gone since the fade began; its reference then gives null and is skipped.
    for (const auto& r : m_Renderers)
        if (eng::Renderer* renderer = r.get())
            if (eng::Material* own = renderer->material()) own->set_float(p.AlphaVariableName, alpha);
}

void FadeCharacterComponent::on_update() { Step(eng::Engine::current().clock().delta()); }

void FadeCharacterComponent::describe(eng::TypeBuilder<FadeCharacterComponent>& b) {
    b.field("m_Parameters", &FadeCharacterComponent::m_Parameters);
}

}  // namespace qs
