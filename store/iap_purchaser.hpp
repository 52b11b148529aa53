#pragma once
// The front end's one entry point to the platform store: the persistent "IAPPurchaser_Wrapper"
// owns the store integration, starts one purchase at a time, pumps the integration every frame
// and tells its listeners, through PurchaseRequestComplete, when the purchase it started ended.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/delegate.hpp"
#include "engine/world/world.hpp"
#include "store/iap_purchaser_platform_integration.hpp"

namespace qs {

class IAPItem;

class IAPPurchaser : public eng::Behaviour {
public:
    static constexpr std::string_view WrapperName = "IAPPurchaser_Wrapper";

    // The product id, whether the purchase went through, and the store's extra information.
    // The texts come from the store: listeners must not parse or log them as given.
    using PurchaseRequestCompleteDel = eng::Event<std::string_view, bool, std::string_view>::Handler;
    eng::Event<std::string_view, bool, std::string_view> PurchaseRequestComplete;

    // The product id of the purchase in progress; none when idle.
    std::optional<std::string> CurrentItemID;
    bool NeedsRefreshProductList = false;

    // The one purchaser, found or made on first use; null without an engine, once the
    // application quits, or once the purchaser has been destroyed.
    static IAPPurchaser* Instance();
    static void EnsureSingletonInstanceExists();
    // The store integration (none without a billing service, or after quitting).
    static IAPPurchaserPlatformIntegration* Integration();
    // Replaces the integration (the purchaser made first), for tests: the purchaser listens to
    // the new one.
    static void SetIntegration(std::unique_ptr<IAPPurchaserPlatformIntegration> integration);
    static std::unique_ptr<IAPPurchaserPlatformIntegration> CreateGoldMasterIntegration();
    static std::unique_ptr<IAPPurchaserPlatformIntegration> CreateDummyIntegration();

    void Init();
    // False, leaving the purchaser idle, without an integration, while a purchase runs, or
    // when the integration refuses.
    bool StartPurchaseRequest(IAPItem& item);
    void SetNeedsRefreshProductList() { NeedsRefreshProductList = true; }
    void RefreshProductList();

    void on_create() override;
    void on_update() override;
    void on_quit() override;
    void on_destroy() override;

    // A test integration that answers every purchase with success on the 250th update after it,
    // crediting nothing.
    class DummyIAPPlatformIntegration : public IAPPurchaserPlatformIntegration {
    public:
        static constexpr int TicksToWait = 250;
        IAPItem* CurrentItem = nullptr;
        int CurrentTick = 0;

        bool StartPurchaseRequest(IAPItem& item) override;
        bool RequestProductListAndUpdateIaps() override { return true; }
        void Update() override;
        void Dispose() override {}
    };

private:
    void OnPurchaseRequestComplete(std::string_view productId, bool success, std::string_view info);
    void Subscribe();
    void Unsubscribe();
    // Unsubscribes and disposes of the store integration, once the purchaser is going.
    void ReleaseStore();
};

}  // namespace qs
