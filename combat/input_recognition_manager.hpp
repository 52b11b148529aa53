#pragma once
// Recognises the player's combos. It listens on the gameplay event bus for the player's landed
// strikes (Attack and Kill), advances every combo whose next step the landed attack matches,
// and once the player pauses past the deadline scores the longest combo completed: the Combo
// event, its reward, the level's analytics and the HUD's combo notifier.
//
// The combos are built from the catalogue's definitions on the first frame a catalogue with
// definitions is found; until then each frame tries again and does nothing else.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/combo.hpp"
#include "combat/input_attack_factory.hpp"
#include "combat/input_category.hpp"
#include "core/gameplay_event.hpp"
#include "core/singleton.hpp"
#include "engine/core/delegate.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CharacterFacing;
class CombatAttack;
class CustomisationPlayer;
class HUDComboNotifier;

class InputRecognitionManager : public SingletonBehaviour<InputRecognitionManager> {
public:
    // Designer fields.
    eng::AssetRef<InputAttackFactory> inputFactory;
    eng::AssetRef<InputCategory> inputCategory;  // tells the combos' punches
    float MidComboTimeout = 0.6f;                // scaled seconds to wait after an active combo advanced
    float StartComboTimeout = 1.0f;              // scaled seconds to wait after a combo started
    int MaxDisplayCombos = 5;                    // not read

    std::vector<ComboPtr> allCombos;  // one per definition, in catalogue order
    // Keyed by the first tag text of the definition, untrimmed.
    std::map<std::string, std::vector<ComboPtr>, std::less<>> comboDictionary;
    std::vector<ComboPtr> activeCombos;
    std::vector<ComboPtr> completedCombos;  // since the last scoring
    float comboTimer = 0;                   // scaled-time deadline for scoring
    bool comboTimerHasTriggered = true;
    eng::Ref<CharacterFacing> playerFacing;
    eng::Ref<HUDComboNotifier> comboNotifier;
    eng::Ref<CustomisationPlayer> player;
    bool inited = false;
    float timeSinceLastEvent = 0;  // real time of the last counted event; not read

    void RecieveEvent(GameplayEventPtr event);
    void RegisterComboNotifier(HUDComboNotifier* notifier);
    // Clears whatever notifier is set.
    void UnregisterComboNotifier(HUDComboNotifier* notifier);
    // The first combo whose definition has that id, or null.
    ComboPtr GetComboByID(int id) const;
    void RestartAllCombos();
    // The attack last counted counts again.
    void ResetLastAttack() { lastAttack_.reset(); }
    void ResetComboTimer(float seconds);
    static bool IsAttackEvent(const GameplayEvent& event);
    // The scoring check: once the deadline is behind, scores the completed combo with the most
    // steps matched and restarts every combo.
    void TickCombos();

    void on_create() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<InputRecognitionManager>& b);

private:
    bool BuildCombos();
    bool UpdateActiveCombos(const CombatAttack& attack);
    bool UpdateNewCombos(const CombatAttack& attack, const std::vector<ComboPtr>& candidates);
    void ScoreCombo(const ComboPtr& combo);
    Facing CurrentFacing() const;
    float Now() const;

    // The attack last counted, by the identity of its shared record: a weak handle keeps the
    // record's control block, so a later attack can never be taken for it.
    std::weak_ptr<const void> lastAttack_;
    int sceneLoadedId_ = 0;
    bool missingDataReported_ = false;
};

}  // namespace qs
