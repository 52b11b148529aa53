/*
 * Matches offered attacks against sequences of steps and reports the outcome as text floating on
 * the HUD. An attack goes from the manager to each controller and on to the steps, whose return
 * codes decide whether the controller advances, starts again or finishes a round. Between attacks
 * the controller's update runs down the time allowed for the next one. The manager must have
 * started first, since that is when it makes and sets up its controllers.
 */
#include "goals/attack_sequence_challenge.hpp"

#include <algorithm>

#include "catalogue/int_conversions.hpp"
#include "combat/attack_parameters.hpp"
#include "combat/combat_attack.hpp"
#include "core/localization.hpp"
#include "core/localization_actions.hpp"
#include "engine/content/content.hpp"
#include "engine/render/camera.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "profile/save_text.hpp"

namespace qs {

namespace {
// Messages float this far above the victim.
constexpr eng::Vec3 kSequenceMessageRaise{0, 0.15f, 0};
}  // namespace

// ---------------------------------------------------------------------------------------------
// Steps

int ChallengeObject::checkComplete(const CombatAttack& attack) {
    // A finished step answers 0 before the tags are looked at, so further attacks are no mistake.
    // With 2 attacks left, three fitting ones return 1, 2 and 0.
    if (m_AttacksLeft <= 0) return 0;
    const AttackParameters* parameters = attack.AttackParameters;
    // Only the first tag is compared; later tags of the attack do not help it fit.
    const AttackTag* first = parameters && !parameters->TagsNew.empty() ? parameters->TagsNew.front().get() : nullptr;
    const bool fits =
        first && std::find(m_AllowedAttackTags.begin(), m_AllowedAttackTags.end(), first) != m_AllowedAttackTags.end();
    if (!fits) return -1;
    --m_AttacksLeft;
    return m_AttacksLeft <= 0 ? 2 : 1;
}

// The run-time count is not a bound field, so it is filled from m_Num after a read.
void ChallengeObject::describe(eng::TypeBuilder<ChallengeObject>& b) {
    b.field("m_AllowedAttackTags", &ChallengeObject::m_AllowedAttackTags)
        .field("m_Num", &ChallengeObject::m_Num)
        .after_read([](ChallengeObject& o, const std::vector<std::string>&) { o.resetNum(); });
}

// ---------------------------------------------------------------------------------------------
// Controller

int ChallengeController::addAttack(const CombatAttack& attack) {
    // A finished controller keeps answering 1, because the manager counts the answers afresh for
    // every attack.
    if (m_bComplete) return 1;
    enum class Outcome { None, Good, Bad } outcome = Outcome::None;
    const size_t steps = Challenges.size();
    if (m_bOrdered) {
        // Without steps there is nothing to check, and the sequence is done at once.
        ChallengeObject* step =
            size_t(m_iComplete) < steps && m_iComplete >= 0 ? Challenges[size_t(m_iComplete)].get() : nullptr;
        const int result = step ? step->checkComplete(attack) : 0;
        // A step may need several attacks, and each fitting one restarts the full delay; only the
        // last moves on to the next step.
        if (result == 1 || result == 2) {
            m_fCountdown = m_fDelay;
            if (result == 2) ++m_iComplete;
            outcome = Outcome::Good;
        } else if (result == -1 && !m_bMistakeAllowed) {
            // The attack that broke the order is not tried again as a first step. Where mistakes
            // are allowed it is ignored and the countdown runs on.
            reset();
            outcome = Outcome::Bad;
        }
    } else {
        // In free order every step sees the attack, so one attack may advance several. The outcome
        // stays None: an unfitting attack resets nothing, and no message is shown before a round
        // is done.
        for (const eng::AssetRef<ChallengeObject>& step : Challenges) {
            const int result = step ? step->checkComplete(attack) : 0;
            if (result == 1 || result == 2) m_fCountdown = m_fDelay;
            if (result == 2) ++m_iComplete;
        }
    }

    const eng::Object* victim = attack.Victim().get();
    auto show = [&](std::string_view text, bool good) {
        // Without a victim there is no place for the message, but progress still counts.
        if (victim) OnChallengeMessage(text, good, victim->position());
    };
    if (size_t(m_iComplete) < steps) {
        if (outcome == Outcome::Bad) show("bad", false);
        if (outcome == Outcome::Good) show("Good", true);
        return 0;
    }
    // Counted down before it is shown, so the text gives the rounds still to do. Starting from 3,
    // the first round shows 2, the second 1, and the third wins.
    m_iNumRepeats -= 1;
    if (m_iNumRepeats > 0) {
        show(FormatLocalised(Localization::Localize("NMoreTimes"),
                             {SaveText::Int(catalogue::TruncateToInt(m_iNumRepeats))}),
             true);
        reset();
        return 0;
    }
    show("Winner", true);
    OnChallengeWin();
    m_bComplete = true;
    return 1;
}

// Leaves the repeats and the countdown alone: a mistake costs the current round, not the rounds
// already done.
void ChallengeController::reset() {
    m_iComplete = 0;
    for (const eng::AssetRef<ChallengeObject>& step : Challenges)
        if (step) step->resetNum();
}

void ChallengeController::OnChallengeWin() {
    eng::Object* win = ChallengeWinObject.get();
    if (!win) return;
    win->set_parent(hudPanel.get());
    win->set_active(true);
}

void ChallengeController::OnChallengeMessage(std::string_view text, bool good, eng::Vec3 worldLocation) {
    if (zqMessage* message = object().get<zqMessage>())
        message->SpawnMessage(text, worldLocation + kSequenceMessageRaise,
                              good ? eng::Color::green() : eng::Color::red());
}

void ChallengeController::on_update() {
    // A countdown at or below 0 means none is running, so each expiry resets once. From 0.5 with
    // frames of 0.2 it goes 0.3, 0.1, -0.1 and then resets.
    if (m_bComplete || m_fCountdown <= 0) return;
    m_fCountdown -= eng::Engine::current().clock().delta();
    // The next attack of a sequence came too late: it starts again. Reaching 0 exactly counts
    // too, or a countdown that lands on 0 would stop there and never restart the sequence.
    if (m_fCountdown <= 0) reset();
}

void ChallengeController::describe(eng::TypeBuilder<ChallengeController>& b) {
    b.field("Challenges", &ChallengeController::Challenges)
        .field("m_bOrdered", &ChallengeController::m_bOrdered)
        .field("m_bMistakeAllowed", &ChallengeController::m_bMistakeAllowed)
        .field("m_fDelay", &ChallengeController::m_fDelay)
        .field("m_iNumRepeats", &ChallengeController::m_iNumRepeats)
        .field("hudPanel", &ChallengeController::hudPanel)
        .field("ChallengeWinObject", &ChallengeController::ChallengeWinObject)
        .method("reset", &ChallengeController::reset)
        .method("OnChallengeWin", &ChallengeController::OnChallengeWin);
}

// ---------------------------------------------------------------------------------------------
// Manager

void ChallengeManager::on_start() {
    eng::World& w = world();
    for (const eng::TemplateRef& prefab : m_ChallengePrefabs) {
        if (!prefab) continue;
        eng::Object* copy = eng::instantiate(w, *prefab);
        if (!copy) continue;
        if (ChallengeController* controller = copy->get<ChallengeController>()) {
            // Copies without a controller are not counted towards completion, though their
            // messages are still set up below.
            m_Challenges.emplace_back(controller);
            controller->setHudPanel(hudPanel);
        }
        if (zqMessage* message = copy->get<zqMessage>()) {
            message->setHudPanel(hudPanel);
            message->setCamera(UICamera);
        }
    }
}

void ChallengeManager::addAttack(const CombatAttack& attack) {
    if (m_bComplete) return;
    // Finished controllers answer too, so the full count is reached even when they finish on
    // different attacks. With no controllers the first attack completes the manager.
    size_t done = 0;
    for (const eng::Ref<ChallengeController>& ref : m_Challenges)
        if (ChallengeController* controller = ref.get()) done += size_t(controller->addAttack(attack));
    if (done >= m_Challenges.size()) m_bComplete = true;
}

void ChallengeManager::describe(eng::TypeBuilder<ChallengeManager>& b) {
    b.field("hudPanel", &ChallengeManager::hudPanel)
        .field("UICamera", &ChallengeManager::UICamera)
        .field("m_ChallengePrefabs", &ChallengeManager::m_ChallengePrefabs);
}

// ---------------------------------------------------------------------------------------------
// Messages

void zqMessage::on_start() { m_MainCamera = eng::Ref<eng::Camera>(eng::Camera::main()); }

void zqMessage::SpawnMessage(std::string_view text, eng::Vec3 worldLocation, eng::Color colour) {
    if (!HUDElementPrefab) return;
    eng::Object* message = eng::instantiate(world(), *HUDElementPrefab, hudPanel.get());
    if (!message) return;
    // Both offsets are added in world space, before projection: a victim at height 1 with a
    // WorldSpaceOffset of 0.5 up gives a message point at 1.65.
    message->set_position(TransformWorldPointToHUDPoint(worldLocation + WorldSpaceOffset));
    message->set_local_scale(HUDElementPrefab->root().scale);
    if (zqMessageInterface* shown = message->get_interface<zqMessageInterface>()) {
        shown->SetMessage(text);
        shown->SetColour(colour);
    }
}

eng::Vec3 zqMessage::TransformWorldPointToHUDPoint(eng::Vec3 p) const {
    const eng::Camera* main = m_MainCamera.get();
    const eng::Camera* ui = UICamera.get();
    // Without a main camera the world point itself serves as the screen point, and without a UI
    // camera the result stays in screen coordinates.
    const eng::Vec3 screen = main ? main->world_to_screen(p) : p;
    return ui ? ui->screen_to_world({screen.x, screen.y, 0}) : eng::Vec3{screen.x, screen.y, 0};
}

void zqMessage::describe(eng::TypeBuilder<zqMessage>& b) {
    b.field("UICamera", &zqMessage::UICamera)
        .field("WorldSpaceOffset", &zqMessage::WorldSpaceOffset)
        .field("HUDElementPrefab", &zqMessage::HUDElementPrefab)
        .field("hudPanel", &zqMessage::hudPanel);
}

// SpawnMessage sets text and colour right after making the copy, so the label has to be found by
// then.
void ChallengeMessage::on_create() { m_Label = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>()); }

void ChallengeMessage::SetMessage(std::string_view text) {
    if (eng::ui::Label* label = m_Label.get()) label->set_text(std::string(text));
}

void ChallengeMessage::SetColour(eng::Color colour) {
    if (eng::ui::Label* label = m_Label.get()) label->set_color(colour);
}

}  // namespace qs
