/*
 * Each class turns a game moment into a truth value. An On... override receives the moment, runs
 * the class's test and passes the result to the matching BaseDo...Update of IGMCondition.
 * IGMManager first notifies every condition and then reads IsTrue to choose an event, so the
 * overrides decide at which moments a rule gets a fresh answer. The two bases below tie a
 * parameterless Test to one moment, leaving their subclasses to supply a save name and the test
 * itself. Moments a class does not override keep the behaviour of IGMCondition.
 */
#pragma once
// The conditions the message rules can name: each answers one question about the profile, the
// catalogue, the shops or the floor just played. Data a test needs that is not there (no profile,
// catalogue, mediator or report card) makes it false.
#include <string>
#include <string_view>

#include "catalogue/records.hpp"
#include "messaging/legacy/igm_condition.hpp"

namespace qs {

// Classes whose floor completion runs the floor update with their test.
class IGMFloorTestCondition : public IGMCondition {
public:
    // A false result is passed on as well as a true one, so the base update runs at each completed
    // floor whatever the answer. Test is const and leaves the bookkeeping to that update.
    void OnFloorComplete() override { BaseDoFloorUpdate(Test()); }
    virtual bool Test() const = 0;
};

// Classes whose main-menu entry sets their truth from their test.
class IGMMainMenuTestCondition : public IGMCondition {
public:
    void OnMainMenuEntry() override { BaseDoMainMenuEntryUpdate(Test()); }
    virtual bool Test() const = 0;
};

// The # operator turns the argument into a string literal, so the returned view stays valid for
// the whole program. The text is the argument as written: changing it when a class is renamed also
// changes the name that GetSaveName reports, and anything stored under the old one no longer
// matches.
#define QS_IGM_SAVE_NAME(Name) \
    std::string_view GetSaveName() const override { return #Name; }

// Reports true at every moment it overrides, which makes a rule depend on its trigger point,
// priority and counters alone. OnEndlessComplete is not among the overrides, so an endless run's
// end keeps the base behaviour.
class IGMAlwaysPass : public IGMCondition {
public:
    QS_IGM_SAVE_NAME(IGMAlwaysPass)
    void OnFloorComplete() override { BaseDoFloorUpdate(true); }
    void OnTowerEntry(int, int) override { BaseDoTowerEntryUpdate(true); }
    void OnDistrictEntry(int) override { BaseDoDistrictEntryUpdate(true); }
    void OnCityEntry() override { BaseDoCityEntryUpdate(true); }
    void OnMainMenuEntry() override { BaseDoMainMenuEntryUpdate(true); }
    void OnGearsMenuEntry() override { BaseDoGearsMenuEntryUpdate(true); }
    void OnWeaponsMenuEntry() override { BaseDoWeaponsMenuEntryUpdate(true); }
    void OnDojoMenuEntry() override { BaseDoDojoMenuEntryUpdate(true); }
    void OnSuppliesMenuEntry() override { BaseDoSuppliesMenuEntryUpdate(true); }
    void OnSkillPowerPurchase() override { BaseDoSkillPowerPurchaseUpdate(true); }
};

// Its floor completion sets the truth only, so its counters never move at floors: fired with a
// downtime, it does not pass again in the run.
class IGMCanBuyAttachmentForCurrentWeapon : public IGMCondition {
public:
    QS_IGM_SAVE_NAME(IGMCanBuyAttachmentForCurrentWeapon)
    void OnFloorComplete() override { conditionIsTrue = Test(); }
    // Unlike the floor override, this goes through the full base update, so the same Test feeds
    // the bookkeeping here.
    void OnWeaponsMenuEntry() override { BaseDoWeaponsMenuEntryUpdate(Test()); }
    bool Test() const;
};

// Tested at floor completion through the full base update, as are the other purchase conditions
// that derive from IGMFloorTestCondition.
class IGMCanBuyDojoAttack : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMCanBuyDojoAttack)
    bool Test() const override;
};

class IGMCanBuyDojoDefense : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMCanBuyDojoDefense)
    bool Test() const override;
};

class IGMCanBuyGear : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMCanBuyGear)
    bool Test() const override;
};

class IGMCanBuyPerk : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMCanBuyPerk)
    bool Test() const override;
};

class IGMCanBuyPistol : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMCanBuyPistol)
    bool Test() const override;
};

class IGMCanBuyShotgun : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMCanBuyShotgun)
    bool Test() const override;
};

class IGMCanBuyTattoo : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMCanBuyTattoo)
    bool Test() const override;
};

class IGMCompleteDistrict1 : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMCompleteDistrict1)
    bool Test() const override;
};

class IGMFailOutOfHealth : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMFailOutOfHealth)
    bool Test() const override;
};

