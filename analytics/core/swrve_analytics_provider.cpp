/*
 * Forwards the game's analytics events to the engine's analytics SDK, which is reached through a
 * component on a persistent object. The component and the A/B test container live in per-engine
 * state that Started() sets up on first use, so the first send or lookup also starts the service.
 * Sends go through Sdk() and are dropped silently when it gives null. At session start the
 * provider sends a user update, subscribes to the container's changes and refreshes it; a change
 * then comes back as an event listing the test names.
 */
#include "analytics/core/swrve_analytics_provider.hpp"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/attributes/attribute_text.hpp"
#include "analytics/core/analytics_event.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/swrve_component.hpp"
#include "analytics/events/user_events.hpp"
#include "core/boot.hpp"
#include "core/build_publisher_settings.hpp"
#include "core/locale_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "social/network/facebook_proxy.hpp"

namespace qs {
namespace {

// `started` is kept apart from `component` because a finished start-up can leave the component
// null.
struct ProviderState {
    bool started = false;
    eng::Ref<eng::Component> component;
    std::unique_ptr<qs::AbTestContainer> container;
};

constexpr const char* kObjectName = "_singleton_SwrveAnalytics";

// Runs once per engine, before the first use of the class-wide members.
void StartUp(ProviderState& s) {
    // Set before the work below, so that a call back into Started() from within it does not run
    // the start-up twice.
    s.started = true;
    eng::Engine& engine = eng::Engine::current();
    qs::SwrveComponent* component = nullptr;
    // A unit that never registered the analytics types (a core test) has no service to start.
    if (eng::type_of<qs::SwrveComponent>()) {
        eng::World& world = engine.world();
        eng::Object* object = world.find(kObjectName, true);
        // An object already carrying this name is reused, and get_or_add does the same for the
        // component, so no second one is made.
        if (!object) object = world.create_object(kObjectName);
        world.mark_persistent(object);
        component = object->get_or_add<qs::SwrveComponent>();
    }
    if (component) {
        s.component = component->ref();
        int gameId = 0;
        std::string apiKey;
        // Fills both the id and the key through its reference parameters.
        BuildPublisherSettings::GetSwrveKey(gameId, apiKey);
        eng::AnalyticsSdkSettings settings;
        settings.auto_send_events = true;
        settings.auto_send_interval_seconds = 20;
        settings.auto_session = true;
        settings.new_session_after_seconds = 300;
        // The lowest quality level stands for the smallest phones.
        settings.max_buffer_chars = eng::platform().quality.level() == 0 ? 10000 : 100000;
        settings.app_version = ApplicationInfo::Instance().AppVersion;
        settings.app_store = SwrveAnalyticsProvider::GetSwrveAppStore();
        settings.language = "en";
        settings.flush_on_quit = true;
        // Configure comes before Start so that the service starts with these settings.
        component->Configure(settings);
        component->Start(gameId, apiKey);
    }
    // Made even without a component, in which case Init receives null. OnSessionStarting relies on
    // this when it uses the container without a null check.
    s.container = std::make_unique<qs::AbTestContainer>();
    s.container->Init(component);
}

// The single way to the state that guarantees start-up has run; AbTestContainerIfMade goes around
// it on purpose.
ProviderState& Started() {
    ProviderState& s = eng::engine_local<ProviderState>();
    if (!s.started) StartUp(s);
    return s;
}

// Null when there is no component or the component has no SDK, so each caller tests the result
// before sending.
eng::AnalyticsSdk* Sdk() {
    qs::SwrveComponent* component = SwrveAnalyticsProvider::SwrveComponent();
    return component ? component->Sdk() : nullptr;
}

eng::AnalyticsAttributePairs Pairs(const IAnalyticsEvent& analyticsEvent) {
    eng::AnalyticsAttributePairs pairs;
    // An attribute without text is sent as an empty string, not left out.
    for (auto& [id, text] : analyticsEvent.ToDictionary()) pairs.emplace_back(std::move(id), text.value_or(""));
    return pairs;
}

// The session's "User" update, from the game's state now.
UserUpdateAnalyticsEvent SessionUserUpdate() {
    namespace A = AnalyticsAttributes;
    // With no completed level the -1 defaults plus one report district 0 and tower 0.
    CurrentLevelData completed(-1, -1, -1);
    if (const LevelManager* levels = LevelManager::InstanceIfExists())
        if (const std::optional<CurrentLevelData> record = levels->LatestCompletedLevel()) completed = *record;
    eng::Engine* engine = eng::Engine::current_or_null();
    // Without an engine the first play time stands in for now, which makes the retained time 0
    // days.
    const eng::DateTime now = engine ? engine->wall().utc_now() : AnalyticsSubmitter::FirstPlayTime();
    // A tick is 100 nanoseconds, so a day has 864,000,000,000. A difference of 1,296,000,000,000
    // ticks gives 1.5 days.
    constexpr double kTicksPerDay = 864'000'000'000.0;
    const double retainedDays = double(now.ticks - AnalyticsSubmitter::FirstPlayTime().ticks) / kTicksPerDay;
    // May be null, in which case the level is sent as -1.
    CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    return UserUpdateAnalyticsEvent(
        A::ApplicationVersion(ApplicationInfo::Instance().AppVersion),
        A::UserCampaignProgress(completed.DistrictIndex + 1, completed.TowerIndex + 1),
        A::NonPayerPlayTime(AnalyticsSubmitter::TotalPlayTimeSec(), AnalyticsSubmitter::ConvertedPlayer()),
        A::RetainedPlayer(retainedDays), A::Conversion(AnalyticsSubmitter::UKPriceSpent()),
        A::FacebookGender(AnalyticsSubmitter::FacebookGender()), A::Territory(LocaleManager::CurrentCountryISO()),
        A::SocialNetworks(FacebookProxy::IsLoggedIn(), false), A::SessionID::CurrentID(),
        A::PlayerXP(player ? player->GetCurrentLevel() : -1));
}

}  // namespace

// Starts the service if needed, and after that returns the container made there.
qs::AbTestContainer* SwrveAnalyticsProvider::AbTestContainer() { return Started().container.get(); }

// Looks without starting anything, and gives null without an engine or before start-up. Dispose
// needs this, since it may run when the engine is already gone.
qs::AbTestContainer* SwrveAnalyticsProvider::AbTestContainerIfMade() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->local<ProviderState>().container.get() : nullptr;
}

