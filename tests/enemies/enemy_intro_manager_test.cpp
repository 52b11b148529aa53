// Enemy intros in the controller arena: intro cards from an in-memory catalogue, enemies whose
// parameters are named "Brute" and "Thug", the shipped intro bundles, test packs, and the saved
// text of who was introduced.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "assets/qs_conv.hpp"
#include "assets/qs_conv_writer.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "enemies/enemy_intro_manager.hpp"
#include "engine/bundle/bundle.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/texture.hpp"
#include "levels/level_manager.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace {

using qs::EnemyIntroManager;
using IntroEventType = qs::GameplayEvent::Type;

// The repository's own streaming folder, so the intro pictures are loaded from real bundle files.
const std::string kShippedStreaming = std::string(QS_SOURCE_DIR) + "/content/streaming";
// An enemy kind is remembered by its parameters' name followed by the type in brackets. Endless
// mode appends "Endless" to this same key.
constexpr const char* kBruteKey = "Brute (EnemyParameters)";

// One card of the catalogue. District, tower and floor count from one here, while SetEnemyIntro
// counts from zero: the defaults 1, 2, 2 are the floor chosen by SetEnemyIntro(0, 1, 1, false).
struct IntroCardRow {
    std::string nameKey = "ENEMY_BRUTE_NAME";
    std::string portrait = "portraits/brute";
    std::string outline = "outlines/brute";
    int district = 1, tower = 2, floor = 2;
    bool endless = false;
    std::string match = "Brute";
};

// The text is joined without any escaping, so the fields must not hold quotes or backslashes. The
// description key is the name key plus "_DESC", which the first test expects back.
std::string CardRow(const IntroCardRow& c) {
    return R"({"nameKey": ")" + c.nameKey + R"(", "descriptionKey": ")" + c.nameKey + R"(_DESC", "portraitPath": ")" +
           c.portrait + R"(", "outlinePath": ")" + c.outline + R"(", "district": )" + std::to_string(c.district) +
           R"(, "tower": )" + std::to_string(c.tower) + R"(, "floor": )" + std::to_string(c.floor) +
           R"(, "endless": )" + (c.endless ? "true" : "false") + R"(, "enemyParamsToMatch": ")" + c.match + "\"}";
}

// The catalogue template holding `cards`, the two kinds' parameters (the arena grunt's, under
// other names) and a host with the level manager.
controller_test::Files IntroFiles(const std::vector<IntroCardRow>& cards) {
    // Both kinds are copies of the grunt's parameters, so an intro can tell them apart only by
    // name, not by any value inside.
    const std::string grunt = controller_test::arena_files().at("assets/grunt/Grunt.json");
    std::string rows;
    // The comma goes in front of each row but the first, which keeps the array valid for one card
    // and for none.
    for (const IntroCardRow& c : cards) rows += (rows.empty() ? "" : ", ") + CardRow(c);
    return {
        {"assets/kinds/Brute.json", grunt},
        {"assets/kinds/Thug.json", grunt},
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"},
             {"type":"levels.LevelManager"}]})"},
        {"assets/catalogue/t/intros.json",
         R"({"type": "catalogue.EnemyIntroTable", "fields": {"rows": [)" + rows + "]}}"},
        {"assets/catalogue/t/source.json",
         R"({"type": "catalogue.CatalogueSource", "fields": {"enemyIntros": {"$asset": "catalogue/t/intros"}}})"},
        {"templates/CustomisationCentralStandalone.json", R"({"name": "CustomisationCentralStandalone",
          "components": [{"type": "catalogue.CustomisationMgr", "fields": {"source": {"$asset": "catalogue/t/source"}}}]})"},
    };
}

// What one OnEnemyIntro call delivered. The strings are copies and outlive the call. The textures
// are plain pointers, compared by identity, and the outline is null when the bundle lacks it.
struct IntroRaised {
    qs::EnemyParameters* parameters;
    std::string nameKey, descriptionKey;
    eng::Texture* portrait;
    eng::Texture* outline;
};