class IGMFailOutOfTime : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMFailOutOfTime)
    bool Test() const override;
};

// The target floor and expected outcome are data rather than part of the class, so several rules
// can use this condition with different values.
class IGMFloorComplete : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMFloorComplete)
    int myDistrictID = 0;
    int myTowerID = 0;
    int myFloorID = 0;
    bool myResult = false;  // true expects a success
    bool Test() const override;
    // Every instance returns the same save name, so this is what can tell two instances with
    // different targets apart.
    std::string GetExtraID() const override;
};

// The discount conditions are tested on main-menu entry; a rule that names one with a floor
// trigger gets no fresh test from this class at that moment.
class IGMHasDiscountDojo : public IGMMainMenuTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMHasDiscountDojo)
    bool Test() const override;
};

class IGMHasDiscountGear : public IGMMainMenuTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMHasDiscountGear)
    bool Test() const override;
};

class IGMHasDiscountSupplies : public IGMMainMenuTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMHasDiscountSupplies)
    bool Test() const override;
};

class IGMHasDiscountWeapons : public IGMMainMenuTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMHasDiscountWeapons)
    bool Test() const override;
};

class IGMNoGearOwned : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMNoGearOwned)
    bool Test() const override;
};

class IGMNoRecentUpgradePurchase : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMNoRecentUpgradePurchase)
    bool Test() const override;
};

class IGMNoRecentWeaponPurchase : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMNoRecentWeaponPurchase)
    bool Test() const override;
};

class IGMOutOfAmmo : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMOutOfAmmo)
    bool Test() const override;
};

// Tower entries count like floor completions here.
class IGMOutOfStamina : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMOutOfStamina)
    void OnTowerEntry(int, int) override { BaseDoFloorUpdate(Test()); }
    // The entries from here on use the update of their own moment with the same Test, so the
    // condition can serve rules with different trigger points.
    void OnDistrictEntry(int) override { BaseDoDistrictEntryUpdate(Test()); }
    void OnCityEntry() override { BaseDoCityEntryUpdate(Test()); }
    void OnMainMenuEntry() override { BaseDoMainMenuEntryUpdate(Test()); }
    void OnSuppliesMenuEntry() override { BaseDoSuppliesMenuEntryUpdate(Test()); }
    bool Test() const override;
};

class IGMTowerEntry : public IGMCondition {
public:
    QS_IGM_SAVE_NAME(IGMTowerEntry)
    int myDistrictID = 0;
    int myTowerID = 0;
    void OnTowerEntry(int districtID, int towerID) override {
        // Both IDs must match. With district 2 and tower 3 wanted, entering (2, 3) reports true
        // and (2, 4) reports false, and the update runs in both cases.
        BaseDoTowerEntryUpdate(districtID == myDistrictID && towerID == myTowerID);
    }
    std::string GetExtraID() const override;
};

class IGMTowerLockSkill : public IGMCondition {
public:
    QS_IGM_SAVE_NAME(IGMTowerLockSkill)
    using SkillType = catalogue::DojoSkillData::SkillType;
    int myDistrictID = 0;
    int myTowerID = 0;
    int myRequiredLevel = 0;
    SkillType mySkill = SkillType::Attack;
    // The IDs of the entered tower go straight to Test and are not stored. A test with arguments
    // does not fit the parameterless Test of the two bases, so this class derives from
    // IGMCondition directly.
    void OnTowerEntry(int districtID, int towerID) override { BaseDoTowerEntryUpdate(Test(districtID, towerID)); }
    bool Test(int districtID, int towerID) const;
    std::string GetExtraID() const override;
};

class IGMTowerLockWeapon : public IGMCondition {
public:
    QS_IGM_SAVE_NAME(IGMTowerLockWeapon)
    int myDistrictID = 0;
    int myTowerID = 0;
    std::string myWeapon;  // upper case, as the name spells it
    void OnTowerEntry(int districtID, int towerID) override { BaseDoTowerEntryUpdate(Test(districtID, towerID)); }
    bool Test(int districtID, int towerID) const;
    // Tells apart rules that share this class's save name but differ in tower or weapon.
    std::string GetExtraID() const override;
};

class IGMUpgradePurchased : public IGMMainMenuTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMUpgradePurchased)
    bool Test() const override;
};

class IGMWeaponNotUsed : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMWeaponNotUsed)
    bool Test() const override;
};

class IGMWeaponPurchased : public IGMMainMenuTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMWeaponPurchased)
    bool Test() const override;
};

class IGMWeaponUsed : public IGMFloorTestCondition {
public:
    QS_IGM_SAVE_NAME(IGMWeaponUsed)
    bool Test() const override;
};

#undef QS_IGM_SAVE_NAME

}  // namespace qs