qs::SwrveComponent* SwrveAnalyticsProvider::SwrveComponent() {
    return dynamic_cast<qs::SwrveComponent*>(Started().component.get());
}

// Rounds to a coarser step as the value grows: whole numbers below 100, then steps of 5 up to
// 1,000, 50 up to 10,000, and so on.
std::int64_t SwrveAnalyticsProvider::RoundIt(double x) {
    constexpr double kLimit = 9223372036854775807.0;  // 2^63: the first double past the range
    // Converting a double outside the 64-bit range is undefined behaviour, so NaN becomes 0 and
    // values beyond either end are clamped before the cast.
    auto whole = [&](double v) -> std::int64_t {
        if (std::isnan(v)) return 0;
        if (v >= kLimit) return std::numeric_limits<std::int64_t>::max();
        if (v <= -kLimit) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(std::trunc(v));
    };
    // +inf and the huge values would never leave the power-of-ten loop, or leave it past any
    // result the range holds.
    if (!(x < kLimit)) return whole(x);
    // Adding a half before truncating rounds to nearest: 42.5 gives 43 and 99.6 gives 100.
    if (x < 100.0) return whole(x + 0.5);
    // Ends as the first power of ten above x, and the step is p / 200. For 1234, p is 10000 and
    // the step 50: 1234 * 200 / 10000 = 24.68, rounded to 25, gives 1250. For 347, p is 1000 and
    // the result 345.
    double p = 1.0;
    while (p <= x) p *= 10.0;
    return whole((p / 200.0) * std::floor(x * 200.0 / p + 0.5));
}

// The subscribed handler captures `this`, so it must be removed before the provider goes away.
SwrveAnalyticsProvider::~SwrveAnalyticsProvider() { Dispose(); }

void SwrveAnalyticsProvider::SubmitEvent(std::span<const std::string>) {
    eng::Log::error("SwrveAnalyticsProvider: SubmitEvent(values) is not implemented");
}

