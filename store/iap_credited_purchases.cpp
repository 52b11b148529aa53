/*
 * Remembers credited purchases as a bounded queue of hashes that is mirrored to one preference.
 * The constructor parses the stored text, Contains hashes a purchase and searches the queue, and
 * Record appends and rewrites the whole text. Lookups go by the in-memory queue, so without
 * preferences the ledger still works until the object is destroyed.
 */
#include "store/iap_credited_purchases.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/crypto/crypto.hpp"
#include "engine/prefs/prefs.hpp"

namespace qs {

namespace {
constexpr std::string_view kLedgerHeader = "Version|1|";

bool IsLedgerEntry(std::string_view e) {
    return e.size() == 32 &&
           std::all_of(e.begin(), e.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The entries, or false for text that is not a ledger of this version.
bool ParseLedger(std::string_view text, std::deque<std::string>& out) {
    if (text.substr(0, kLedgerHeader.size()) != kLedgerHeader) return false;
    text.remove_prefix(kLedgerHeader.size());
    while (!text.empty()) {
        const size_t bar = text.find('|');
        std::string_view entry = text.substr(0, bar);
        // An empty entry between two bars fails this test too. Entries added before a failure stay
        // in out, which is why the caller clears them.
        if (!IsLedgerEntry(entry)) return false;
        out.emplace_back(entry);
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
        if (text.empty()) return false;  // a trailing separator
    }
    return true;
}
}  // namespace

IAPCreditedPurchases::IAPCreditedPurchases(eng::Prefs* prefs) : prefs_(prefs) {
    if (!prefs_ || !prefs_->has(PrefKey)) return;
    // A value of another kind reads as the fallback, which no ledger equals.
    const std::string text = prefs_->get_string(PrefKey, "\x01");
    if (ParseLedger(text, entries_)) {
        while (entries_.size() > Capacity) entries_.pop_front();
        return;
    }
    entries_.clear();
    // The raw text is stored under the second key before Write replaces it with a bare header.
    prefs_->set_string(UnreadableKey, text);
    Write();
    eng::Log::warning(fmt::format("IAP: the credited purchases could not be read; kept as \"{}\"", UnreadableKey));
}

std::string IAPCreditedPurchases::EntryFor(std::string_view product, std::string_view token) {
    std::string text(product);
    // The line break keeps the parts apart: "ab" with "c" and "a" with "bc" would otherwise hash
    // alike.
    text += '\n';
    text += token.empty() ? product : token;
    const eng::crypto::Md5Digest digest = eng::crypto::md5(text);
    return eng::crypto::to_hex(digest);
}

bool IAPCreditedPurchases::Contains(std::string_view product, std::string_view token) const {
    const std::string entry = EntryFor(product, token);
    return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
}

void IAPCreditedPurchases::Record(std::string_view product, std::string_view token) {
    // Duplicates are not checked here; call Contains first, as CreditOnce does, or a repeat can
    // push out an older entry.
    entries_.push_back(EntryFor(product, token));
    while (entries_.size() > Capacity) entries_.pop_front();
    Write();
}

void IAPCreditedPurchases::Write() {
    if (!prefs_) return;
    std::string text(kLedgerHeader);
    for (size_t i = 0; i < entries_.size(); ++i) {
        // The bar goes before each entry but the first, since ParseLedger rejects a trailing one.
        if (i) text += '|';
        text += entries_[i];
    }
    prefs_->set_string(PrefKey, std::move(text));
}

}  // namespace qs
