/*
 * Builds the entry names that put a friends' list in order: better results become smaller text,
 * and the player id at the end keeps equal results apart.
 */
#include "social/friends/friend_list_filter.hpp"

#include <algorithm>

namespace qs {

// District 3, tower 2, floor 10 gives "969789" and the id. The text order relies on two-digit
// parts, which holds for values from 0 to 89.
std::string FriendListFilter::CampaignKey(const FriendProgressItem& record) {
    return std::to_string(99 - record.maxDistrict) + std::to_string(99 - record.maxTower) +
           std::to_string(99 - record.maxFloor) + record.playerID;
}

std::string FriendListFilter::LocalCampaignKey(const FriendProgressItem& record) {
    return "00000000" + record.playerID;
}

std::string FriendListFilter::EndlessKey(const FriendProgressItem& record) {
    // Streets past 8999 would give shorter parts that sort behind worse results.
    const int street = record.maxEndless == -1 ? -1 : std::clamp(record.maxEndless, 0, 8999);
    // Street 120 gives 9879 and street 45 gives 9954, so the further street sorts first.
    return std::to_string(9999 - street) + record.playerID;
}

std::string FriendListFilter::WeeklyEndlessKey(const FriendProgressItem& record) {
    return record.GetWeeklyEndlessSortString() + record.playerID;
}

std::string FriendListFilter::LastWeeksEndlessKey(const FriendProgressItem& record) {
    return record.GetLastWeeksEndlessSortString() + record.playerID;
}

}  // namespace qs