// For SetEnemyIntro(0, 1, 1, false) only the last card fits: the first is on another floor and the
// second is for endless mode. All three match "Brute", so the floor and mode alone decide.
const std::vector<IntroCardRow> kFloorCards = {
    {.nameKey = "OTHER_FLOOR", .floor = 1},
    {.nameKey = "ENDLESS_BRUTE", .endless = true},
    {.nameKey = "ENEMY_BRUTE_NAME"},
};

// An arena with the intro manager running and each raised intro recorded. The constructor's order
// matters: paths, saved text and catalogue are in place before the manager is fetched and stepped.
class IntroArena {
public:
    // The manager starts with `stored` as its saved text (none: nothing stored), and the catalogue
    // comes when `catalogue` is set.
    explicit IntroArena(std::vector<IntroCardRow> cards = kFloorCards, const char* stored = nullptr,
                        bool catalogue = true)
        : arena(IntroFiles(cards)) {
        // Only the streaming folder is pointed at the shipped content. The data folder stays the
        // simulation's own.
        eng::platform().app = eng::App(eng::AppPaths{.data = sim().data_dir(), .streaming = kShippedStreaming});
        // Written before the manager is fetched, so that its load at start finds the text. With a
        // null pointer the key stays unset, which is a different case from a text without seen
        // enemies.
        if (stored) sim().prefs().set_string("EnemyIntroState", stored);
        if (catalogue) AddCatalogue();
        intros = EnemyIntroManager::Instance();
        // The handler captures this object's address, so an IntroArena has to stay where it was
        // built.
        intros->OnEnemyIntro.add([this](qs::EnemyParameters* p, const std::string& name, const std::string& desc,
                                        eng::Texture* portrait, eng::Texture* outline) {
            raised.push_back({p, name, desc, portrait, outline});
        });
        // The manager gets its first frames here, so tests begin with the saved text read and, if
        // there is a catalogue, its cards taken.
        arena.Step(2);
    }

    eng::Sim& sim() { return *arena.sim; }
    // Each call makes a further catalogue object, which lets a test add one late or add a second.
    void AddCatalogue() {
        eng::instantiate(sim().world(), *sim().content()->find_template("CustomisationCentralStandalone"))
            ->set_name("CustomisationCentralStandalone");
    }
    // The path matches the files made by IntroFiles, so "Brute" and "Thug" are the names that
    // resolve.
    qs::EnemyParameters* Kind(const std::string& name) { return arena.Asset<qs::EnemyParameters>("kinds/" + name); }
    // An arena enemy of the kind.
    eng::Object* Enemy(const std::string& kind) {
        // The enemy is spawned as a grunt and then given the kind's parameters, so the grunt
        // template serves for both kinds.
        qs::EnemyController* e = arena.Spawn("Grunt", 2);
        e->EnemyParameters = Kind(kind);
        return &e->object();
    }
    // The enemy travels as an object reference inside std::any, and a receiver has to cast to
    // exactly that type.
    static qs::GameplayEventPtr Meeting(eng::Object* enemy,
                                        IntroEventType type = IntroEventType::EnemyInIntroDistance) {
        return std::make_shared<qs::GameplayEvent>(type, std::any(enemy->ref()));
    }
    std::string Stored() { return sim().prefs().get_string("EnemyIntroState"); }

    // Declared first and so destroyed last: the manager and texture pointers below refer to things
    // living in this arena.
    controller_test::Arena arena;
    EnemyIntroManager* intros = nullptr;
    std::vector<IntroRaised> raised;
};

