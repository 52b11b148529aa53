/*
 * Answers each question by asking the persistent CustomisationPlayer afresh, so no amount is
 * cached here. Where there is no player, the amounts read as zero, nothing is available and an
 * award does nothing. The strings and the availability test build on the same two amount methods,
 * so they agree with them.
 */
#include "profile/reimbursement_container.hpp"

#include "core/locale_manager.hpp"
#include "engine/locale/locale.hpp"
#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

bool ReimbursementContainer::IsCustomisationPlayerReady() const {
    CustomisationPlayer* p = CustomisationPlayer::GetPersistentInstance();
    // The profile's load works out what is owed, so a player that exists but has not loaded yet
    // does not count as ready.
    return p && p->IsLoaded;
}

bool ReimbursementContainer::HasReimbursementsAvailable() const {
    return OutstandingCash() > 0 || OutstandingGold() > 0;
}

int ReimbursementContainer::OutstandingCash() const {
    CustomisationPlayer* p = CustomisationPlayer::GetPersistentInstance();
    return p ? p->ReimbursementOutstandingCoins() : 0;
}

int ReimbursementContainer::OutstandingGold() const {
    CustomisationPlayer* p = CustomisationPlayer::GetPersistentInstance();
    return p ? p->ReimbursementOutstandingGold() : 0;
}

std::string ReimbursementContainer::OutstandingCashString() const {
    // The "{" has a colour of its own, closed by "[-]" before the number's colour opens. "n0"
    // groups thousands without decimals: 12500 gives "12,500" in an English culture.
    return "[FFFFFF]{[-][D8D4D5]" + LocaleManager::FormattingCulture().format(OutstandingCash(), "n0") + "[-]";
}

std::string ReimbursementContainer::OutstandingGoldString() const {
    return "[FFFFFF]^[-][FBC321]" + LocaleManager::FormattingCulture().format(OutstandingGold(), "n0") + "[-]";
}

void ReimbursementContainer::AwardReimbursement() {
    if (CustomisationPlayer* p = CustomisationPlayer::GetPersistentInstance()) p->DoReimbursement();
}

void ReimbursementContainer::describe(eng::TypeBuilder<ReimbursementContainer>& b) {
    b.property("IsCustomisationPlayerReady", &ReimbursementContainer::IsCustomisationPlayerReady)
        .property("HasReimbursementsAvailable", &ReimbursementContainer::HasReimbursementsAvailable)
        .property("OutstandingCash", &ReimbursementContainer::OutstandingCash)
        .property("OutstandingGold", &ReimbursementContainer::OutstandingGold)
        .property("OutstandingCashString", &ReimbursementContainer::OutstandingCashString)
        .property("OutstandingGoldString", &ReimbursementContainer::OutstandingGoldString)
        .method("AwardReimbursement", &ReimbursementContainer::AwardReimbursement);
}

}  // namespace qs
