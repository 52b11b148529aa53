#pragma once
// What a friends' list shows and in which order: a policy says whether a record belongs in the
// list and names its entry, and the grid sorts its entries by name, smaller first.
#include <string>

#include "social/friends/friend_progress_item.hpp"

namespace qs {

class FriendListFilter {
public:
    virtual ~FriendListFilter() = default;
    virtual bool FilterFriend(const FriendProgressItem& record) const = 0;
    virtual std::string Describe(const FriendProgressItem& record) const = 0;
    // The name of the local player's entry.
    virtual std::string DescribeLocal(const FriendProgressItem& record) const = 0;

    // Further district, tower and floor first: 99 - each, then the player id.
    static std::string CampaignKey(const FriendProgressItem& record);
    // Eight zeros and the player id, ahead of every friend whatever the local progress.
    static std::string LocalCampaignKey(const FriendProgressItem& record);
    // Further street first: 9999 - the lifetime best street, then the player id.
    static std::string EndlessKey(const FriendProgressItem& record);
    static std::string WeeklyEndlessKey(const FriendProgressItem& record);
    static std::string LastWeeksEndlessKey(const FriendProgressItem& record);
};

class FriendListFilter_District : public FriendListFilter {
public:
    explicit FriendListFilter_District(int district = 0) : districtID(district) {}
    int districtID = 0;

    bool FilterFriend(const FriendProgressItem& record) const override { return record.maxDistrict == districtID; }
    std::string Describe(const FriendProgressItem& record) const override { return CampaignKey(record); }
    std::string DescribeLocal(const FriendProgressItem& record) const override { return LocalCampaignKey(record); }
};

class FriendListFilter_TowerSummary : public FriendListFilter {
public:
    FriendListFilter_TowerSummary(int district = 0, int tower = 0) : districtID(district), towerID(tower) {}
    int districtID = 0;
    int towerID = 0;

    bool FilterFriend(const FriendProgressItem& record) const override {
        return record.maxDistrict == districtID && record.maxTower == towerID;
    }
    std::string Describe(const FriendProgressItem& record) const override { return CampaignKey(record); }
    std::string DescribeLocal(const FriendProgressItem& record) const override { return LocalCampaignKey(record); }
};

class FriendListFilter_Endless : public FriendListFilter {
public:
    bool FilterFriend(const FriendProgressItem& record) const override { return record.maxEndless > 0; }
    std::string Describe(const FriendProgressItem& record) const override { return EndlessKey(record); }
    std::string DescribeLocal(const FriendProgressItem& record) const override { return EndlessKey(record); }
};

// Records without a result this week stay in the list, last.
class FriendListFilter_WeeklyEndless : public FriendListFilter {
public:
    bool FilterFriend(const FriendProgressItem&) const override { return true; }
    std::string Describe(const FriendProgressItem& record) const override { return WeeklyEndlessKey(record); }
    std::string DescribeLocal(const FriendProgressItem& record) const override { return WeeklyEndlessKey(record); }
};

class FriendListFilter_LastWeeksEndless : public FriendListFilter {
public:
    bool FilterFriend(const FriendProgressItem&) const override { return true; }
    std::string Describe(const FriendProgressItem& record) const override { return LastWeeksEndlessKey(record); }
    std::string DescribeLocal(const FriendProgressItem& record) const override { return LastWeeksEndlessKey(record); }
};

}  // namespace qs
