/*
 * Prices a purchasable pack, writes its display texts and applies a bought one to the profile. A
 * price is looked up among the pack's own entries first and in the default tier rows next, with
 * the USA as the last resort. The amount text prefers what was supplied through SetFriendlyAmount
 * and falls back to that lookup. The store integration collects the packs from the bound content,
 * asks for their product ids, and finally passes a paid pack to PurchaseResolver, which needs a
 * persistent profile.
 */
#include "store/iap_item.hpp"

#include <fmt/format.h>

#include <stdexcept>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/swrve_analytics_provider.hpp"
#include "catalogue/int_conversions.hpp"
#include "core/locale_manager.hpp"
#include "core/localization.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"
#include "store/default_pricing_information.hpp"

namespace qs {

void IAPProductIDString::describe(eng::TypeBuilder<IAPProductIDString>& b) {
    b.field("HarrowAppleProductID", &IAPProductIDString::HarrowAppleProductID)
        .field("TessavaneAppleProductID", &IAPProductIDString::TessavaneAppleProductID)
        .field("TessavaneSamsungProductID", &IAPProductIDString::TessavaneSamsungProductID)
        .field("HarrowAndroidGooglePlayProductID", &IAPProductIDString::HarrowAndroidGooglePlayProductID)
        .field("Tessavane_GooglePlay_EBO_ProductID", &IAPProductIDString::Tessavane_GooglePlay_EBO_ProductID)
        .field("Tessavane_GooglePlay_PUX_ProductID", &IAPProductIDString::Tessavane_GooglePlay_PUX_ProductID)
        .field("Tessavane_Amazon_EBO_ProductID", &IAPProductIDString::Tessavane_Amazon_EBO_ProductID)
        .field("Tessavane_Amazon_PUX_ProductID", &IAPProductIDString::Tessavane_Amazon_PUX_ProductID);
}

void IAPItem::describe(eng::TypeBuilder<IAPItem>& b) {
    b.field("Currency", &IAPItem::Currency)
        .field("Units", &IAPItem::Units)
        .field("FriendlyNameLocalisationKey", &IAPItem::FriendlyNameLocalisationKey)
        .field("PriceTier", &IAPItem::PriceTier)
        .field("Prices", &IAPItem::Prices)
        .field("ProductIDStrings", &IAPItem::ProductIDStrings)
        .field("AnalyticsID", &IAPItem::AnalyticsID);
}

std::string IAPItem::FriendlyName() const { return Localization::Localize(FriendlyNameLocalisationKey); }

std::string IAPItem::FriendlyAmount() const {
    if (!friendlyAmount.empty()) return friendlyAmount;
    Decimal price;
    if (TryGetPrice(price)) return LocaleManager::MakeCurrencyString(price);
    return "???";
}

void IAPItem::SetFriendlyAmount(std::string text) {
    friendlyAmount = std::move(text);
    FriendlyAmountChanged.raise(friendlyAmount);
}

std::string IAPItem::FriendlyDescription() const {
    switch (Currency) {
        case IAPCurrencyType::Gold:
            return "[FFFFFF]^[-][FBC321]" + LocaleManager::FormattingCulture().format(Units, "n0");
        case IAPCurrencyType::Cash:
            return "[FFFFFF]{[-][D8D4D5]" + LocaleManager::FormattingCulture().format(Units, "n0");
        case IAPCurrencyType::Ticket: {
            if (Units == 1) return Localization::Localize("OneTicket");
            const std::string format = Localization::Localize("NTickets");
            try {
                return fmt::format(fmt::runtime(format), Units);
            } catch (const fmt::format_error&) {
                // A translation can break the placeholder; the count alone still tells the player.
                eng::Log::warning(fmt::format("IAPItem: the \"NTickets\" text is not a valid format: {}", format));
                return std::to_string(Units);
            }
        }
    }
    // Reached when Currency holds a value outside the three cases, as no default branch catches
    // it.
    throw std::runtime_error("Unhandled currency type");
}

void IAPItem::ApplyABTest() {
    // The first call remembers the authored count and later calls scale from it, so repeats do not
    // compound: 100 units at 1.5 stay 150 instead of growing to 225.
    if (!authoredUnits_) authoredUnits_ = Units;
    int units = *authoredUnits_;
    if (UpdateABTestItem(units)) Units = units;
}

bool IAPItem::UpdateABTestItem(int& units) {
    std::optional<double> modifier = SwrveAnalyticsProvider::AbTestContainer()->CurrencyPurchaseModifier();
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!modifier || !(*modifier > 0)) return false;
    units = catalogue::SaturatedInt(double(SwrveAnalyticsProvider::RoundIt(*modifier * double(units))));
    return true;
}