TEST(EnemyIntroManager, AFloorTakesItsCampaignCardsAndTheFirstBruteMeetingShowsOneIntro) {
    IntroArena a;
    ASSERT_EQ(a.intros->allEnemyIntros.size(), 3u);
    a.intros->SetEnemyIntro(0, 1, 1, false);
    ASSERT_TRUE(a.intros->IsEnemyIntroLevel());
    ASSERT_EQ(a.intros->currentEnemyIntroItems.size(), 1u);
    EXPECT_EQ(a.intros->currentEnemyIntroItems[0]->nameLocalisationKey, "ENEMY_BRUTE_NAME");

    // Through the bus: counted as seen at once, the pictures come later.
    eng::Object* brute = a.Enemy("Brute");
    // Sent through the distributor, so the manager sees it only once the arena steps. The later
    // calls go straight to RecieveEvent and take effect at once.
    qs::EventDistributor::Instance()->RecieveEvent(IntroArena::Meeting(brute));
    a.arena.Step();
    EXPECT_TRUE(a.intros->seenEnemies.contains(kBruteKey));
    EXPECT_TRUE(a.raised.empty()) << "the bundle is still loading";
    // The load runs across frames, so the test steps until the intro arrives and fails if the
    // limit is reached first.
    ASSERT_TRUE(a.sim().step_until([&] { return !a.raised.empty(); }, 10));

    const IntroRaised& r = a.raised[0];
    EXPECT_EQ(r.parameters, a.Kind("Brute"));
    EXPECT_EQ(r.nameKey, "ENEMY_BRUTE_NAME");
    EXPECT_EQ(r.descriptionKey, "ENEMY_BRUTE_NAME_DESC");
    ASSERT_NE(r.portrait, nullptr);
    ASSERT_NE(r.outline, nullptr);
    EXPECT_EQ(r.portrait->name, "portraits/brute");
    EXPECT_EQ(r.outline->name, "outlines/brute");
    // The manager holds the very textures it handed out, not copies of them.
    EXPECT_EQ(a.intros->currentEnemyIntroTexture, r.portrait);
    EXPECT_EQ(a.intros->currentEnemyOutlineTexture, r.outline);

    // Another kind, the same kind again and other events start nothing.
    a.intros->RecieveEvent(IntroArena::Meeting(a.Enemy("Thug")));
    // This is a new object of a kind already met. The seen set goes by kind, so it starts nothing.
    a.intros->RecieveEvent(IntroArena::Meeting(a.Enemy("Brute")));
    a.intros->RecieveEvent(IntroArena::Meeting(a.Enemy("Brute"), IntroEventType::EnemyInDistance));
    a.intros->RecieveEvent(nullptr);
    // Loads take several frames, so a wrongly started intro would only show later. Checking the
    // count without these steps would prove nothing.
    a.arena.Step(10);
    EXPECT_EQ(a.raised.size(), 1u);
    EXPECT_EQ(a.intros->seenEnemies.keys(), std::vector<std::string>{kBruteKey});

    // The endless card of the same kind shows once more.
    a.intros->SetEnemyIntro(0, 1, 1, true);
    // The endless flag replaces the campaign card with the endless one. Its seen key has its own
    // ending, so the earlier campaign meeting does not block it.
    ASSERT_EQ(a.intros->currentEnemyIntroItems.size(), 1u);
    a.intros->RecieveEvent(IntroArena::Meeting(a.Enemy("Brute")));
    // The second meeting comes while the first is still loading. It is ignored because the key
    // enters the seen set at the meeting, not when the pictures arrive.
    a.intros->RecieveEvent(IntroArena::Meeting(a.Enemy("Brute")));
    ASSERT_TRUE(a.sim().step_until([&] { return a.raised.size() == 2; }, 10));
    a.arena.Step(5);
    EXPECT_EQ(a.raised.size(), 2u);
    EXPECT_EQ(a.raised[1].nameKey, "ENDLESS_BRUTE");
    EXPECT_EQ(a.intros->seenEnemies.keys(), (std::vector<std::string>{kBruteKey, "Brute (EnemyParameters)Endless"}));

    // A floor without cards ignores meetings.
    a.intros->SetEnemyIntro(0, 0, 0, false);
    EXPECT_FALSE(a.intros->IsEnemyIntroLevel());
    // With the set emptied, only the lack of cards can stop the next meeting. Otherwise the Brute
    // already seen would hide the difference.
    a.intros->seenEnemies.clear();
    a.intros->RecieveEvent(IntroArena::Meeting(a.Enemy("Brute")));
    EXPECT_EQ(a.intros->seenEnemies.size(), 0u);
}

