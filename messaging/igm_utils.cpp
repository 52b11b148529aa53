#include "messaging/igm_utils.hpp"

#include <algorithm>
#include <cmath>

#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_dojo_mediator.hpp"

namespace qs {

int IGMUtils::GetDiscountedPrice(int price, float discount) {
    if (price == -1 || price == 0) return price;
    const double off = std::ceil(double(price) * double(discount));
    const double result = double(price) - off;
    if (!(result >= 1)) return 1;  // NaN lands here too
    return result >= double(price) ? price : int(result);
}

bool IGMUtils::CanBuyNextDojoIncrease(SkillType skillType) {
    FrontendDojoMediator* dojo = FrontendDojoMediator::GetFromCustomisationCentral();
    CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    if (!dojo || !player) return false;
    const int coinPrice = dojo->GetMoneyPrice(skillType, true);
    const int goldPrice = dojo->GetMoneyPrice(skillType, false);
    return (coinPrice > 0 && player->GetCurrentCoins() >= coinPrice) ||
           (goldPrice > 0 && player->GetCurrentGold() >= goldPrice);
}

bool IGMUtils::ClickButtonByName(std::string_view name) {
    eng::Engine* engine = eng::Engine::current_or_null();
    eng::Object* button = engine ? engine->world().find(name) : nullptr;
    if (!button) return false;
    button->world().send_message(button, "OnClick");
    return true;
}

}  // namespace qs
