// The hub's component side: its providers, the session and the saved counters.
#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/android_flurry_analytics_provider.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {

// Lives apart from the hub component: a pause deregisters the hub and drops its providers, but the
// started flag, the session number and the factories must still be there when a resume rebuilds
// it.
struct HubState {
    eng::Ref<AnalyticsSubmitter> instance;
    bool hasSessionStarted = false;
    int sessionId = 0;
    // The stored play total as this process first read it: every session end stores it plus
    // the process's time, so time before a pause is not counted again at the quit.
    std::optional<float> firstReadPlayTotal;
    eng::DateTime firstPlayTime{};
    std::vector<AnalyticsSubmitter::ProviderFactory> factories;
};
HubState& hubState() { return eng::engine_local<HubState>(); }

AnalyticsSubmitter* RegisteredHub() {
    AnalyticsSubmitter* hub = hubState().instance.get();
    // A hub already being destroyed counts as none, so callers do not get one on its way out.
    return hub && !hub->destroying() ? hub : nullptr;
}

void HubLogFailure(std::string_view step, const std::exception& e) {
    eng::Log::error(std::string("analytics: ") + std::string(step) + " failed: " + e.what());
}

}  // namespace

AnalyticsSubmitter* AnalyticsSubmitter::Instance() {
    if (AnalyticsSubmitter* hub = RegisteredHub()) return hub;
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    eng::World& world = engine->world();
    eng::Object* object = world.find("_singleton_AnalyticsSubmitter", true);
    if (!object) object = world.create_object("_singleton_AnalyticsSubmitter");
    // EndSession deregisters the hub but leaves the component on its object, so a resume ends up
    // here. Its providers are gone, hence the new Setup; Init is left to the caller, as on_pause
    // does it.
    if (AnalyticsSubmitter* hub = object->get<AnalyticsSubmitter>()) {
        hubState().instance = eng::Ref<AnalyticsSubmitter>(hub);
        world.mark_persistent(object);
        hub->Setup();
        return hub;
    }
    // A new component wakes as the hub.
    object->add<AnalyticsSubmitter>();
    return RegisteredHub();
}

bool AnalyticsSubmitter::AnalyticsSubmitterExists() { return RegisteredHub() != nullptr; }

void AnalyticsSubmitter::AddDefaultProviderFactory(ProviderFactory factory) {
    if (factory) hubState().factories.push_back(std::move(factory));
}

void AnalyticsSubmitter::on_create() {
    // A second hub removes its whole object and touches nothing else, leaving the first one
    // registered.
    if (AnalyticsSubmitter* other = RegisteredHub(); other && other != this) {
        world().destroy(&object());
        return;
    }
    hubState().instance = eng::Ref<AnalyticsSubmitter>(this);
    world().mark_persistent(&object());
    // Setup comes first because Init does nothing until the storage and the clock exist.
    Setup();
    Init();
}

void AnalyticsSubmitter::on_pause(bool paused) {
    if (paused) {
        EndSession();
        return;
    }
    if (AnalyticsSubmitterExists()) return;
    AnalyticsSubmitter* hub = Instance();
    if (!hub) return;
    hub->Init();
    hub->SubscribeSessionStart();
    // The stored flag is set when a session starts and cleared in on_quit, so it is still true
    // after a process that ended without reaching on_quit. With neither flag set the session waits
    // for the catalogue's notice.
    const bool storedStarted = hub->persistentStorage_ && hub->persistentStorage_->SessionStarted();
    if (HasSessionStarted() || storedStarted) hub->StartSession();
}

void AnalyticsSubmitter::on_quit() {
    EndSession();
    // EndSession drops the providers but keeps the storage, so the flag can still be cleared here.
    if (persistentStorage_) persistentStorage_->SessionStarted(false);
}

void AnalyticsSubmitter::on_destroy() {
    // The catalogue's listener is bound to this object and must not outlive it.
    UnsubscribeSessionStart();
    // A duplicate destroyed from on_create comes through here too and must not deregister the real
    // hub.
    if (RegisteredHub() == this) hubState().instance = {};
}

