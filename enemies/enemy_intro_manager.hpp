#pragma once
// The first meeting with a new kind of enemy on a floor that introduces it: the floor's intro
// cards, the card's two pictures handed to the HUD through OnEnemyIntro, and the kinds already
// introduced, kept in the preferences under "EnemyIntroState".
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/records.hpp"
#include "core/gameplay_event.hpp"
#include "core/singleton.hpp"
#include "engine/core/delegate.hpp"
#include "engine/sched/routine.hpp"

namespace eng {
class Bundle;
class Texture;
}  // namespace eng

namespace qs {

class EnemyParameters;

class EnemyIntroManager : public SingletonBehaviour<EnemyIntroManager> {
public:
    using EnemyIntroItem = catalogue::EnemyIntroItem;

    // The keys of the kinds introduced, in the order they were first seen.
    class SeenSet {
    public:
        // False when the key was there already.
        bool insert(std::string key);
        bool contains(std::string_view key) const { return index_.contains(std::string(key)); }
        const std::vector<std::string>& keys() const { return keys_; }
        size_t size() const { return keys_.size(); }
        void clear() {
            keys_.clear();
            index_.clear();
        }

    private:
        std::vector<std::string> keys_;
        std::unordered_set<std::string> index_;
    };

    SeenSet seenEnemies;
    catalogue::List<EnemyIntroItem> allEnemyIntros;
    // The cards of the current floor.
    catalogue::List<EnemyIntroItem> currentEnemyIntroItems;
    eng::Texture* currentEnemyIntroTexture = nullptr;
    eng::Texture* currentEnemyOutlineTexture = nullptr;
    // The enemy's parameters, the name key, the description key, the portrait and the outline.
    using OnEnemyIntroDel =
        eng::Delegate<void(EnemyParameters*, const std::string&, const std::string&, eng::Texture*, eng::Texture*)>;
    eng::Event<EnemyParameters*, const std::string&, const std::string&, eng::Texture*, eng::Texture*> OnEnemyIntro;
    int bundleVersion = 1;
    std::string enemyIntroSaveDataKey = "EnemyIntroState";

    bool IsEnemyIntroLevel() const { return !currentEnemyIntroItems.empty(); }

    // The level policies' call when a floor starts, indices from 0: the cards of that floor
    // (numbered from 1) and that mode, in catalogue order.
    void SetEnemyIntro(int district, int tower, int floor, bool endless);
    // The floor last asked for, indices from 0, and how often a floor was asked for.
    struct IntroRequest {
        int district = -1;
        int tower = -1;
        int floor = -1;
        bool endless = false;
        bool operator==(const IntroRequest&) const = default;
    };
    IntroRequest lastIntroRequest;
    int introRequests = 0;

    void RecieveEvent(GameplayEventPtr event);
    // Forgets both pictures (and the bundle they came from).
    void CleanupTextureReferences();
    // Forgets every kind introduced, and saves.
    void Clear();
    void Save();
    void Load();

    // The card's key for the kind: the asset's name, " (EnemyParameters)", then "Endless" on an
    // endless card.
    static std::string GetEnemySaveString(const EnemyIntroItem& card, const EnemyParameters& parameters);
    // Where the intro bundles are shipped, ending in a separator.
    static std::string AssetBundleDirectory();

    void on_start() override;
    void on_update() override;
    void on_pause(bool paused) override;
    void on_quit() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<EnemyIntroManager>& b);

private:
    eng::Routine ShowIntro(std::shared_ptr<EnemyIntroItem> card, EnemyParameters* parameters);
    void RaiseIntro(EnemyParameters* parameters, const EnemyIntroItem& card, eng::Texture* portrait,
                    eng::Texture* outline);
    void TakeCatalogueCards();

    // The textures of a bundle live as long as the bundle does, so the bundles of the pictures
    // handed out are kept until the pictures are dropped.
    std::vector<std::shared_ptr<eng::Bundle>> picturesBundles_;
    bool listening_ = false;
};

}  // namespace qs
