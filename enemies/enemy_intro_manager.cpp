/*
 * Matches enemies that come near the player against the current floor's intro cards, and raises an
 * event with texts and pictures when a kind is met for the first time. Cards are copied from the
 * catalogue once it is available, and setting a floor filters the cards held at that moment. Each
 * distance event then checks that shortlist, records a match as seen and starts a routine that
 * fetches the pictures. The seen keys travel to and from the preferences as one string of
 * '|'-separated pairs.
 */
#include "enemies/enemy_intro_manager.hpp"

#include <fmt/format.h>

#include <any>

#include "assets/qs_conv.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/event_distributor.hpp"
#include "core/localization.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/bundle/bundle.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"
#include "profile/save_text.hpp"

namespace qs {

namespace {

// These words label the values in the saved text. Load skips labels it does not know, so renaming
// one would drop the pairs already stored under the old word.
constexpr std::string_view kIntroVersionKey = "Version";
constexpr std::string_view kIntroTimestampKey = "Timestamp";
constexpr std::string_view kIntroSeenKey = "EnemySeen";
constexpr int32_t kIntroSavedVersion = 1;

eng::Texture* IntroPicture(const eng::Bundle& bundle, std::string_view name) { return bundle.load<eng::Texture>(name); }

}  // namespace

bool EnemyIntroManager::SeenSet::insert(std::string key) {
    // The index takes a copy of the key, which leaves the original free to be moved into the list
    // that keeps the order.
    if (!index_.insert(key).second) return false;
    keys_.push_back(std::move(key));
    return true;
}

void EnemyIntroManager::describe(eng::TypeBuilder<EnemyIntroManager>& b) {
    b.field("bundleVersion", &EnemyIntroManager::bundleVersion)
        .field("enemyIntroSaveDataKey", &EnemyIntroManager::enemyIntroSaveDataKey);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void EnemyIntroManager::on_start() {
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RegisterDelegate(EventDistributor::OnEventRecieveDel::bind(this, &EnemyIntroManager::RecieveEvent));
    if (LevelManager* level = LevelManager::Instance()) {
        level->WaveCompleted.add(eng::Event<>::Handler::bind(this, &EnemyIntroManager::CleanupTextureReferences));
        level->LevelExit.add(eng::Event<>::Handler::bind(this, &EnemyIntroManager::CleanupTextureReferences));
    }
    // Records that the handlers were added, so that destroying a manager which never started
    // removes nothing.
    listening_ = true;
    Load();
}

void EnemyIntroManager::on_destroy() {
    if (!listening_) return;
    listening_ = false;
    // The removals have to name the same object and methods as the registrations in on_start.
    if (EventDistributor* bus = ExistingInstance<EventDistributor>())
        bus->UnregisterDelegate(EventDistributor::OnEventRecieveDel::bind(this, &EnemyIntroManager::RecieveEvent));
    if (LevelManager* level = ExistingInstance<LevelManager>()) {
        level->WaveCompleted.remove(eng::Event<>::Handler::bind(this, &EnemyIntroManager::CleanupTextureReferences));
        level->LevelExit.remove(eng::Event<>::Handler::bind(this, &EnemyIntroManager::CleanupTextureReferences));
    }
}

void EnemyIntroManager::on_update() {
    // Tried again on each update until there is a card, because the catalogue may not exist yet
    // when the manager starts.
    if (allEnemyIntros.empty()) TakeCatalogueCards();
}

void EnemyIntroManager::TakeCatalogueCards() {
    CustomisationMgr* catalogue = CustomisationMgr::Standalone();
    if (!catalogue) return;
    const auto& cards = catalogue->allEnemyIntroItems;
    allEnemyIntros.insert(allEnemyIntros.end(), cards.begin(), cards.end());
}

void EnemyIntroManager::on_pause(bool paused) {
    // Meeting an enemy changes only the set in memory; pausing or quitting is what carries it to
    // the preferences.
    if (paused) Save();
}

void EnemyIntroManager::on_quit() { Save(); }

// ---------------------------------------------------------------------------------------------
// Cards and intros

void EnemyIntroManager::SetEnemyIntro(int district, int tower, int floor, bool endless) {
    lastIntroRequest = {district, tower, floor, endless};
    ++introRequests;
    currentEnemyIntroItems.clear();
    for (const auto& card : allEnemyIntros) {
        // Cards count from 1 and the arguments from 0: district 0, tower 2, floor 4 selects cards
        // marked 1, 3, 5.
        if (card && card->district == district + 1 && card->tower == tower + 1 && card->floor == floor + 1 &&
            card->endless == endless)
            currentEnemyIntroItems.push_back(card);
    }
}

std::string EnemyIntroManager::GetEnemySaveString(const EnemyIntroItem& card, const EnemyParameters& parameters) {
    std::string key(Localization::AssetName(parameters));
    key += " (EnemyParameters)";
    // The suffix lets the same kind be introduced once in each mode: an asset named "Guard" gives
    // "Guard (EnemyParameters)" and "Guard (EnemyParameters)Endless".
    if (card.endless) key += "Endless";
    return key;
}

std::string EnemyIntroManager::AssetBundleDirectory() {
    std::string directory = "file://" + eng::platform().app.streaming_path().generic_string();
    directory += "/AssetBundles/EnemyIntros/";
    return directory;
}

void EnemyIntroManager::RecieveEvent(GameplayEventPtr event) {
    if (!event || event->type != GameplayEvent::Type::EnemyInIntroDistance) return;
    if (currentEnemyIntroItems.empty()) return;
    // The pointer form of any_cast gives null instead of throwing when the event carries another
    // type.
    const auto* info = std::any_cast<eng::Ref<eng::Object>>(&event->additionalInfo);
    eng::Object* enemy = info ? info->get() : nullptr;
    const EnemyController* controller = enemy ? enemy->get<EnemyController>() : nullptr;
    EnemyParameters* parameters = controller ? controller->EnemyParameters.get() : nullptr;
    if (!parameters) return;
    const std::string_view kind = Localization::AssetName(*parameters);
    // All cards in this list share one endless flag, so they produce the same key for a given
    // enemy. Once one card matches and the key is inserted, the remaining cards are skipped, and
    // one event starts at most one intro.
    for (const auto& card : currentEnemyIntroItems) {
        if (!card) continue;
        std::string key = GetEnemySaveString(*card, *parameters);
        if (seenEnemies.contains(key)) continue;
        // A card that names no kind accepts any enemy; otherwise the asset name must match
        // exactly.
        if (!card->enemyParamsToMatch.empty() && card->enemyParamsToMatch != kind) continue;
        // Counted as seen before its pictures load: a second meeting while they load shows
        // nothing more.
        seenEnemies.insert(std::move(key));
        start_routine(ShowIntro(card, parameters));
    }
}

// The card is taken by value so that the routine shares ownership and can still read it after the
// wait, even if a new floor has cleared the list.
eng::Routine EnemyIntroManager::ShowIntro(std::shared_ptr<EnemyIntroItem> card, EnemyParameters* parameters) {
    const std::string bundleName = card->portraitPath + ".bundle";
    // Pictures found here need no bundle fetch, so the intro is raised without waiting and no
    // bundle is kept. A missing picture is passed on as null.
    if (QSConv::Has(bundleName)) {
        eng::Texture* portrait = QSConv::GetTexture(bundleName, card->portraitPath);
        eng::Texture* outline = QSConv::GetTexture(bundleName, card->outlinePath);
        QSConv::Log(fmt::format("enemy intro {} portrait={} outline={}", card->portraitPath,
                                portrait ? "True" : "False", outline ? "True" : "False"));
        RaiseIntro(parameters, *card, portrait, outline);
        co_return;
    }
    eng::BundleCache* cache = eng::platform().bundles;
    if (!cache) co_return;
    std::shared_ptr<eng::BundleOp> request = cache->fetch(AssetBundleDirectory() + bundleName, bundleVersion);
    // The routine is suspended until the fetch ends; a failed one finishes without raising the
    // event.
    co_await *request;
    std::shared_ptr<eng::Bundle> bundle = request->failed() ? nullptr : request->bundle();
    request.reset();
    if (!bundle) co_return;
    eng::Texture* portrait = IntroPicture(*bundle, card->portraitPath);
    eng::Texture* outline = IntroPicture(*bundle, card->outlinePath);
    // Stored before the event is raised, because the handlers receive plain texture pointers that
    // depend on the bundle staying alive.
    picturesBundles_.push_back(bundle);
    RaiseIntro(parameters, *card, portrait, outline);
    // The local pointer keeps the bundle valid here even if a handler has just emptied the stored
    // list.
    bundle->unload(false);
}

void EnemyIntroManager::RaiseIntro(EnemyParameters* parameters, const EnemyIntroItem& card, eng::Texture* portrait,
                                   eng::Texture* outline) {
    // Both fields are set before the event, so a handler that reads them finds the same pictures
    // as in its arguments.
    currentEnemyIntroTexture = portrait;
    currentEnemyOutlineTexture = outline;
    OnEnemyIntro.raise(parameters, card.nameLocalisationKey, card.descriptionLocalisationKey, portrait, outline);
}

void EnemyIntroManager::CleanupTextureReferences() {
    // The pointers are cleared before the bundles are released, so neither field is left pointing
    // into a released one.
    currentEnemyIntroTexture = nullptr;
    currentEnemyOutlineTexture = nullptr;
    picturesBundles_.clear();
}

// ---------------------------------------------------------------------------------------------
// The saved text

void EnemyIntroManager::Clear() {
    seenEnemies.clear();
    Save();
}

// Writes labels and values in turn, as in Version|1|Timestamp|date|EnemySeen|key, with one
// EnemySeen pair for each key in the order first seen.
void EnemyIntroManager::Save() {
    eng::Prefs* prefs = world().engine().prefs_or_null();
    if (!prefs) return;
    std::string text;
    text += kIntroVersionKey;
    text += '|';
    SaveText::AppendInt(text, kIntroSavedVersion);
    text += '|';
    text += kIntroTimestampKey;
    text += '|';
    SaveText::AppendDate(text, world().engine().wall().utc_now());
    bool reported = false;
    for (const std::string& key : seenEnemies.keys()) {
        // A separator inside a key would split it at the next load and lose the pairs after it.
        if (key.find('|') != std::string::npos) {
            // Only the first such key is logged in a save, but each of them is left out.
            if (!reported)
                eng::Log::error(fmt::format("EnemyIntroManager: seen enemy \"{}\" holds '|' and is not saved", key));
            reported = true;
            continue;
        }
        text += '|';
        text += kIntroSeenKey;
        text += '|';
        text += key;
    }
    prefs->set_string(enemyIntroSaveDataKey, std::move(text));
    prefs->save();
}

void EnemyIntroManager::Load() {
    eng::Prefs* prefs = world().engine().prefs_or_null();
    if (!prefs) return;
    const std::string text = prefs->get_string(enemyIntroSaveDataKey);
    // With nothing stored yet, the present state is written at once and there is nothing to parse.
    if (text.empty()) {
        Save();
        return;
    }
    // The tokens are views into the text above, which therefore has to stay unchanged until the
    // loop below is done.
    std::vector<std::string_view> tokens;
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        if (bar == std::string::npos) {
            tokens.emplace_back(text.data() + start, text.size() - start);
            break;
        }
        tokens.emplace_back(text.data() + start, bar - start);
        start = bar + 1;
    }
    // Reads two tokens at a time; a last label without a value is ignored, so five tokens give two
    // pairs.
    for (size_t i = 0; i + 1 < tokens.size(); i += 2) {
        const std::string_view key = tokens[i];
        const std::string_view value = tokens[i + 1];
        if (key == kIntroVersionKey) {
            const std::optional<int32_t> version = SaveText::ReadInt(value);
            // An unreadable version ends the load, as an unreadable date does below. Save puts
            // both ahead of the seen keys, so none of those are taken in. A version outside 1 to 3
            // is only logged.
            if (!version) return;
            if (*version < 1 || *version > 3)
                eng::Log::error(fmt::format("Version number mismatch expected 3 got {}", *version));
        } else if (key == kIntroTimestampKey) {
            if (!SaveText::ReadDate(value)) return;
        } else if (key == kIntroSeenKey) {
            seenEnemies.insert(std::string(value));
        }
    }
}

}  // namespace qs
