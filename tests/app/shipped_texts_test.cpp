// The shipped texts: the persistent host carries the localisation, so after boot a shipped key
// reads as its English text, the combo notice shows a combo's name, and a device whose language
// ships its own texts gets those. Every shipped district and tower has its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "app/register_types.hpp"
#include "combat/combo.hpp"
#include "combat/input_recognition_manager.hpp"
#include "core/localization.hpp"
#include "core/singleton.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_combo_notifier.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/game_parameters.hpp"

namespace {

namespace fs = std::filesystem;

// QS_SOURCE_DIR has to be a string literal set by the build, so the content is found whatever
// folder the tests are started from.
const std::string kContent = std::string(QS_SOURCE_DIR) + "/content";

// Reads each regular file below kContent into memory, keyed by its path relative to that folder
// with forward slashes on every platform. A test can then add or replace an entry such as
// "resources/German.txt" without touching the disk. Binary mode keeps the bytes as stored, with no
// line-ending translation.
std::map<std::string, std::string> shipped_files() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files[fs::relative(entry.path(), kContent).generic_string()] = text.str();
    }
    return files;
}

TEST(ShippedTexts, AfterBootAShippedKeyReadsInEnglishAndTheComboNoticeShowsTheName) {
    register_game_types();
    eng::Sim sim({.content = kContent});
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));

    qs::Localization* texts = qs::Localization::instance();
    ASSERT_NE(texts, nullptr);
    // Comparing the two addresses shows that the localisation sits on the persistent host's own
    // object; a second instance elsewhere would fail here.
    EXPECT_EQ(&texts->object(), &qs::SingletonBehaviourManager::Instance()->object());
    EXPECT_EQ(qs::Localization::Localize("COMBO_ONE_TWO"), "One Two!");
    EXPECT_EQ(texts->language(), "English");

    qs::InputRecognitionManager* m = qs::InputRecognitionManager::Instance();
    ASSERT_NE(m, nullptr);
    // The combo list is searched only once the manager reports itself ready, which may come some
    // steps after the title screen.
    ASSERT_TRUE(sim.step_until([&] { return m->inited; }, 10));
    qs::ComboPtr one_two;
    for (const qs::ComboPtr& c : m->allCombos)
        if (c->Definition && c->Definition->name == "One Two") one_two = c;
    ASSERT_NE(one_two, nullptr);
    // The readouts are built straight from their template, so no fight has to be loaded to see a
    // notice.
    eng::Object* hud = eng::instantiate(sim.world(), *sim.content()->find_template("hud/ComboReadouts"));
    auto* notifier = hud->find_child("ComboNotifier")->get<qs::HUDComboNotifier>();
    sim.step();  // its slots are taken when it starts
    // No step runs between this call and the size check, so the combo must already be queued when
    // start_routine returns.
    notifier->start_routine(notifier->PushDisplayCombo(one_two));
    ASSERT_EQ(notifier->displayCombos.size(), 1u);
    // The exclamation mark tells the sources apart: the definition's name is "One Two", the
    // English text is "One Two!", and the label shows that text in capitals.
    EXPECT_EQ(notifier->notifiers.at(0).nameTransform->get<eng::ui::Label>()->text(), "ONE TWO!");
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

// The map's tower panel names every district and tower, the endless ones too, by its text.
TEST(ShippedTexts, EveryShippedDistrictAndTowerHasItsName) {
    register_game_types();
    eng::Sim sim({.content = kContent});
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    const qs::GameParameters* params = eng::Resources::load<qs::GameParameters>("GameParams");
    ASSERT_NE(params, nullptr);
    // The endless district is held apart from the Districts list, so it is appended here and goes
    // through the same checks. The vector only borrows its pointers from params.
    std::vector<const qs::DistrictParameters*> districts;
    for (const auto& district : params->Districts) districts.push_back(district.get());
    districts.push_back(params->EndlessDistrict.get());
    for (const qs::DistrictParameters* district : districts) {
        ASSERT_NE(district, nullptr);
        SCOPED_TRACE(district->DistrictName);
        // A text that starts with "ERROR:" counts as a missing name. EXPECT lets the loop go on,
        // so one run reports every nameless district and tower, while a null entry ends the test.
        EXPECT_FALSE(district->DisplayName().starts_with("ERROR:")) << district->DisplayName();
        for (const auto& tower : district->TowerWithinDistrict) {
            ASSERT_NE(tower.get(), nullptr);
            SCOPED_TRACE(tower->TowerName);
            EXPECT_FALSE(tower->TowerDisplayName().starts_with("ERROR:")) << tower->TowerDisplayName();
        }
    }
}

TEST(ShippedTexts, TheDevicesLanguageIsReadWhereItsTextsShipElseEnglish) {
    register_game_types();
    struct Case {
        const char* locale;
        const char* language;
        const char* text;
    };
    const Case cases[] = {
        {"en_GB.UTF-8", "English", "One Two!"},
        {"fr_FR.UTF-8", "English", "One Two!"},  // no French texts ship
        {"", "English", "One Two!"},             // no locale at all
        {"de_DE.UTF-8", "German", "Eins, zwei!"},
    };
    std::map<std::string, std::string> files = shipped_files();
    // The German table exists only in this map and holds a single key, which is enough to tell it
    // from the English one.
    files["resources/German.txt"] = "COMBO_ONE_TWO = Eins, zwei!\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Each row boots a Sim of its own, since the locale is handed over when the Sim is built.
        eng::Sim sim({.files = files, .locale = c.locale});
        sim.start();
        // Nothing is stepped first: the language must be settled by the time start returns.
        EXPECT_EQ(qs::Localization::Localize("COMBO_ONE_TWO"), c.text);
        qs::Localization* texts = qs::Localization::instance();
        ASSERT_NE(texts, nullptr);
        EXPECT_EQ(texts->language(), c.language);
        // Falling back to English has to be silent, so the French and empty rows may leave no
        // error either.
        EXPECT_TRUE(sim.unclaimed_errors().empty());
    }
}

}  // namespace
