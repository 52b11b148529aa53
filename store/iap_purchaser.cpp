/*
 * Keeps one store purchaser and carries purchases between the game and the platform's billing.
 * Instance finds or makes the wrapper object on first use, and Init then builds the integration,
 * subscribes to it and asks for the product list. A purchase goes down through
 * StartPurchaseRequest; the frame update pumps the integration, whose completion event comes back
 * through OnPurchaseRequestComplete to the purchaser's own listeners. The static functions and the
 * behaviour's callbacks share the instance, the integration and two guard flags through one
 * engine-local state.
 */
#include "store/iap_purchaser.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/locale/utf8.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "store/iap_android_google_platform_integration.hpp"
#include "store/iap_item.hpp"

namespace qs {

namespace {
struct PurchaserState {
    eng::Ref<IAPPurchaser> instance;
    // True while EnsureSingletonInstanceExists looks for or builds the purchaser, so an on_create
    // that runs meanwhile neither re-enters it nor takes the new component for a duplicate.
    bool checkingSingletonExists = false;
    bool gone = false;  // quit, or the purchaser destroyed: never made again
    std::unique_ptr<IAPPurchaserPlatformIntegration> integration;
};
PurchaserState& purchaserState() { return eng::engine_local<PurchaserState>(); }

// Subscribe and Unsubscribe both build their handler here from the same object and method, so the
// one removed matches the one added.
IAPPurchaser::PurchaseRequestCompleteDel PurchaserHandler(IAPPurchaser* purchaser,
                                                          void (IAPPurchaser::*method)(std::string_view, bool,
                                                                                       std::string_view)) {
    return IAPPurchaser::PurchaseRequestCompleteDel::bind(purchaser, method);
}
}  // namespace

IAPPurchaser* IAPPurchaser::Instance() {
    if (!eng::Engine::current_or_null()) return nullptr;
    EnsureSingletonInstanceExists();
    return purchaserState().instance.get();
}

void IAPPurchaser::EnsureSingletonInstanceExists() {
    PurchaserState& s = purchaserState();
    if (s.instance.get() || s.checkingSingletonExists || s.gone) return;
    eng::Engine& engine = eng::Engine::current();
    if (engine.quitting()) return;
    s.checkingSingletonExists = true;
    eng::World& world = engine.world();
    eng::Object* wrapper = world.find(WrapperName, true);
    if (!wrapper) wrapper = world.create_object(std::string(WrapperName));
    IAPPurchaser* purchaser = wrapper->get<IAPPurchaser>();
    if (!purchaser) purchaser = wrapper->add<IAPPurchaser>();
    s.instance = eng::Ref<IAPPurchaser>(purchaser);
    if (purchaser) purchaser->Init();
    world.mark_persistent(wrapper);
    s.checkingSingletonExists = false;
}

IAPPurchaserPlatformIntegration* IAPPurchaser::Integration() {
    return eng::Engine::current_or_null() ? purchaserState().integration.get() : nullptr;
}

void IAPPurchaser::SetIntegration(std::unique_ptr<IAPPurchaserPlatformIntegration> integration) {
    // Done first, because Init returns without subscribing when it finds an integration already
    // set.
    EnsureSingletonInstanceExists();
    PurchaserState& s = purchaserState();
    IAPPurchaser* purchaser = s.instance.get();
    // Unsubscribe reads the integration from the shared state, so it must run before the pointer
    // is replaced, and Subscribe after. A null replacement leaves the purchaser without a store.
    if (purchaser) purchaser->Unsubscribe();
    if (s.integration) s.integration->Dispose();
    s.integration = std::move(integration);
    if (purchaser) purchaser->Subscribe();
}

std::unique_ptr<IAPPurchaserPlatformIntegration> IAPPurchaser::CreateGoldMasterIntegration() {
    eng::Billing* billing = eng::platform().billing;
    if (!billing) return nullptr;
    return std::make_unique<IAPAndroidGooglePlatformIntegration>(*billing);
}

std::unique_ptr<IAPPurchaserPlatformIntegration> IAPPurchaser::CreateDummyIntegration() {
    return std::make_unique<DummyIAPPlatformIntegration>();
}

void IAPPurchaser::Init() {
    PurchaserState& s = purchaserState();
    if (s.integration) return;
    s.integration = CreateGoldMasterIntegration();
    if (!s.integration) return;
    // Subscribed before the first request, so a completion raised during that call already has its
    // listener.
    Subscribe();
    s.integration->RequestProductListAndUpdateIaps();
}

void IAPPurchaser::Subscribe() {
    if (IAPPurchaserPlatformIntegration* integration = purchaserState().integration.get())
        integration->PurchaseRequestComplete.add(PurchaserHandler(this, &IAPPurchaser::OnPurchaseRequestComplete));
}

void IAPPurchaser::Unsubscribe() {
    if (IAPPurchaserPlatformIntegration* integration = purchaserState().integration.get())
        integration->PurchaseRequestComplete.remove(PurchaserHandler(this, &IAPPurchaser::OnPurchaseRequestComplete));
}

bool IAPPurchaser::StartPurchaseRequest(IAPItem& item) {
    IAPPurchaserPlatformIntegration* integration = purchaserState().integration.get();
    if (!integration || CurrentItemID) return false;
    // Set before the integration is called, since OnPurchaseRequestComplete drops a completion
    // that arrives while this is empty.
    CurrentItemID = item.ProductID();
    if (integration->StartPurchaseRequest(item)) return true;
    CurrentItemID.reset();
    return false;
}

void IAPPurchaser::RefreshProductList() {
    if (IAPPurchaserPlatformIntegration* integration = purchaserState().integration.get())
        integration->RequestProductListAndUpdateIaps();
}

// Listeners get the id stored when the purchase began; the store's own productId is only logged.
void IAPPurchaser::OnPurchaseRequestComplete(std::string_view productId, bool success, std::string_view info) {
    if (!CurrentItemID) return;  // not a purchase this purchaser started (an earlier one consumed)
    eng::Log::info(fmt::format("RV: IAP complete for \"{}\", success: {}, info: \"{}\"", eng::utf8::sanitize(productId),
                               success, eng::utf8::sanitize(info)));
    // Cleared first, so a listener may start the next purchase at once.
    const std::string id = std::move(*CurrentItemID);
    // Moving the string out leaves the optional engaged, so without the reset StartPurchaseRequest
    // would keep refusing.
    CurrentItemID.reset();
    PurchaseRequestComplete.raise(id, success, info);
}

void IAPPurchaser::on_create() {
    PurchaserState& s = purchaserState();
    if (s.checkingSingletonExists) return;  // being made by EnsureSingletonInstanceExists
    IAPPurchaser* one = Instance();
    // A component that is not the recorded purchaser takes its whole object with it.
    if (one && one != this) world().destroy(&object());
}

void IAPPurchaser::on_update() {
    // Only the recorded purchaser pumps; a second one alive in the same frame would update the
    // integration twice.
    if (purchaserState().instance.get() != this) return;
    if (IAPPurchaserPlatformIntegration* integration = purchaserState().integration.get()) integration->Update();
    if (NeedsRefreshProductList) {
        RefreshProductList();
        NeedsRefreshProductList = false;
    }
}

void IAPPurchaser::on_quit() {
    if (purchaserState().instance.get() != this) return;
    ReleaseStore();
    world().destroy(&object());
}

// The store goes with its purchaser, while the billing service is sure to be there still.
void IAPPurchaser::on_destroy() {
    if (purchaserState().instance.get() == this) ReleaseStore();
}

void IAPPurchaser::ReleaseStore() {
    PurchaserState& s = purchaserState();
    // Set ahead of the early return, so a purchaser that had no store is not made again either.
    s.gone = true;
    if (!s.integration) return;
    Unsubscribe();
    s.integration->Dispose();
    s.integration.reset();
}

// ---- the test integration

bool IAPPurchaser::DummyIAPPlatformIntegration::StartPurchaseRequest(IAPItem& item) {
    // Held by pointer until the completion is raised, so the item must live that long.
    CurrentItem = &item;
    CurrentTick = 0;
    return true;
}

void IAPPurchaser::DummyIAPPlatformIntegration::Update() {
    if (!CurrentItem) return;
    if (++CurrentTick < TicksToWait) return;
    const std::string id = CurrentItem->ProductID();
    // Cleared before the event, because a listener may start another purchase and a later reset
    // would wipe it.
    CurrentItem = nullptr;
    PurchaseRequestComplete.raise(id, true, "Dummy purchase");
}

}  // namespace qs
