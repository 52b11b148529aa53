// The analytics counters come back from the preferences store, which another version or a
// damaged file may have filled with anything: the collected-perk, tick and gender readers must
// never throw or crash, and what they read must write and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/core/persistent_storage_proxy.hpp"
#include "engine/locale/locale.hpp"

namespace {

const std::vector<eng::Culture>& analytics_state_cultures() {
    static const std::vector<eng::Culture> all = {eng::Culture::invariant(), *eng::Culture::get("de-DE"),
                                                  *eng::Culture::get("fr-FR")};
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Store = qs::PersistentStorageProxy;
    if (size == 0) return 0;
    const eng::Culture& culture = analytics_state_cultures()[data[0] % analytics_state_cultures().size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (std::optional<std::vector<qs::PerkPurchaseTime>> perks = Store::ReadCollectedPerks(text, culture)) {
        const std::string written = Store::WriteCollectedPerks(&*perks);
        const std::optional<std::vector<qs::PerkPurchaseTime>> again =
            Store::ReadCollectedPerks(written, eng::Culture::invariant());
        if (!again || *again != *perks) std::abort();
    }
    if (std::optional<eng::DateTime> moment = Store::ReadTicks(text)) {
        const std::optional<eng::DateTime> again = Store::ReadTicks(Store::WriteTicks(*moment));
        if (!again || *again != *moment) std::abort();
    }
    if (std::optional<qs::AnalyticsAttributes::FacebookGender::EFacebookGender> gender = Store::ReadGender(text)) {
        if (Store::ReadGender(qs::AnalyticsAttributes::FacebookGender::Name(*gender)) != gender) std::abort();
    }
    return 0;
}
