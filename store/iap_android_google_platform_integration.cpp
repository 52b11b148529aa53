/*
 * Turns billing callbacks into credited packs through a queue of commands. Construction sets the
 * listener and initialises billing; a positive answer sends the query, whose answer fills in price
 * texts and queues consumes for owned purchases. StartPurchaseRequest adds a purchase to the same
 * queue, and Update moves the front command into requestInProgress once no request or query is
 * waiting. Purchase and consume answers are matched against requestInProgress, and
 * CompletePurchase clears it and raises the outcome. Update must therefore keep being called, or
 * queued commands stay unsent.
 */
#include "store/iap_android_google_platform_integration.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/locale/utf8.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"
#include "store/iap_item.hpp"

namespace qs {

namespace {
constexpr size_t kMaxPriceTextCharacters = 32;

eng::Prefs* StorePrefs() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->prefs_or_null() : nullptr;
}

bool SamePurchase(const eng::BillingPurchase& a, const eng::BillingPurchase& b) {
    return a.product == b.product && a.token == b.token;
}
}  // namespace

std::string SanitiseStorePriceText(std::string_view text) {
    // The text is sanitised again after the tags are stripped, so the loop below can rely on whole
    // UTF-8 sequences.
    std::string clean = eng::utf8::sanitize(eng::ui::Label::strip_markup(eng::utf8::sanitize(text)));
    size_t characters = 0;
    for (size_t i = 0; i < clean.size(); ++i) {
        if ((static_cast<unsigned char>(clean[i]) & 0xC0) == 0x80) continue;  // a continuation byte
        // The cut lands on the first byte of the 33rd character, so no character is split. A euro
        // sign, three bytes long, counts once because its last two bytes are skipped above.
        if (++characters > kMaxPriceTextCharacters) {
            clean.resize(i);
            break;
        }
    }
    return clean;
}

IAPAndroidGooglePlatformIntegration::IAPAndroidGooglePlatformIntegration(eng::Billing& billing)
    : billing_(&billing), iaps_(IAPItem::FindIapsInUse()), ledger_(StorePrefs()) {
    ExpectedProductIDs = IAPItem::FindExpectedProductIDs(iaps_);
    eng::BillingListener listener;
    // The callbacks capture this, so the object must not move and the listener must be cleared
    // before it goes.
    listener.initialised = [this](bool ok, const std::string& error) { OnInitialised(ok, error); };
    listener.queried = [this](bool ok, const std::vector<eng::BillingProduct>& products,
                              const std::vector<eng::BillingPurchase>& owned,
                              const std::string& error) { OnQueried(ok, products, owned, error); };
    listener.purchased = [this](const std::string& product, eng::BillingOutcome outcome,
                                const eng::BillingPurchase& purchase,
                                const std::string& error) { OnPurchased(product, outcome, purchase, error); };
    listener.consumed = [this](const eng::BillingPurchase& purchase, bool ok, const std::string& error) {
        OnConsumed(purchase, ok, error);
    };
    billing_->set_listener(std::move(listener));
    billing_->initialise("");  // this build carries no licence key
}

IAPAndroidGooglePlatformIntegration::~IAPAndroidGooglePlatformIntegration() { Dispose(); }

void IAPAndroidGooglePlatformIntegration::Dispose() {
    // An owner may dispose early and the destructor calls this again; the flag makes the second
    // call do nothing, so billing is unbound once.
    if (disposed_) return;
    disposed_ = true;
    billing_->set_listener({});
    billing_->unbind();
}

// ---- store answers

void IAPAndroidGooglePlatformIntegration::OnInitialised(bool ok, const std::string& error) {
    // This tests whether an answer is stored, not its value, so an earlier false also blocks a
    // later true.
    if (IsBillingSupported) return;  // the service answers once; a repeat changes nothing
    IsBillingSupported = ok;
    if (ok) {
        SendQuery();
    } else {
        InventoryRequestSuccess = false;
        eng::Log::warning(fmt::format("IAP: billing is not supported: {}", eng::utf8::sanitize(error)));
    }
}