// An empty match accepts any kind, and the card is not used up by its first intro: one card gives
// an intro for the Thug and another for the Brute, each with its own seen key.
TEST(EnemyIntroManager, ACardWithoutAKindToMatchIntroducesWhoeverComesFirst) {
    IntroArena a(std::vector<IntroCardRow>{{.nameKey = "ANYONE", .match = ""}});
    a.intros->SetEnemyIntro(0, 1, 1, false);
    a.intros->RecieveEvent(IntroArena::Meeting(a.Enemy("Thug")));
    a.intros->RecieveEvent(IntroArena::Meeting(a.Enemy("Brute")));
    ASSERT_TRUE(a.sim().step_until([&] { return a.raised.size() == 2; }, 10)) << "the two load side by side";
    // Both loads were under way together, and the intros still came in the order of the meetings.
    EXPECT_EQ(a.raised[0].parameters, a.Kind("Thug"));
    EXPECT_EQ(a.raised[1].parameters, a.Kind("Brute"));
}

TEST(EnemyIntroManager, APackGivesItsPicturesAndAMissingBundleShowsNothing) {
    {
        IntroArena a;
        // The pack holds the portrait but no outline, so one picture is found and the other is
        // missing.
        const std::string pack =
            qs::PackWriter().Texture(qs::PackWriter::SolidTexture("portraits/brute", 2, 2, {1, 1, 1, 1})).Bytes();
        // The identifier is made from the bundle path with slash and dot turned into underscores:
        // "portraits/brute.bundle" is asked for as "portraits_brute_bundle". The source returns a
        // pointer to the local string, which must stay alive while packs are read.
        qs::QSConv::SetSource([&pack](std::string_view id) -> const std::string* {
            return id == "QSConv/portraits_brute_bundle" ? &pack : nullptr;
        });
        // Loaded here first to get the texture's address. The same address in the raised intro
        // shows that a repeated load gives the same texture.
        eng::Texture* portrait = qs::QSConv::LoadPack("portraits/brute.bundle")->FindTexture("portraits/brute");
        ASSERT_NE(portrait, nullptr);
        a.intros->SetEnemyIntro(0, 1, 1, false);
        a.intros->RecieveEvent(IntroArena::Meeting(a.Enemy("Brute")));
        // No step lies between the meeting and this check, so a pack raises the intro inside
        // RecieveEvent.
        ASSERT_EQ(a.raised.size(), 1u) << "a pack needs no wait";
        EXPECT_TRUE(a.sim().logged("[QS-CONV] enemy intro portraits/brute portrait=True outline=False"));
        // A missing outline is logged but does not stop the intro, which is raised with a null
        // outline.
        EXPECT_TRUE(a.sim().logged("texture not found outlines/brute in portraits/brute.bundle"));
        EXPECT_EQ(a.raised[0].portrait, portrait);
        EXPECT_EQ(a.raised[0].outline, nullptr);
    }
    {
        // No bundle has this portrait's name, so the load must fail.
        IntroArena a(std::vector<IntroCardRow>{{.portrait = "portraits/nobody"}});
        a.intros->SetEnemyIntro(0, 1, 1, false);
        a.intros->RecieveEvent(IntroArena::Meeting(a.Enemy("Brute")));
        a.arena.Step(10);
        EXPECT_TRUE(a.raised.empty());
        // The kind still counts as seen, since it was recorded before the load began. A failed
        // load therefore is not tried again at the next meeting.
        EXPECT_TRUE(a.intros->seenEnemies.contains(kBruteKey));
        // The failed request must have finished, not be left waiting.
        EXPECT_EQ(a.sim().bundles().in_flight(), 0u);
    }
}

