#pragma once
// The message half of an authored rule: who speaks, which text shows, whether the panel offers a
// choice and what each answer does. Actions on a shop reach it by its menu name when the answer
// comes; without the shop in the scene they hand themselves to the manager, which completes them
// in the main menu.
#include <memory>
#include <string>
#include <string_view>

namespace qs {

class IFrontendShopMediator;

// What a custom UI action asks of the object it would press: whether the press may happen now,
// and what to do instead when it may not.
class IIGMCustomUIActionConditioner {
public:
    virtual ~IIGMCustomUIActionConditioner() = default;
    virtual bool IsActionValid() = 0;
    virtual void OnFailureFallback() = 0;
};

class IGMAction {
public:
    virtual ~IGMAction() = default;

    std::string CharacterID;
    std::string CopyText;
    bool PlayerHasChoice = false;  // the yes/no panel rather than the OK one
    std::string SwrveID;

    virtual void CompleteActionOKResponse() = 0;
    virtual void CompleteActionYesResponse() = 0;
    virtual void CompleteActionNoResponse() = 0;
    virtual bool IsValidToTrigger() { return true; }
    // The class's own name for the saved state, a literal per class.
    virtual std::string_view GetSaveName() const = 0;

    void DeferTilMainMenuYesResponse();
    void DeferTilMainMenuNoResponse();
    void DeferTilMainMenuOkResponse();

    // None for an action name it does not know (compared upper-cased). A set `yesNoButtons`
    // gives the OK panel: the authored records mean it that way round.
    static std::unique_ptr<IGMAction> Factory(std::string_view swrveID, std::string_view actionName,
                                              std::string_view characterID, std::string_view copyText,
                                              std::string_view itemReference, std::string_view guiMenu,
                                              float goldDiscount, float coinDiscount, bool yesNoButtons);
    // The shop of that menu name, compared upper-cased, or null (also when the menu has none).
    static IFrontendShopMediator* GetShopInterface(std::string_view menuName);
};

class IGMGift : public IGMAction {
public:
    std::string mItemReference;
    std::string mGuiMenu;
    void CompleteActionOKResponse() override;
    void CompleteActionYesResponse() override { CompleteActionOKResponse(); }
    void CompleteActionNoResponse() override {}
    std::string_view GetSaveName() const override { return "IGMGift"; }
};

class IGMDiscount : public IGMAction {
public:
    std::string mItemReference;
    std::string mGuiMenu;
    float mGoldDiscount = 0;
    float mCoinDiscount = 0;
    void CompleteActionOKResponse() override { CompleteActionYesResponse(); }
    void CompleteActionYesResponse() override;
    void CompleteActionNoResponse() override {}
    bool IsValidToTrigger() override;
    std::string_view GetSaveName() const override { return "IGMDiscount"; }
};

class IGMPrompt : public IGMAction {
public:
    std::string mItemReference;
    std::string mGuiMenu;
    void CompleteActionOKResponse() override { CompleteActionYesResponse(); }
    void CompleteActionYesResponse() override;
    void CompleteActionNoResponse() override {}
    std::string_view GetSaveName() const override { return "IGMPrompt"; }
};

class IGMInform : public IGMAction {
public:
    void CompleteActionOKResponse() override {}
    void CompleteActionYesResponse() override {}
    void CompleteActionNoResponse() override {}
    std::string_view GetSaveName() const override { return "IGMInform"; }
};

class IGMStartGame : public IGMAction {
public:
    void CompleteActionOKResponse() override;
    void CompleteActionYesResponse() override { CompleteActionOKResponse(); }
    void CompleteActionNoResponse() override {}
    std::string_view GetSaveName() const override { return "IGMStartGame"; }
};

class IGMChainAction : public IGMAction {
public:
    std::string mChainTarget;
    void CompleteActionOKResponse() override;
    void CompleteActionYesResponse() override { CompleteActionOKResponse(); }
    void CompleteActionNoResponse() override {}
    std::string_view GetSaveName() const override { return "IGMChainAction"; }
};

class IGMCustomUIAction : public IGMAction {
public:
    std::string mButtonUIName;
    void CompleteActionOKResponse() override { DoAction(); }
    void CompleteActionYesResponse() override { DoAction(); }
    void CompleteActionNoResponse() override {}
    std::string_view GetSaveName() const override { return "IGMCustomUIAction"; }
    // Presses the named object ("OnClick") unless its conditioner says no, then runs its fallback.
    void DoAction();
};

}  // namespace qs
