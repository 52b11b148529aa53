#pragma once
// The store purchases already credited to the profile, kept in the preferences so that a
// purchase the store reports again (a repeated answer, an owned purchase found after a restart)
// is never credited twice.
//
// Text: "Version|1|" then the entries joined by "|", each the lower-case hex MD5 of the product
// id, "\n" and the purchase token (an empty token counts as the product id); the latest 100 are
// kept. The entry is set before the credit, whose profile save writes every preference in one
// transaction: the credit and its entry survive or vanish together.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace eng {
class Prefs;
}

namespace qs {

class IAPCreditedPurchases {
public:
    static constexpr std::string_view PrefKey = "IAPCreditedPurchases";
    static constexpr std::string_view UnreadableKey = "IAPCreditedPurchases.unreadable";
    static constexpr size_t Capacity = 100;

    // Reads the ledger; an unreadable one is copied aside and read as empty, with one warning.
    explicit IAPCreditedPurchases(eng::Prefs* prefs);

    static std::string EntryFor(std::string_view product, std::string_view token);
    bool Contains(std::string_view product, std::string_view token) const;
    // Adds the entry and sets the preference; saving is the caller's.
    void Record(std::string_view product, std::string_view token);
    const std::deque<std::string>& Entries() const { return entries_; }

private:
    void Write();

    eng::Prefs* prefs_;
    std::deque<std::string> entries_;
};

}  // namespace qs
