#pragma once
// What in-game message actions share: the shop a message names by its menu.
#include <string_view>

namespace qs {

class IFrontendShopMediator;

class IGMAction {
public:
    // The shop of that menu name, compared upper-cased, or null (also when the menu has none).
    static IFrontendShopMediator* GetShopInterface(std::string_view menuName);
};

}  // namespace qs
