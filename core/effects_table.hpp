#pragma once
// Each character's table of effects: a designer list mapping effect tags to a sound cue and a
// particle template at a body socket, so one tag sounds and looks different on different
// characters. Overrides (a weapon, a smart bomb, a buff) lay further bindings over the table,
// held by their owner or for a time; the newest binding of a tag wins.
//
// Also here: fading a character out and removing it.
#include <memory>
#include <string>
#include <vector>

#include "combat/combat_effects.hpp"
#include "core/action_interfaces.hpp"
#include "core/rv_timeline.hpp"
#include "core/socket_data.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/renderers.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Template;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class AudioCue;
class CombatEffects;

class EffectTag : public eng::Asset {};

class EffectBinding : public eng::Asset {
public:
    eng::AssetRef<EffectTag> Tag;
    eng::AssetRef<AudioCue> Cue;  // may be absent
    eng::TemplateRef PFX;         // may be absent
    SocketData Socket;            // where the particles appear
    bool AttachEffectToSocket = false;

    static void describe(eng::TypeBuilder<EffectBinding>& b);
};

class EffectsTable : public eng::Asset {
public:
    std::vector<eng::AssetRef<EffectBinding>> Table;

    static void describe(eng::TypeBuilder<EffectsTable>& b);
};

// The run-time side of a character's table: its own bindings (shared with the designer asset),
// the overrides laid over them, newest last, and the timeline that ends timed overrides.
class TableInternal {
public:
    TableInternal(eng::Ref<CombatEffects> effectsPlayer, const std::vector<eng::AssetRef<EffectBinding>>* defaults);

    eng::Ref<CombatEffects> EffectsPlayer;
    const std::vector<eng::AssetRef<EffectBinding>>* DefaultEffects;
    std::vector<const EffectBinding*> Overrides;  // the same binding may stand more than once
    RVTimeline Timeline;

    void UpdateTable(float deltaTime) { Timeline.Update(deltaTime); }
    // Nothing plays, and nothing is logged, for a tag without a binding.
    void PlayEffect(const EffectTag* tag) { PlayEffectOn(tag, EffectsPlayer.get()); }
    void PlayEffectOn(const EffectTag* tag, CombatEffects* player);
    // The newest override of the tag, else the first own binding of it; none otherwise.
    const EffectBinding* FindEffect(const EffectTag* tag) const;
    void PlayAudioCue(AudioCue* cue, CombatEffects* player);
    void PlayPFX(const eng::Template* pfx, const SocketType* socket, bool attach, CombatEffects* player);

    void RequestOverride(const EffectBinding* binding);
    // The binding holds for that many seconds of this table's timeline; requests stack.
    void RequestOverrideDuration(const EffectBinding* binding, float seconds);
    // Its oldest occurrence; nothing when it is not there.
    void RemoveOverride(const EffectBinding* binding);
};

// Ends one timed override: takes one occurrence of the binding out of the table's overrides.
class RVCancelEffectOverride : public RVCommand {
public:
    RVCancelEffectOverride(TableInternal* table, const EffectBinding* binding) : Table(table), Override(binding) {}
    void Execute() override { Table->RemoveOverride(Override); }
    TableInternal* Table;  // the timeline running this command is the table's own
    const EffectBinding* Override;
};

struct EffectEventFactory {
    static std::shared_ptr<RVTimelineEvent> Create(const EffectBinding* binding, float seconds, TableInternal* table);
};

class EffectsTableComponent : public eng::Behaviour {
public:
    eng::AssetRef<EffectsTable> Table;  // designer-set; an empty one is made when missing

    TableInternal* internalTable() const { return internalTable_.get(); }

    void PlayEffect(const EffectTag* tag);
    // This character's binding, shown through another character's effects player.
    void PlayEffectOn(const EffectTag* tag, CombatEffects* player);
    // For animation events: the argument names the tag.
    void AnimEvent_PlayEffect(const EffectTag* tag) { PlayEffect(tag); }

    // Every binding of the table, in table order.
    void RequestOverride(const EffectsTable* table);
    void RequestOverrideDuration(const EffectsTable* table, float seconds);
    void RequestOverrideDuration(const EffectBinding* binding, float seconds);
    // One occurrence of every binding of the table.
    void RemoveOverride(const EffectsTable* table);

    // One frame of the override timeline with this scaled time step.
    void Step(float deltaTime);

    void on_create() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<EffectsTableComponent>& b);

private:
    std::unique_ptr<TableInternal> internalTable_;
};

// Lays a table over the object's own for a time, and finishes at once.
class LoadEffectTable : public eng::Asset, public GameObjectActionInterface {
public:
    eng::AssetRef<EffectsTable> Table;
    float Duration = 0;

    ActionRoutine Run(GameObjectContext object) override;

    static void describe(eng::TypeBuilder<LoadEffectTable>& b);
};

class FadeCharacterParameters : public eng::Asset {
public:
    struct ShaderReplacement {
        std::string NormalShader;  // shader names
        std::string FadeOutShader;
        static void describe(eng::TypeBuilder<ShaderReplacement>& b);
    };

    float FadeTime = 1;  // seconds
    std::string AlphaVariableName = "_Alpha";
    std::vector<ShaderReplacement> ShaderReplacements;

    static void describe(eng::TypeBuilder<FadeCharacterParameters>& b);
};

class FadeCharacterInterface {
public:
    virtual ~FadeCharacterInterface() = default;
    virtual void StartFadeOut() = 0;
};

// Idle until a fade starts; a fade always ends by destroying the character.
class FadeCharacterComponent : public eng::Behaviour, public FadeCharacterInterface {
public:
    eng::AssetRef<FadeCharacterParameters> m_Parameters;
    std::vector<eng::Ref<eng::Renderer>> m_Renderers;
    float m_Alpha = 1;

    // Collects the renderers of the character and switches those drawn with a replaced shader,
    // each on its own material copy, to the fading shader.
    void StartFadeOut() override;
    // One frame of the fade; a fade time of 0 or less removes the character at once.
    void Step(float deltaTime);

    void on_create() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FadeCharacterComponent>& b);
};

}  // namespace qs
