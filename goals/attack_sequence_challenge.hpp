#pragma once
// A small challenge mechanism of its own, about sequences of attacks. A ChallengeManager placed
// in a scene copies its challenge templates; each copy's ChallengeController checks the attacks
// it is offered against its ChallengeObject steps (so many attacks of given tags, in order or
// in any order, each within a delay of the one before, repeated a number of times) and floats
// "Good", "bad", the repeats left or "Winner" over the victim through its zqMessage.
//
// It shares nothing with the Challenge model, and nothing in the game offers it attacks yet.
#include <string>
#include <string_view>
#include <vector>

#include "combat/attack_tag.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class Camera;
namespace ui {
class Label;
}
}  // namespace eng

namespace qs {

class CombatAttack;
class zqMessage;

// One step: m_Num attacks whose first tag is one of the allowed ones.
class ChallengeObject : public eng::Asset {
public:
    std::vector<eng::AssetRef<AttackTag>> m_AllowedAttackTags;
    int m_Num = 0;
    int m_AttacksLeft = 0;  // run-time; m_Num once loaded and after every reset

    // 2: the step is finished by this attack; 1: advanced; 0: already finished; -1: the attack
    // does not fit (one without parameters or tags never does).
    int checkComplete(const CombatAttack& attack);
    void resetNum() { m_AttacksLeft = m_Num; }

    static void describe(eng::TypeBuilder<ChallengeObject>& b);
};

class ChallengeController : public eng::Behaviour {
public:
    std::vector<eng::AssetRef<ChallengeObject>> Challenges;
    bool m_bOrdered = true;
    bool m_bMistakeAllowed = false;
    float m_fDelay = 0.5f;  // seconds the next fitting attack may take
    float m_iNumRepeats = 1;
    float m_fCountdown = 0;
    int m_iComplete = 0;  // steps done
    bool m_bComplete = false;
    eng::Ref<eng::Object> hudPanel;
    eng::Ref<eng::Object> ChallengeWinObject;  // shown under the HUD panel on success

    // 1 when the controller is or becomes complete, else 0.
    int addAttack(const CombatAttack& attack);
    void setHudPanel(eng::Ref<eng::Object> panel) { hudPanel = panel; }
    // Back to the first step with every step's count full.
    void reset();
    void OnChallengeWin();
    void OnChallengeMessage(std::string_view text, bool good, eng::Vec3 worldLocation);

    void on_update() override;

    static void describe(eng::TypeBuilder<ChallengeController>& b);
};

class ChallengeManager : public eng::Behaviour {
public:
    eng::Ref<eng::Object> hudPanel;
    eng::Ref<eng::Camera> UICamera;
    std::vector<eng::TemplateRef> m_ChallengePrefabs;
    std::vector<eng::Ref<ChallengeController>> m_Challenges;  // built at start
    bool m_bComplete = false;

    // Complete once every controller is.
    void addAttack(const CombatAttack& attack);

    void on_start() override;

    static void describe(eng::TypeBuilder<ChallengeManager>& b);
};

// What a floating message shows.
class zqMessageInterface {
public:
    virtual ~zqMessageInterface() = default;
    virtual void SetMessage(std::string_view text) = 0;
    virtual void SetColour(eng::Color colour) = 0;
};

// Spawns floating messages at world points, placed on the HUD.
class zqMessage : public eng::Behaviour {
public:
    eng::Ref<eng::Camera> UICamera;
    eng::Ref<eng::Camera> m_MainCamera;  // the main camera when it starts
    eng::Vec3 WorldSpaceOffset{};
    eng::TemplateRef HUDElementPrefab;  // one message; none: no messages
    eng::Ref<eng::Object> hudPanel;

    void SpawnMessage(std::string_view text, eng::Vec3 worldLocation, eng::Color colour);
    void setHudPanel(eng::Ref<eng::Object> panel) { hudPanel = panel; }
    void setCamera(eng::Ref<eng::Camera> camera) { UICamera = camera; }
    // The main camera's screen point of p, as a point of the UI camera at depth 0.
    eng::Vec3 TransformWorldPointToHUDPoint(eng::Vec3 p) const;

    void on_start() override;

    static void describe(eng::TypeBuilder<zqMessage>& b);
};

class ChallengeMessage : public eng::Behaviour, public zqMessageInterface {
public:
    eng::Ref<eng::ui::Label> m_Label;  // found when it wakes

    void SetMessage(std::string_view text) override;
    void SetColour(eng::Color colour) override;

    void on_create() override;
};

}  // namespace qs
