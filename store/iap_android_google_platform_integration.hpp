#pragma once
// The Google Play integration: drives the billing service one command at a time (billing check,
// product and purchase query, purchase, consume) and credits every store purchase exactly once.
//
// A purchase is credited as soon as the store reports it made, before it is consumed; an owned
// purchase the query finds is credited first when the ledger has no record of it (it was
// charged but never credited, say the game stopped in between), then consumed. One naming no
// loaded pack is left owned, so it can be credited once its pack ships.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/fakes.hpp"
#include "store/iap_credited_purchases.hpp"
#include "store/iap_purchaser_platform_integration.hpp"

namespace qs {

class IAPItem;

// The store's price text as labels may show it: no colour tags, valid UTF-8, at most 32
// characters.
std::string SanitiseStorePriceText(std::string_view text);

class IAPAndroidGooglePlatformIntegration : public IAPPurchaserPlatformIntegration {
public:
    enum class IABRequest { IAB_Purchase = 0, IAB_Consume = 1 };

    struct IABCommand {
        IABRequest request = IABRequest::IAB_Purchase;
        std::string identifier;
        std::string productID;
        IAPItem* originalIapItem = nullptr;  // none for a consume of an earlier purchase
        eng::BillingPurchase purchase;       // what a consume gives back, or what a purchase made
        bool consumeSent = false;            // a purchase's own consume has gone out
        bool credited = false;               // the purchase is on the ledger
    };

    // Hooks into the billing service and initialises it; the packs are those of the bound
    // content, and the ledger is read from the engine's preferences.
    explicit IAPAndroidGooglePlatformIntegration(eng::Billing& billing);
    ~IAPAndroidGooglePlatformIntegration() override;

    std::optional<bool> IsBillingSupported;
    bool InventoryRequestSuccess = false;
    std::vector<std::string> ExpectedProductIDs;
    std::deque<IABCommand> commands;
    std::optional<IABCommand> requestInProgress;

    bool StartPurchaseRequest(IAPItem& item) override;
    bool RequestProductListAndUpdateIaps() override { return true; }
    void Update() override;
    void Dispose() override;

    // Whether a command is queued or unanswered, or a query is unanswered.
    bool Busy() const { return requestInProgress.has_value() || !commands.empty() || queryInFlight_; }
    const IAPCreditedPurchases& CreditedPurchases() const { return ledger_; }

private:
    void OnInitialised(bool ok, const std::string& error);
    void OnQueried(bool ok, const std::vector<eng::BillingProduct>& products,
                   const std::vector<eng::BillingPurchase>& owned, const std::string& error);
    void OnPurchased(const std::string& product, eng::BillingOutcome outcome, const eng::BillingPurchase& purchase,
                     const std::string& error);
    void OnConsumed(const eng::BillingPurchase& purchase, bool ok, const std::string& error);

    void SendQuery();
    void ProcessCommand(IABCommand& command);
    void CompletePurchase(bool success, std::string_view extra);
    IAPItem* FindPack(std::string_view product) const;
    // Credits the pack for the purchase unless the ledger already has it; false (nothing
    // credited, nothing recorded) without a profile.
    bool CreditOnce(const eng::BillingPurchase& purchase, IAPItem& pack);
    bool IsQueued(const eng::BillingPurchase& purchase) const;

    eng::Billing* billing_;
    std::vector<IAPItem*> iaps_;
    IAPCreditedPurchases ledger_;
    bool queryInFlight_ = false;
    bool disposed_ = false;
};

}  // namespace qs