void SwrveAnalyticsProvider::SubmitEvent(StatTier, std::span<const std::string>) {
    eng::Log::error("SwrveAnalyticsProvider: SubmitEvent(tier, values) is not implemented");
}

void SwrveAnalyticsProvider::SubmitEvent(const IAnalyticsEvent& analyticsEvent) {
    // Tier-one events are skipped here, before Sdk() is called, so they do not trigger the
    // start-up either.
    if (analyticsEvent.Tier() == StatTier::TierOne) return;
    if (eng::AnalyticsSdk* sdk = Sdk()) sdk->event(analyticsEvent.Name(), Pairs(analyticsEvent));
}

void SwrveAnalyticsProvider::SubmitUserUpdateEvent(const IAnalyticsEvent& analyticsEvent) {
    // Unlike SubmitEvent, user updates are sent whatever their tier.
    if (eng::AnalyticsSdk* sdk = Sdk()) sdk->user_update(Pairs(analyticsEvent));
}

void SwrveAnalyticsProvider::SubmitCurrencySpend(std::string_view item, std::string_view currency, int32_t cost,
                                                 int32_t quantity) {
    // Only a positive cost and quantity are reported, so an item given for free does not show up
    // as a purchase.
    if (cost <= 0 || quantity <= 0) return;
    if (eng::AnalyticsSdk* sdk = Sdk()) sdk->purchase(std::string(item), std::string(currency), cost, quantity);
}

void SwrveAnalyticsProvider::SubmitCurrencyBuy(std::string_view paymentProvider, std::string_view,
                                               std::string_view rewardCurrency, int32_t rewardAmount,
                                               std::string_view localCurrency, double localCost) {
    // A purchase that grants nothing is not sent. The product id is not passed on.
    if (rewardAmount == 0) return;
    if (eng::AnalyticsSdk* sdk = Sdk())
        sdk->buy_in(std::string(rewardCurrency), rewardAmount, localCost, std::string(localCurrency),
                    std::string(paymentProvider));
}

void SwrveAnalyticsProvider::SubmitCurrencyEarned(std::string_view currency, int32_t amount) {
    if (amount <= 0) return;
    if (eng::AnalyticsSdk* sdk = Sdk()) sdk->currency_given(std::string(currency), amount);
}

void SwrveAnalyticsProvider::OnSessionStarting() {
    SessionUserUpdate().Submit(*this);
    qs::AbTestContainer* container = AbTestContainer();
    // Repeated session starts on the same engine keep the one subscription, so a change is not
    // reported twice. A different container means a new engine's state, and the handler moves over
    // to it.
    if (subscribed_ != container) {
        Dispose();
        // Kept in a member because Dispose has to pass the same handler to remove.
        tuningChanged_ = eng::Event<>::Handler([this] { QueueUpAbTestDataChanged(); });
        container->AbTestDataChanged.add(tuningChanged_);
        subscribed_ = container;
    }
    // Comes after subscribing, so that a change raised by the refresh already reaches the handler.
    container->Refresh();
}

// Can be called repeatedly, since subscribed_ is cleared at the end. The old pointer is only
// compared until it is known to be the current container, and only then followed.
void SwrveAnalyticsProvider::Dispose() {
    // The container may have gone with its engine first.
    if (subscribed_ && subscribed_ == AbTestContainerIfMade()) subscribed_->AbTestDataChanged.remove(tuningChanged_);
    subscribed_ = nullptr;
}

// Builds the event and submits it to this provider at once, with one array element for each entry
// in the container's data. An entry without a name still takes its place in the list as an absent
// value.
void SwrveAnalyticsProvider::QueueUpAbTestDataChanged() {
    namespace A = AnalyticsAttributes;
    std::vector<std::optional<std::string>> names;
    const AbTestDataDict& data = AbTestContainer()->AllAbTestData;
    for (const auto& [uid, resource] : data.entries()) names.push_back(data.GetAsString(uid, "name"));
    ReceivedAbTestsAnalyticsEvent(A::SessionID::CurrentID(), A::AbTestGroups(AttributeText::JsonArray(names)))
        .Submit(*this);
}

}  // namespace qs