void IAPAndroidGooglePlatformIntegration::SendQuery() {
    // Raised before the call, because OnQueried drops answers that arrive while the flag is down.
    queryInFlight_ = true;
    billing_->query(ExpectedProductIDs);
}

void IAPAndroidGooglePlatformIntegration::OnQueried(bool ok, const std::vector<eng::BillingProduct>& products,
                                                    const std::vector<eng::BillingPurchase>& owned,
                                                    const std::string& error) {
    if (!queryInFlight_) return;  // no query of ours is waiting: a repeated answer
    queryInFlight_ = false;
    // InventoryRequestSuccess keeps its value here: a failed first query leaves purchases blocked,
    // while a failed later one leaves them open.
    if (!ok) {
        eng::Log::warning(fmt::format("IAP: the product query failed: {}", eng::utf8::sanitize(error)));
        return;
    }
    InventoryRequestSuccess = true;
    for (const eng::BillingProduct& record : products)
        if (IAPItem* pack = FindPack(record.id)) pack->SetFriendlyAmount(SanitiseStorePriceText(record.price_text));
    for (const eng::BillingPurchase& purchase : owned) {
        IAPItem* pack = FindPack(purchase.product);
        if (!pack) {
            eng::Log::warning(fmt::format("IAP: an owned purchase names no loaded pack (\"{}\"); left owned",
                                          eng::utf8::sanitize(purchase.product)));
            continue;
        }
        // A purchase whose consume is already queued or sent is passed over, or it would be
        // consumed twice.
        if (IsQueued(purchase)) continue;
        // Consuming what was never credited would lose a paid purchase: credit it first.
        if (!CreditOnce(purchase, *pack)) continue;
        IABCommand consume;
        consume.request = IABRequest::IAB_Consume;
        consume.identifier = purchase.product;
        consume.productID = purchase.product;
        consume.purchase = purchase;
        consume.credited = true;
        // The consume is just queued here; Update sends it on a later call, one command at a time.
        commands.push_back(std::move(consume));
    }
}

void IAPAndroidGooglePlatformIntegration::OnPurchased(const std::string& product, eng::BillingOutcome outcome,
                                                      const eng::BillingPurchase& purchase, const std::string& error) {
    (void)error;
    if (!requestInProgress || requestInProgress->request != IABRequest::IAB_Purchase ||
        requestInProgress->productID != product || requestInProgress->consumeSent)
        return;  // answers no purchase of ours that still waits (a repeat, or a stray)
    switch (outcome) {
        case eng::BillingOutcome::Success: {
            eng::BillingPurchase made = purchase;
            // When the answer leaves the product empty, the requested one fills in, since the pack
            // lookup, the ledger entry and the consume all use it.
            if (made.product.empty()) made.product = product;
            IAPItem* pack = FindPack(made.product);
            if (!pack) {
                eng::Log::warning(fmt::format("IAP: a purchase names no loaded pack (\"{}\"); left owned",
                                              eng::utf8::sanitize(made.product)));
                CompletePurchase(false, "purchase failed");
                return;
            }
            if (!CreditOnce(made, *pack)) {
                CompletePurchase(false, "purchase failed");  // stays owned: the next query credits it
                return;
            }
            // OnConsumed recognises its answer by this stored purchase and the consumeSent flag,
            // so both are set before the consume goes out.
            requestInProgress->purchase = made;
            requestInProgress->credited = true;
            requestInProgress->consumeSent = true;
            billing_->consume(made);
            return;
        }
        case eng::BillingOutcome::AlreadyOwned:
            // An earlier purchase still waits for its consume: the query finds and settles it.
            CompletePurchase(false, "purchase failed");
            if (!queryInFlight_) SendQuery();
            return;
        case eng::BillingOutcome::Cancelled:
        case eng::BillingOutcome::Failed: CompletePurchase(false, "purchase failed"); return;
    }
}