bool IAPItem::TryGetPrice(Decimal& price) const {
    if (TryGetPriceForCountry(LocaleManager::CountryToUseForCurrency(), price)) return true;
    return TryGetPriceForCountry(RVCountry::USA, price);
}

// Tries, in order, the country's own entry, the Eurozone entry for a euro member, the country's
// default row, and the Eurozone default row for a member. A false result comes with a price of -1,
// so callers must test it before using the price.
bool IAPItem::TryGetPriceForCountry(RVCountry country, Decimal& price) const {
    const bool euroMember = LocaleManager::IsEurozoneCountry(country);
    const RealMoneyValue* own = nullptr;
    for (const RealMoneyValue& v : Prices)
        if (v.Country == country) {
            own = &v;
            break;
        }
    if (!own && euroMember)
        for (const RealMoneyValue& v : Prices)
            if (v.Country == RVCountry::Eurozone) {
                own = &v;
                break;
            }
    // An own entry that fails to convert leads on to the default tiers, not to the Eurozone entry,
    // which is searched only when the country has none.
    if (own) {
        // An own price the decimal cannot hold (NaN, beyond 96 bits) counts as no own price.
        if (std::optional<Decimal> d = Decimal::from_float(own->Amount)) {
            price = *d;
            return true;
        }
    }
    // A tier of zero or less means the pack has no default price.
    if (PriceTier > 0) {
        const DefaultPricingInformation::TierLine* line = DefaultPricingInformation::PriceTierTable(country);
        if (!line && euroMember) line = DefaultPricingInformation::PriceTierTable(RVCountry::Eurozone);
        // Tiers count from 1, so tier 3 in the USA reads index 2, which is 2.99. A tier above 87
        // finds no price.
        if (line && PriceTier <= int(line->size())) {
            price = (*line)[size_t(PriceTier - 1)];
            return true;
        }
    }
    price = Decimal(-1);
    return false;
}

std::vector<IAPItem*> IAPItem::FindIapsInUse() {
    std::vector<IAPItem*> items;
    const eng::Content* content = eng::Resources::bound();
    // Without bound content the list is empty rather than an error.
    if (!content) return items;
    for (const std::string& id : content->asset_ids())
        if (IAPItem* item = content->asset<IAPItem>(id)) items.push_back(item);
    return items;
}

std::vector<std::string> IAPItem::FindExpectedProductIDs(const std::vector<IAPItem*>& items) {
    std::vector<std::string> ids;
    ids.reserve(items.size());
    for (const IAPItem* item : items) ids.push_back(item->ProductID());
    return ids;
}

bool PurchaseResolver::CompletePurchase(IAPItem& item) {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    // Without a profile nothing is credited or reported; CreditOnce checks for one beforehand and
    // does not read this result.
    if (!profile) return false;
    Decimal price;
    // A cost of -1 stands for a price that was not found; the credit goes ahead regardless.
    const float localCost = item.TryGetPrice(price) ? float(price.to_double()) : -1.0f;
    if (item.Currency == IAPCurrencyType::Gold)
        profile->AddGoldBought(item.Units, localCost, item.AnalyticsID);
    else
        profile->AddCoinBought(item.Units, localCost, item.AnalyticsID);
    Decimal ukPrice;
    // The analytics amount is the UK price whatever the player's country, and is left out when the
    // pack has none.
    if (item.TryGetPriceForCountry(RVCountry::UK, ukPrice))
        AnalyticsSubmitter::SubmitGoldBought(float(ukPrice.to_double()));
    return true;
}

}  // namespace qs