void AnalyticsSubmitter::Setup(std::optional<SolutionProviders> providers,
                               std::unique_ptr<IPersistentStorageProxy> storage,
                               std::unique_ptr<IDateTimeProxy> clock) {
    // All three are replaced, so an omitted argument also discards what the hub held, and
    // InitSession makes a default for it. An empty provider list counts as given and stays empty.
    solutionProviders_ = std::move(providers);
    persistentStorage_ = std::move(storage);
    dateTimeProxy_ = std::move(clock);
    InitSession();
}

void AnalyticsSubmitter::InitSession() {
    eng::Engine& engine = world().engine();
    if (!dateTimeProxy_) dateTimeProxy_ = std::make_unique<DateTimeProxy>(engine);
    if (!persistentStorage_)
        if (eng::Prefs* prefs = engine.prefs_or_null())
            persistentStorage_ = std::make_unique<PersistentStorageProxy>(*prefs);
    if (!solutionProviders_) solutionProviders_ = CreateSolutionProviders();
    // Asking for the level manager here would make one in the boot scene, before the game's
    // parameters are there, and it would keep that early state for the whole run: the session
    // waits for the catalogue whether or not a manager exists, and the counters reach the
    // manager only when there is one.
    if (solutionProviders_) SubscribeSessionStart();
}

AnalyticsSubmitter::SolutionProviders AnalyticsSubmitter::CreateSolutionProviders() const {
    SolutionProviders providers;
    providers.push_back(std::make_unique<AndroidFlurryAnalyticsProvider>());
    // A factory may return null; such results are left out, because the session code calls each
    // entry without a check.
    for (const ProviderFactory& factory : hubState().factories)
        if (std::unique_ptr<IAnalyticsSolutionProvider> provider = factory()) providers.push_back(std::move(provider));
    return providers;
}

void AnalyticsSubmitter::SubscribeSessionStart() {
    // Renewed rather than added twice: a resume subscribes again.
    UnsubscribeSessionStart();
    CustomisationMgr::AddCustomisationLoadedListener(
        eng::Event<>::Handler::bind(this, &AnalyticsSubmitter::StartSession));
}

void AnalyticsSubmitter::UnsubscribeSessionStart() {
    CustomisationMgr::RemoveCustomisationLoadedListener(
        eng::Event<>::Handler::bind(this, &AnalyticsSubmitter::StartSession));
}

void AnalyticsSubmitter::Init() {
    if (!persistentStorage_ || !dateTimeProxy_) return;
    const eng::DateTime now = dateTimeProxy_->UtcNow();
    // In the storage interface a call without an argument reads and a call with one writes.
    persistentStorage_->LastStartTimeUtc(now);
    // SetFirstTime() reads true once the first start has been stored, so later starts change only
    // the last start time.
    if (!persistentStorage_->SetFirstTime()) {
        persistentStorage_->FirstStartTimeUtc(now);
        persistentStorage_->SetFirstTime(true);
        const std::vector<PerkPurchaseTime> none;
        persistentStorage_->CollectedPerks(&none);
    }
}

void AnalyticsSubmitter::StartSession() {
    HubState& s = hubState();
    // The flag survives a pause, so a resume in the same process stops here and the counters in
    // memory are not overwritten by stored ones.
    if (s.hasSessionStarted) return;
    try {
        // Read before the providers start, so they find the restored counters. A failure is logged
        // and the session still starts; counters not reached keep their earlier values.
        ReadCounters();
    } catch (const std::exception& e) {
        HubLogFailure("reading the analytics counters", e);
    }
    if (solutionProviders_)
        for (const auto& provider : *solutionProviders_) provider->OnSessionStarting();
    // Submit drops events until this is set, including any sent from OnSessionStarting.
    s.hasSessionStarted = true;
    if (persistentStorage_) persistentStorage_->SessionStarted(true);
}