void IAPAndroidGooglePlatformIntegration::OnConsumed(const eng::BillingPurchase& purchase, bool ok,
                                                     const std::string& error) {
    (void)error;
    if (!requestInProgress) return;
    IABCommand& command = *requestInProgress;
    // Until its consume has gone out, a purchase command holds an empty purchase record, which
    // must not be matched against an answer.
    const bool ours = command.request == IABRequest::IAB_Consume
                          ? SamePurchase(command.purchase, purchase)
                          : command.consumeSent && SamePurchase(command.purchase, purchase);
    if (!ours) return;
    if (ok) {
        CompletePurchase(true, "purchase consume succeeded");
    } else if (command.request == IABRequest::IAB_Purchase) {
        // Already credited: the player has what they paid for, and the purchase stays owned
        // until the next query consumes it without credit.
        CompletePurchase(true, "purchase consume failed");
    } else {
        CompletePurchase(false, "purchase consume failed");
    }
}

// ---- requests

bool IAPAndroidGooglePlatformIntegration::StartPurchaseRequest(IAPItem& item) {
    // An unanswered billing check compares unequal to true, so it refuses just as a negative one
    // does. A true result means queued, with the outcome arriving through PurchaseRequestComplete.
    if (Busy() || IsBillingSupported != true || !InventoryRequestSuccess) return false;
    IABCommand purchase;
    purchase.request = IABRequest::IAB_Purchase;
    purchase.identifier = item.ProductID();
    purchase.productID = item.ProductID();
    purchase.originalIapItem = &item;
    commands.push_back(std::move(purchase));
    return true;
}

void IAPAndroidGooglePlatformIntegration::Update() {
    if (IsBillingSupported != true || !InventoryRequestSuccess || requestInProgress || queryInFlight_ ||
        commands.empty())
        return;
    // Moved into place before sending, because the purchase and consume handlers ignore answers
    // while requestInProgress is empty.
    requestInProgress = std::move(commands.front());
    commands.pop_front();
    ProcessCommand(*requestInProgress);
}

void IAPAndroidGooglePlatformIntegration::ProcessCommand(IABCommand& command) {
    if (command.request == IABRequest::IAB_Purchase)
        billing_->purchase(command.productID);
    else
        billing_->consume(command.purchase);
}

void IAPAndroidGooglePlatformIntegration::CompletePurchase(bool success, std::string_view extra) {
    if (!requestInProgress) return;
    // The product is copied before the reset destroys it, and the reset comes before the event so
    // that a handler sees the request as finished.
    const std::string product = requestInProgress->productID;
    requestInProgress.reset();
    PurchaseRequestComplete.raise(product, success, extra);
}

// ---- packs and credit

IAPItem* IAPAndroidGooglePlatformIntegration::FindPack(std::string_view product) const {
    for (IAPItem* pack : iaps_)
        if (pack->ProductID() == product) return pack;
    return nullptr;
}

bool IAPAndroidGooglePlatformIntegration::CreditOnce(const eng::BillingPurchase& purchase, IAPItem& pack) {
    // True here means the purchase may be consumed, not that a credit was just made.
    if (ledger_.Contains(purchase.product, purchase.token)) return true;
    // Checked before the ledger is touched: an entry recorded without a credit would make a later
    // query consume the purchase with nothing given for it.
    if (!CustomisationPlayer::GetPersistentInstance()) {
        eng::Log::warning("IAP: no profile to credit a purchase to; it stays owned");
        return false;
    }
    ledger_.Record(purchase.product, purchase.token);
    PurchaseResolver().CompletePurchase(pack);
    return true;
}

bool IAPAndroidGooglePlatformIntegration::IsQueued(const eng::BillingPurchase& purchase) const {
    // This also covers a purchase command whose consume is out, since its record is filled in on
    // success.
    if (requestInProgress && SamePurchase(requestInProgress->purchase, purchase)) return true;
    for (const IABCommand& c : commands)
        if (c.request == IABRequest::IAB_Consume && SamePurchase(c.purchase, purchase)) return true;
    return false;
}

}  // namespace qs
