#pragma once
// The dojo screen's mediator on the shops' scene object "CustomisationCentral": it caches the
// catalogue records of the player's current attack and defence levels, their bars and next
// prices, keeps the dojo's discount offers and buys the next part of a skill. The skill state
// itself stays in the profile.
#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "shops/frontend_shop_mediator.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
namespace ui {
class Panel;
}
}  // namespace eng

namespace qs {

class CustomisationMgr;
class CustomisationPlayer;
class FrontendDojoBuyEffect;

class FrontendDojoMediator : public eng::Behaviour, public IFrontendShopMediator {
public:
    static constexpr std::string_view ObjectName = "CustomisationCentral";
    using SkillType = catalogue::DojoSkillData::SkillType;

    struct Discount {
        SkillType skillType = SkillType::Attack;
        float goldDiscount = 0;
        float coinDiscount = 0;
    };

    CustomisationMgr* daCMgr = nullptr;
    CustomisationPlayer* daCPlayer = nullptr;
    eng::Ref<eng::ui::Panel> rootUIPanel;
    std::shared_ptr<catalogue::DojoSkillData> attackSkill;
    std::shared_ptr<catalogue::DojoSkillData> defenseSkill;
    float attackBarProgress = 0;
    float defenseBarProgress = 0;
    int nextAttackIncreaseCoin = -1;
    int nextAttackIncreaseGold = -1;
    int nextDefenseIncreaseCoin = -1;
    int nextDefenseIncreaseGold = -1;
    eng::Ref<FrontendDojoBuyEffect> attackSkillDisplay;
    eng::Ref<FrontendDojoBuyEffect> defenseSkillDisplay;
    bool suppressIGM = false;
    std::vector<Discount> discounts;
    eng::Ref<eng::fsm::Fsm> fsm;

    // The mediator on "CustomisationCentral", or null.
    static FrontendDojoMediator* GetFromCustomisationCentral();

    // The shop interface: the dojo takes no gifts or discounts by reference; a prompt of any
    // reference opens the page.
    void GiftItem(std::string_view) override {}
    void ApplyDiscount(std::string_view, float, float) override {}
    bool IsDiscountValid(std::string_view) override { return false; }
    void PromptItem(std::string_view itemReference) override;
    bool DoesSuppressIGM() override { return suppressIGM; }
    void UnsuppressIGM() override { suppressIGM = false; }
    // The dojo's own offer; fractions outside [0, 1] are clamped, NaN and infinities count as 0.
    void ApplyDiscount(SkillType skillType, float goldDiscount, float coinDiscount);

    void RegisterUIPanels(eng::ui::Panel* panel);
    void RegisterSkillDisplay(SkillType skillType, FrontendDojoBuyEffect* effect);
    void EnableUI();
    eng::Object* fsmObject() const;
    void SetFsmObject(eng::Object* object);

    float GetBarProgress(SkillType skill) const;
    float GetLevelProgress(SkillType skill) const;
    float GetLastLevelProgress(SkillType skill) const;
    int GetSkillLevel(SkillType skill) const;
    bool IsTotallyMaxed(SkillType skill) const;
    bool IsLevelMaxed(SkillType skill) const;
    // The next part's price after the last matching discount; -1 when not sold so.
    int GetMoneyPrice(SkillType skill, bool isCoins) const;
    // Whole per-cent of the first matching discount.
    bool IsDiscounted(SkillType skill, int& coinPercent, int& goldPercent) const;
    bool HasDiscounts() const { return !discounts.empty(); }

    bool RequestPurchase(SkillType skill, bool isCoins);

    void RefreshCachedValues();
    // Re-reads the dojo values it shows after the profile was reset.
    void ForceRefreshBecauseHardReset() {
        ++hardResets_;
        RefreshCachedValues();
    }
    int HardResetCount() const { return hardResets_; }
    void ClearDiscounts() { discounts.clear(); }

    void on_create() override;
    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendDojoMediator>& b);

private:
    void GetNextPrices(int& coin, int& gold, int part, const catalogue::DojoSkillData& skillData) const;
    // Sum of the first n parts' bar shares.
    static float BarOf(const catalogue::DojoSkillData& skillData, int level, int part);
    int CurrentLevel(SkillType skill) const;

    int hardResets_ = 0;
};

}  // namespace qs