void AnalyticsSubmitter::ReadCounters() {
    if (!persistentStorage_) return;
    IPersistentStorageProxy& store = *persistentStorage_;
    HubState& s = hubState();
    s.sessionId = store.SessionID();
    PurchaseID() = store.PurchaseID();
    IAPPurchaseID() = store.IAPPurchaseID();
    ConvertedGoldID() = store.ConvertedGoldID();
    ConvertedCashID() = store.ConvertedCashID();
    const float playTotal = store.TotalPlayTimeSec();
    if (!s.firstReadPlayTotal) s.firstReadPlayTotal = playTotal;
    TotalPlayTimeSec() = playTotal;
    TotalMissionTimeSec() = store.TotalMissionTimeSec();
    TotalEndlessModeTimeSec() = store.TotalEndlessModeTimeSec();
    ConvertedPlayer() = store.HasBoughtCashOrGold();
    ConvertedPurchaseOffset() = store.ConvertedPurchaseOffset();
    s.firstPlayTime = store.SetFirstTime() ? store.FirstStartTimeUtc() : dateTimeProxy_->UtcNow();
    UKPriceSpent() = store.UKpriceSpent();
    FacebookGender() = store.FacebookGender();
    StartTutorialActive() = store.StartTutorialActive();
    NumTutorialLevelsStarted() = store.NumTutorialLevelsStarted();
    PerksCollected() = store.CollectedPerks();
    EndlessNotificationPressed() = store.EndlessNotificationPressed();
    EndlessDistrictPressed() = store.EndlessDistrictPressed();
    if (LevelManager* levels = LevelManager::InstanceIfExists()) {
        levels->SetLastCompletedLevelData(store.LastCompletedDistrict(), store.LastCompletedTower(),
                                          store.LastCompletedFloor());
        levels->SetLatestCompletedLevelData(store.LatestCompletedDistrict(), store.LatestCompletedTower(),
                                            store.LatestCompletedFloor());
        // Tests the tutorial flag restored above, so that assignment has to come first.
        if (StartTutorialActive()) levels->SetReplayFloor(store.FloorReplayCount());
    }
}

void AnalyticsSubmitter::StoreCounters() {
    if (!persistentStorage_) return;
    IPersistentStorageProxy& store = *persistentStorage_;
    HubState& s = hubState();
    // Only the stored number moves on; SessionID() keeps the number read at the session's start.
    store.SessionID(store.SessionID() + 1);
    store.PurchaseID(PurchaseID());
    store.IAPPurchaseID(IAPPurchaseID());
    store.ConvertedGoldID(ConvertedGoldID());
    store.ConvertedCashID(ConvertedCashID());
    store.ConvertedPurchaseOffset(ConvertedPurchaseOffset());
    if (!s.firstReadPlayTotal) s.firstReadPlayTotal = store.TotalPlayTimeSec();
    // With 1000 s first read, a pause at 300 s stores 1300 and a quit at 500 s stores 1500. Adding
    // to the latest stored total instead would give 1800.
    store.TotalPlayTimeSec(*s.firstReadPlayTotal + float(dateTimeProxy_ ? dateTimeProxy_->SecondsSinceStartup() : 0));
    store.TotalMissionTimeSec(TotalMissionTimeSec());
    store.TotalEndlessModeTimeSec(TotalEndlessModeTimeSec());
    store.UKpriceSpent(UKPriceSpent());
    store.FacebookGender(FacebookGender());
    store.StartTutorialActive(StartTutorialActive());
    store.NumTutorialLevelsStarted(NumTutorialLevelsStarted());
    store.CollectedPerks(&PerksCollected());
    store.EndlessNotificationPressed(EndlessNotificationPressed());
    store.EndlessDistrictPressed(EndlessDistrictPressed());
    LevelManager* levels = LevelManager::InstanceIfExists();
    // Once the phase is over, the stored replay counts stay as CheckTutorialComplete wrote them.
    if (levels && StartTutorialActive()) store.FloorReplayCount(levels->GetReplayFloor());
    // With no completed level the stored indices are left alone; the latest level is looked at
    // only when there is a last one.
    if (levels)
        if (std::optional<CurrentLevelData> last = levels->LastCompletedLevel()) {
            store.LastCompletedDistrict(last->DistrictIndex);
            store.LastCompletedTower(last->TowerIndex);
            store.LastCompletedFloor(last->FloorIndex);
            if (std::optional<CurrentLevelData> latest = levels->LatestCompletedLevel()) {
                store.LatestCompletedDistrict(latest->DistrictIndex);
                store.LatestCompletedTower(latest->TowerIndex);
                store.LatestCompletedFloor(latest->FloorIndex);
            }
        }
}

