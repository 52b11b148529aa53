#pragma once
// Currency packs sold for real money, their prices and their crediting.
//
// A pack's price is the store's text once the store has answered; before that, the pack's own
// price for the device's country (or the euro price for a euro member), else its default tier
// of that country's line, else the USA price, formatted in the device's currency.
#include <optional>
#include <string>
#include <vector>

#include "core/real_money_value.hpp"
#include "core/rv_country.hpp"
#include "core/rv_decimal.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// What a pack gives. Not the catalogue's CurrencyType: tickets exist only here.
enum class IAPCurrencyType : int32_t { Cash = 0, Gold = 1, Ticket = 2 };

// The store product ids of one pack; only the Google Play id is used, by every store.
struct IAPProductIDString {
    std::string HarrowAppleProductID;
    std::string TessavaneAppleProductID;
    std::string TessavaneSamsungProductID;
    std::string HarrowAndroidGooglePlayProductID;
    std::string Tessavane_GooglePlay_EBO_ProductID;
    std::string Tessavane_GooglePlay_PUX_ProductID;
    std::string Tessavane_Amazon_EBO_ProductID;
    std::string Tessavane_Amazon_PUX_ProductID;

    const std::string& GetString() const { return Tessavane_GooglePlay_EBO_ProductID; }

    static void describe(eng::TypeBuilder<IAPProductIDString>& b);
};

class IAPItem : public eng::Asset {
public:
    IAPCurrencyType Currency = IAPCurrencyType::Cash;
    int Units = 0;
    std::string FriendlyNameLocalisationKey;
    int PriceTier = 0;  // 1-based into the default tier lines; 0 or less is none
    std::vector<RealMoneyValue> Prices;
    IAPProductIDString ProductIDStrings;
    std::string AnalyticsID;

    // The store's price text, empty until the store answers.
    std::string friendlyAmount;
    eng::Event<std::string_view> FriendlyAmountChanged;

    const std::string& ProductID() const { return ProductIDStrings.GetString(); }
    std::string FriendlyName() const;
    // The store's text, else the known price in the device currency, else "???".
    std::string FriendlyAmount() const;
    // Stores the text and raises FriendlyAmountChanged, also when the text is unchanged.
    void SetFriendlyAmount(std::string text);
    // The units after the currency's markup; tickets read their localised texts. Throws
    // std::runtime_error "Unhandled currency type" for a value outside the three.
    std::string FriendlyDescription() const;

    // Units = the remote multiplier times the authored units, rounded as analytics rounds
    // prices; nothing without a multiplier or with one of 0 or less.
    void ApplyABTest();
    bool UpdateABTestItem(int& units);
    // The units authored in the asset, whatever multiplier has been applied since.
    int AuthoredUnits() const { return authoredUnits_.value_or(Units); }

    bool TryGetPrice(Decimal& price) const;
    bool TryGetPriceForCountry(RVCountry country, Decimal& price) const;

    // Every pack of the bound content, in asset-id order, and their product ids.
    static std::vector<IAPItem*> FindIapsInUse();
    static std::vector<std::string> FindExpectedProductIDs(const std::vector<IAPItem*>& items);

    static void describe(eng::TypeBuilder<IAPItem>& b);

private:
    std::optional<int> authoredUnits_;
};

// Credits a completed purchase to the profile and reports it.
class PurchaseResolver {
public:
    // False, crediting nothing, without a profile.
    bool CompletePurchase(IAPItem& item);
};

}  // namespace qs
