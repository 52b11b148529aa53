#pragma once
// The kinds and origins of in-game purchases, as the purchase events name them.
#include <string_view>

namespace qs {

enum class PurchaseStatType : int {
    Vest_Any = 0,
    Gun_Any = 1,
    Gun_Attachment_Any = 2,
    Gun_Ammo_Any = 3,
    Gun_Pattern_Any = 4,
    Tattoo_Any = 5,
    Accessory_Any = 6,
    Supply_Any = 7,
    Supply_Revive = 8,
    Perk_Any = 9,
    Upgrade_Defense_Any = 10,
    Upgrade_Attack_Any = 11,
    Value_Pack_Any = 12,
};

// Where the purchase was started.
enum class OriginType : int { Shop = 0, IGM = 1, PerkScreen = 2 };

// The value's name; "" outside the enumeration.
std::string_view PurchaseStatTypeName(PurchaseStatType type);
std::string_view OriginTypeName(OriginType origin);

}  // namespace qs