// Saves the counters, tells every provider that the session ends, and only then releases them. A
// failure in one of these steps is logged and does not stop the next. A quit after a pause finds
// no providers and only saves again.
void AnalyticsSubmitter::EndSession() {
    try {
        StoreCounters();
    } catch (const std::exception& e) {
        HubLogFailure("storing the analytics counters", e);
    }
    if (solutionProviders_)
        for (const auto& provider : *solutionProviders_) {
            try {
                provider->OnSessionEnding();
            } catch (const std::exception& e) {
                HubLogFailure("ending the session of " + provider->Name(), e);
            }
        }
    UnsubscribeSessionStart();
    if (solutionProviders_)
        for (const auto& provider : *solutionProviders_) {
            // Every provider is released, whatever another does.
            try {
                provider->Dispose();
            } catch (const std::exception& e) {
                HubLogFailure("releasing " + provider->Name(), e);
            }
        }
    solutionProviders_.reset();
    if (RegisteredHub() == this) hubState().instance = {};
}

bool AnalyticsSubmitter::HasSessionStarted() { return hubState().hasSessionStarted; }

bool AnalyticsSubmitter::SessionActive() {
    AnalyticsSubmitter* hub = RegisteredHub();
    // After a pause the started flag is still true; the missing hub registration and providers are
    // what make this false.
    return hub && hub->solutionProviders_ && hubState().hasSessionStarted;
}

void AnalyticsSubmitter::ResetSessionCounters() {
    hubState().sessionId = 0;
    hubState().firstPlayTime = eng::DateTime{};
    // Without a registered hub only the values in memory are cleared.
    if (AnalyticsSubmitter* hub = RegisteredHub()) {
        hub->Init();
        hub->StoreCounters();
    }
}

int& AnalyticsSubmitter::SessionID() { return hubState().sessionId; }
eng::DateTime& AnalyticsSubmitter::FirstPlayTime() { return hubState().firstPlayTime; }

void AnalyticsSubmitter::SubmitToProviders(const IAnalyticsEvent& event) {
    if (!SessionActive()) return;
    // The event picks which of the provider's operations to call. SessionActive has already shown
    // that the hub and its list exist.
    for (const auto& provider : *RegisteredHub()->solutionProviders_) event.Submit(*provider);
}

std::string AnalyticsSubmitter::GetNamedEventJson(const AnalyticsEvent& event,
                                                  const AnalyticsSolutionProviderPredicate& predicate) {
    if (!SessionActive()) return "[]";
    std::string json = "[";
    for (const auto& provider : *RegisteredHub()->solutionProviders_) {
        if (predicate && !predicate(*provider)) continue;
        // More than the opening bracket means an entry was written, so skipped providers leave no
        // stray comma.
        if (json.size() > 1) json += ',';
        json += "{\"provider\":";
        // The dump quotes and escapes the name; bytes that are not valid UTF-8 are replaced
        // instead of throwing.
        json += nlohmann::json(provider->Name()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        json += ",\"data\":";
        const std::string data = provider->GetNamedEventJson(event);
        // The provider's text goes in unescaped, so it must be a JSON value itself. An empty one
        // becomes null, as in {"provider":"Local","data":null}, because a key without a value
        // would break the array.
        json += data.empty() ? "null" : data;
        json += '}';
    }
    json += ']';
    return json;
}

}  // namespace qs