TEST(EnemyIntroManager, ThePicturesAreDroppedWhenAWaveCompletesOrTheLevelIsLeft) {
    for (const char* ending : {"WaveCompleted", "LevelExit"}) {
        SCOPED_TRACE(ending);
        IntroArena a;
        a.intros->SetEnemyIntro(0, 1, 1, false);
        a.intros->RecieveEvent(IntroArena::Meeting(a.Enemy("Brute")));
        ASSERT_TRUE(a.sim().step_until([&] { return !a.raised.empty(); }, 10));
        // Taken before the event, to show that there was a picture to drop.
        const eng::Texture* portrait = a.intros->currentEnemyIntroTexture;
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->name, "portraits/brute") << "kept whole after its bundle unloaded";
        // The chosen level event calls its listeners directly, so the pointers must be null
        // straight after the raise, without a step.
        qs::LevelManager* level = qs::LevelManager::Instance();
        (std::string(ending) == "WaveCompleted" ? level->WaveCompleted : level->LevelExit).raise();
        EXPECT_EQ(a.intros->currentEnemyIntroTexture, nullptr);
        EXPECT_EQ(a.intros->currentEnemyOutlineTexture, nullptr);
    }
}

TEST(EnemyIntroManager, TheCardsAreTakenOnceTheCatalogueComes) {
    // The last argument leaves the catalogue out, so the manager starts with nothing to read.
    IntroArena a(kFloorCards, nullptr, false);
    a.arena.Step(3);
    // The manager keeps waiting without an error, and one step after the catalogue appears it
    // holds the three cards.
    EXPECT_TRUE(a.intros->allEnemyIntros.empty());
    a.AddCatalogue();
    a.arena.Step();
    EXPECT_EQ(a.intros->allEnemyIntros.size(), 3u);
    a.AddCatalogue();  // a second catalogue later adds nothing
    a.arena.Step(2);
    EXPECT_EQ(a.intros->allEnemyIntros.size(), 3u);
}

