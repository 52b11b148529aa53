#include "shops/frontend_weapons_mediator.hpp"

#include "engine/core/ref.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
// The mediators last found, per engine: the menu asks for them on every prompt.
struct ShopMediatorCache {
    eng::Ref<FrontendWeaponsMediator> weapons;
    eng::Ref<FrontendGearMediator> gear;
};

template <class T>
T* FindShopMediator(eng::Ref<T>& cached) {
    if (T* live = cached.get()) return live;
    eng::Engine* engine = eng::Engine::current_or_null();
    eng::Object* central = engine ? engine->world().find(T::ObjectName) : nullptr;
    T* found = central ? central->template get<T>() : nullptr;
    cached = eng::Ref<T>(found);
    return found;
}
}  // namespace

FrontendWeaponsMediator* FrontendWeaponsMediator::GetFromCustomisationCentral() {
    if (!eng::Engine::current_or_null()) return nullptr;
    return FindShopMediator(eng::engine_local<ShopMediatorCache>().weapons);
}

void FrontendWeaponsMediator::PromptItem(std::string_view tag, int level, bool instantTransition) {
    prompts.push_back({std::string(tag), level, {}, instantTransition});
}

void FrontendWeaponsMediator::PromptAttachment(std::string_view tag, int level, std::string_view attachmentID,
                                               bool instantTransition) {
    prompts.push_back({std::string(tag), level, std::string(attachmentID), instantTransition});
}

FrontendGearMediator* FrontendGearMediator::GetFromCustomisationCentral() {
    if (!eng::Engine::current_or_null()) return nullptr;
    return FindShopMediator(eng::engine_local<ShopMediatorCache>().gear);
}

void FrontendGearMediator::PromptVest(std::string_view reference, bool instantTransition) {
    prompts.push_back({std::string(reference), instantTransition});
}

}  // namespace qs