TEST(EnemyIntroManager, TheSavedTextReadsAsAKeyAndValueList) {
    struct Row {
        const char* name;
        const char* stored;  // none: nothing stored
        std::vector<std::string> seen;
        const char* error;  // an error line the load writes, if any
    };
    // Unknown pairs are skipped, repeats collapse into the first place, and a key without a value
    // is dropped. An unreadable version or timestamp ends the reading: "A" before it is kept and
    // "B" after it is never reached. Version 4 only logs a mismatch and its pairs are still read.
    const Row rows[] = {
        {"version 2",
         "Version|2|Timestamp|12/19/2026 11:20:48|EnemySeen|Brute (EnemyParameters)",
         {kBruteKey},
         nullptr},
        {"version 4",
         "Version|4|Timestamp|12/19/2026 11:20:48|EnemySeen|Brute (EnemyParameters)",
         {kBruteKey},
         "Version number mismatch expected 3 got 4"},
        {"a foreign pair between two seen pairs", "Version|1|EnemySeen|A|Colour|Red|EnemySeen|B", {"A", "B"}, nullptr},
        {"a seen pair twice", "Version|1|EnemySeen|A|EnemySeen|B|EnemySeen|A", {"A", "B"}, nullptr},
        {"a key at the end", "Version|1|EnemySeen|A|EnemySeen", {"A"}, nullptr},
        {"version x", "EnemySeen|A|Version|x|EnemySeen|B", {"A"}, nullptr},
        {"a timestamp of another form", "EnemySeen|A|Timestamp|2026-12-19 11:20:48|EnemySeen|B", {"A"}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IntroArena a(kFloorCards, row.stored);
        // Counted before expect_error below, which marks the line as expected.
        EXPECT_EQ(a.sim().unclaimed_errors().size(), row.error ? 1u : 0u);
        if (row.error) {
            EXPECT_TRUE(a.sim().logged(row.error));
            a.sim().expect_error(row.error);
        }
        EXPECT_EQ(a.intros->seenEnemies.keys(), row.seen);
        EXPECT_EQ(a.Stored(), row.stored) << "a load that finds a text writes nothing";
    }
}

TEST(EnemyIntroManager, NothingStoredIsAnsweredByAnEmptySaveAtStart) {
    IntroArena a;
    // An empty set is still written as a header with version and time, so the next start finds a
    // text.
    EXPECT_EQ(a.Stored(), "Version|1|Timestamp|01/01/2026 12:00:00");
    // Its own first save, the tutorial manager's, which the level manager brings at start, and
    // the remaster's movie fix, once per install before the first scene.
    EXPECT_EQ(a.sim().prefs().save_count(), 3);
}

TEST(EnemyIntroManager, TheSetIsSavedOnPauseOnQuitAndByClear) {
    // Starting from a stored text avoids the first save at start, so any change in the text comes
    // from the steps below.
    IntroArena a(kFloorCards, "Version|1|Timestamp|01/01/2026 12:00:00");
    // Inserting into the set does not write anything by itself. The text stays old until a pause,
    // a quit or a clear.
    a.intros->seenEnemies.insert(kBruteKey);
    a.intros->seenEnemies.insert("Thug (EnemyParameters)Endless");
    const std::string both =
        "Version|1|Timestamp|01/01/2026 12:00:00|EnemySeen|Brute (EnemyParameters)|EnemySeen|Thug "
        "(EnemyParameters)Endless";

    a.sim().pause(false);
    a.arena.Step();
    EXPECT_EQ(a.Stored(), "Version|1|Timestamp|01/01/2026 12:00:00") << "resuming saves nothing";
    a.sim().pause(true);
    // Saved within the pause call, with no frame in between.
    EXPECT_EQ(a.Stored(), both);
    a.sim().pause(false);

    // The time written is the wall clock's.
    a.sim().prefs().set_string("EnemyIntroState", "");
    // The stored text was emptied first, so what is read after quitting must be a new save. The
    // simulated time appears month first, as 12/19/2026 11:20:48.
    a.sim().engine().set_wall_clock(
        eng::WallClock::simulated(eng::DateTime::from_ymdhms(2026, 12, 19, 11, 20, 48), 0, a.sim().clock()));
    a.sim().quit();
    EXPECT_EQ(a.Stored(),
              "Version|1|Timestamp|12/19/2026 11:20:48|EnemySeen|Brute (EnemyParameters)|EnemySeen|Thug "
              "(EnemyParameters)Endless");
}

TEST(EnemyIntroManager, ClearEmptiesTheSetAndSaves) {
    IntroArena a(kFloorCards, "Version|1|Timestamp|01/01/2026 12:00:00|EnemySeen|A");
    ASSERT_EQ(a.intros->seenEnemies.size(), 1u);
    // Clear writes at once, so the old pair for "A" is gone from the stored text too and cannot
    // return at the next load.
    a.intros->Clear();
    EXPECT_EQ(a.intros->seenEnemies.size(), 0u);
    EXPECT_EQ(a.Stored(), "Version|1|Timestamp|01/01/2026 12:00:00");
}

// The saved text is split on '|', so a key holding one would read back as other pairs. Such keys
// are skipped while "A" and "B" around them are kept, and two bad keys give one error together.
TEST(EnemyIntroManager, AKeyHoldingTheSeparatorIsLeftOutWithOneError) {
    IntroArena a;
    a.intros->seenEnemies.insert("A");
    a.intros->seenEnemies.insert("Bad|Key");
    a.intros->seenEnemies.insert("Worse|Key|");
    a.intros->seenEnemies.insert("B");
    // Registered before the save that writes the error.
    a.sim().expect_error("holds '|'");
    a.intros->Save();
    int errors = 0;
    // Each comparison adds 0 or 1, so this counts the error records in the whole log.
    for (const eng::LogRecord& r : a.sim().log()) errors += r.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(a.Stored(), "Version|1|Timestamp|01/01/2026 12:00:00|EnemySeen|A|EnemySeen|B");

    // What was written reads back to the keys that could be kept.
    a.intros->seenEnemies.clear();
    // The set was emptied just before, so the keys found afterwards can only come from the text.
    a.intros->Load();
    EXPECT_EQ(a.intros->seenEnemies.keys(), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
