// Start-up glue: the quality level from the device, the components that follow it, the build's
// publisher settings and the version text.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "core/boot.hpp"
#include "core/build_publisher_settings.hpp"
#include "core/device_quality.hpp"
#include "core/quorvix_sdk.hpp"
#include "engine/content/content.hpp"
#include "engine/platform/platform.hpp"
#include "tests/core/core_fixture.hpp"

namespace {

using qs::BuildPublisherSettings;
using qs::DeviceQuality_Android;
using qs::QualityChooser;
using qs::QualityThreshold_Android;
using qs::ShaderLodQuality;

// Builds a simulation on a device with the given model and memory in megabytes, starting at the
// given quality level. The tests pass -1 for unknown memory.
std::unique_ptr<eng::Sim> quality_sim(std::string model, int memory, int level,
                                      std::map<std::string, std::string> extra = {}) {
    register_game_types();
    eng::SimOptions o;
    o.files = core_test::base_files();
    // An extra file replaces a base file with the same path.
    for (auto& [k, v] : extra) o.files[k] = v;
    o.device = {.model = std::move(model), .memory_mb = memory};
    o.quality = level;
    return std::make_unique<eng::Sim>(std::move(o));
}

// A chooser on a fresh object, run at once.
int choose(eng::Sim& sim, const QualityChooser& fields) {
    // The world has to create the component, so the caller's chooser only carries settings, which
    // are copied over field by field. Choose is then called directly, without waiting for a frame
    // to start the component.
    auto* chooser = sim.world().create_object("Quality")->add<QualityChooser>();
    chooser->Android_Quality = fields.Android_Quality;
    chooser->AndroidQuality_Thresholds = fields.AndroidQuality_Thresholds;
    chooser->ShaderQualities = fields.ShaderQualities;
    chooser->Choose();
    // Read from the platform rather than from the chooser, because the platform's level is what
    // the choice is meant to change.
    return eng::platform().quality.level();
}

// Pairs of minimum memory and level. With 1500 MB the first entry asks too much and the second
// fits, which gives level 2; the last entry takes whatever is left, down to 0 MB.
const std::vector<QualityThreshold_Android> kFalling{{2000, 3}, {1000, 2}, {0, 0}};

TEST(QualityChooser, ModelEntriesDecideAndTheLastMatchWins) {
    auto sim = quality_sim("Phone X", 1500, 4);
    QualityChooser fields;
    // Entries a and c both name this model, with levels 1 and 3, and c wins as the later one.
    // Memory would have given 2, so a result of 3 also shows that the thresholds were not used.
    fields.Android_Quality = {{"a", "Phone X", 1}, {"b", "Other", 5}, {"c", "Phone X", 3}};
    fields.AndroidQuality_Thresholds = kFalling;
    EXPECT_EQ(choose(*sim, fields), 3);
    EXPECT_TRUE(eng::platform().quality.last_change_applied_expensive());
}

TEST(QualityChooser, NegativeModelQualityKeepsTheLevelAndSkipsMemory) {
    auto sim = quality_sim("Phone X", 1500, 4);
    QualityChooser fields;
    // A matching entry settles the choice even when its level is negative: the starting level 4
    // stays, and the thresholds, which would have given 2, are not tried.
    fields.Android_Quality = {{"a", "Phone X", -1}};
    fields.AndroidQuality_Thresholds = kFalling;
    EXPECT_EQ(choose(*sim, fields), 4);
}

TEST(QualityChooser, FirstFittingMemoryThresholdWinsWhateverTheOrder) {
    struct Case {
        std::string model;
        int memory;
        std::vector<QualityThreshold_Android> thresholds;
        int expected;
    };
    // No threshold in the table carries level 4, the starting level, so an expected 4 means that
    // the level was left alone.
    const std::vector<Case> cases{
        {"Unlisted", 1500, kFalling, 2},
        {"Unlisted", 2500, kFalling, 3},
        {"", 1500, kFalling, 2},                                // no model: memory decides
        {"Unlisted", 1500, {{0, 0}, {1000, 2}, {2000, 3}}, 0},  // rising order: always the first
        {"Unlisted", -1, kFalling, 4},                          // unknown memory: default kept
        {"Unlisted", 500, {{1000, 2}}, 4},                      // nothing fits
        {"Unlisted", 1500, {{1000, -1}, {0, 1}}, 4},            // a negative level changes nothing
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << c.model << ", " << c.memory << " MB");
        // A new simulation for each row puts the level back to 4, so one row's choice cannot leak
        // into the next.
        auto sim = quality_sim(c.model, c.memory, 4);
        QualityChooser fields;
        // No row uses this model, so the entry never matches and the choice falls to memory.
        fields.Android_Quality = {{"x", "Phone X", 1}};
        fields.AndroidQuality_Thresholds = c.thresholds;
        EXPECT_EQ(choose(*sim, fields), c.expected);
    }
}

TEST(QualityChooser, ShaderDetailAndFrameRateFollowTheLevel) {
    // The second number is the highest level an entry serves. Level 1 is above the 0 of the first
    // entry but within the 2 of the second, so it gets 400; level 3 is above both and gets no
    // entry.
    const std::vector<ShaderLodQuality> shaders{{200, 0}, {400, 2}};
    {
        // With unknown memory and no model entries the chooser keeps the level given here, so each
        // block picks its level directly.
        auto sim = quality_sim("Phone X", -1, 1);
        QualityChooser fields;
        fields.ShaderQualities = shaders;
        choose(*sim, fields);
        EXPECT_EQ(eng::platform().quality.max_shader_lod(), 400);
        EXPECT_EQ(eng::platform().app.target_frame_rate(), 60);
    }
    {
        auto sim = quality_sim("Phone X", -1, 3);
        // An arbitrary marker that no entry contains: finding it again shows that the limit was
        // not written.
        eng::platform().quality.set_max_shader_lod(123);
        QualityChooser fields;
        fields.ShaderQualities = shaders;
        choose(*sim, fields);
        EXPECT_EQ(eng::platform().quality.max_shader_lod(), 123);
    }
    {
        auto sim = quality_sim("Phone X", -1, 0);
        // Even with no settings at all the frame rate is set from the level: 30 at level 0,
        // against 60 at level 1 above.
        choose(*sim, {});
        EXPECT_EQ(eng::platform().app.target_frame_rate(), 30);
    }
}

TEST(QualityChooser, RunsWhenItStartsFromSceneData) {
    auto sim = quality_sim("Phone X", 3000, 0,
                           {{"scenes/Q.json", R"({"roots":[{"name":"Q","components":[{"type":"core.QualityChooser",
                              "fields":{"AndroidQuality_Thresholds":[{"DeviceMemoryMinimum":2000,"Quality":3}]}}]}]})"}});
    // Choose is not called here. The component has to run it on its own start, and 3000 MB meets
    // the minimum of 2000, which lifts the level from 0 to 3.
    ASSERT_TRUE(sim->load_scene_now("Q"));
    sim->step();
    EXPECT_EQ(eng::platform().quality.level(), 3);
}

// ---------------------------------------------------------------------------------------------

const std::map<std::string, std::string> kTemplates{
    {"resources/FxHigh.json", R"({"name":"FxHigh"})"},
    {"resources/FxLow.json", R"({"name":"FxLow"})"},
};

TEST(DeviceSpecificObject, CopiesTheFirstFittingTemplateUnderItself) {
    auto sim = quality_sim("Phone X", -1, 2, kTemplates);
    const eng::Template* high = eng::Resources::load<eng::Template>("FxHigh");
    const eng::Template* low = eng::Resources::load<eng::Template>("FxLow");
    // The rest of the test compares against these pointers, so a template that failed to load must
    // stop it here.
    ASSERT_TRUE(high && low);

    eng::Object* holder = sim->world().create_object("Holder");
    holder->set_position({1, 2, 3});
    auto* dso = holder->add<qs::DeviceSpecificObject>();
    // Entries are tried in order at level 2. The first needs level 3, the second fits but has no
    // template and is passed over, and the third needs only 1, so the low template is copied.
    dso->deviceSpecificPrefab = {
        {3, eng::TemplateRef(high)}, {0, eng::TemplateRef(nullptr)}, {1, eng::TemplateRef(low)}};
    int called = 0;
    // Set before the first step, because the copy is made when the component starts, in that step.
    dso->dsoInstantiated = [&called] { ++called; };
    sim->step();

    ASSERT_EQ(holder->children().size(), 1u);
    EXPECT_EQ(holder->children()[0]->name(), "FxLow(Clone)");
    EXPECT_EQ(holder->children()[0]->position(), (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(called, 1);

    // The level must now equal the entry's own. No entry has level 2, so Choose returns null,
    // while level 1 still finds the low template.
    dso->ExactMatch = true;
    EXPECT_EQ(dso->Choose(2), nullptr);
    EXPECT_EQ(dso->Choose(1)->prefab.get(), low);
}

TEST(DeviceSpecificEnabler, ShowsObjectsOrEnablesComponentsFromTheMinimumLevel) {
    // The level is 2 and the minimum is inclusive: a minimum of 2 keeps the object and a minimum
    // of 3 hides it.
    const std::string scene = R"({"roots":[
        {"name":"Shown","components":[{"type":"core.DeviceSpecificEnabler","fields":{"minQuality":2}}]},
        {"name":"Hidden","components":[{"type":"core.DeviceSpecificEnabler","fields":{"minQuality":3}}]},
        {"name":"Parts","components":[
            {"type":"core.QualityChooser"},
            {"type":"core.DeviceSpecificEnabler","fields":{"minQuality":3,"AffectGameObject":false,
               "affectedComponents":[{"$obj":"Parts","$comp":"core.QualityChooser"}]}}]}]})";
    auto sim = quality_sim("Phone X", -1, 2, {{"scenes/E.json", scene}});
    ASSERT_TRUE(sim->load_scene_now("E"));
    EXPECT_NE(sim->world().find("Shown"), nullptr);
    EXPECT_EQ(sim->world().find("Hidden"), nullptr);
    // With AffectGameObject false the object itself stays and can be found; only the components
    // listed are disabled.
    eng::Object* parts = sim->world().find("Parts");
    ASSERT_NE(parts, nullptr);
    EXPECT_FALSE(parts->get<QualityChooser>()->enabled());
}

// ---------------------------------------------------------------------------------------------

TEST(BuildPublisherSettings, IdentifierByPublisherEditionAndStore) {
    using P = BuildPublisherSettings::Publisher;
    using S = BuildPublisherSettings::AndroidIAPProvider;
    struct Case {
        P publisher;
        std::string edition;
        S store;
        std::string expected;
    };
    // The first two publishers share one identifier whatever the edition and store. For the third,
    // the edition picks the stem and the store the ending: Amazon gives "kindle", other stores
    // give "gplay" for EBO but "play" for PUX. An edition that is not known gets the bare name.
    const std::vector<Case> cases{
        {P::Harrowglade, "EBO", S::Amazon, "com.harrowglade.quellstar"},
        {P::Ostrevy, "PUX", S::GooglePlay, "com.harrowglade.quellstar"},
        {P::Tessavane, "EBO", S::Amazon, "com.tessavane.quellstar.android.ebokindle"},
        {P::Tessavane, "EBO", S::Samsung, "com.tessavane.quellstar.android.ebogplay"},
        {P::Tessavane, "PUX", S::Amazon, "com.tessavane.quellstar.android.puxkindle"},
        {P::Tessavane, "PUX", S::Dummy, "com.tessavane.quellstar.android.puxplay"},
        {P::Tessavane, "XYZ", S::Amazon, "com.tessavane.quellstar"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildPublisherSettings::GetIdentifierName(c.publisher, c.edition, c.store), c.expected)
            << "publisher " << int(c.publisher) << ", " << c.edition << ", store " << int(c.store);
    // Without arguments the build's own settings are used; they give the same name as the EBO row
    // with a store other than Amazon.
    EXPECT_EQ(BuildPublisherSettings::GetIdentifierName(), "com.tessavane.quellstar.android.ebogplay");
}

TEST(BuildPublisherSettings, ServiceSettingsDefaultToNone) {
    // The outputs start with values unlike the defaults, so the checks prove that the calls write
    // to them instead of leaving them untouched.
    int gameId = -1;
    std::string key = "x", personal = "y";
    BuildPublisherSettings::GetSwrveKey(gameId, key);
    EXPECT_EQ(gameId, 0);
    EXPECT_EQ(key, "");
    BuildPublisherSettings::GetSwrveKeyForResourceUpdates(key, personal);
    EXPECT_EQ(key + personal, "");
    EXPECT_EQ(BuildPublisherSettings::GetFacebookAppId(true), "");
    EXPECT_EQ(BuildPublisherSettings::GetFlurryAndroidKey() + BuildPublisherSettings::GetFlurryIOSKey(), "");
    EXPECT_EQ(BuildPublisherSettings::GetFacebookAppNamespace(), "dadivudedaru");
    EXPECT_EQ(BuildPublisherSettings::GetFacebookPlistExtension(false), "Tessavane");
    // Without a base address every player-database address stays as written.
    EXPECT_EQ(BuildPublisherSettings::AmazonUrlBaseName(), "");
    EXPECT_EQ(BuildPublisherSettings::GetAmazonUrl("https://h/api/player/load"), "https://h/api/player/load");
}

TEST(BuildPublisherSettings, AmazonUrlSplitsAtTheLastApiWithTextOnBothSides) {
    // Replaces everything in front of the chosen "/api/", scheme and host included; the path from
    // there on is kept.
    const std::string base = "https://db.example";
    struct Case {
        std::string in, out;
    };
    // An address is rewritten only if it starts with http or https and has text both before and
    // after an "/api/". One that does not fit, such as an ftp address or one ending in a newline,
    // comes back unchanged.
    const std::vector<Case> cases{
        {"https://h/api/player/load", base + "/api/player/load"},
        {"http://h/api/x", base + "/api/x"},
        {"https://h/api/x/api/", base + "/api/x/api/"},  // the last "/api/" has nothing after it
        {"https://h/api/a/api/b", base + "/api/b"},      // greedy host part: the last one
        {"https://h/x", "https://h/x"},
        {"https:///api/x", "https:///api/x"},  // nothing between scheme and "/api/"
        {"https://h/api/", "https://h/api/"},
        {"ftp://h/api/x", "ftp://h/api/x"},
        {"https://h/api/x\n", "https://h/api/x\n"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildPublisherSettings::GetAmazonUrl(c.in, base), c.out) << c.in;
    EXPECT_EQ(BuildPublisherSettings::GetAmazonUrl("https://h/api/x", ""), "https://h/api/x");
    // A long address is matched without recursion.
    std::string longPath = "https://h/" + std::string(200000, 'a') + "/api/z";
    // The host part runs to more than 200,000 characters here. A matcher that recurses for each
    // character, as common std::regex implementations do, could run out of stack on it.
    EXPECT_EQ(BuildPublisherSettings::GetAmazonUrl(longPath, base), base + "/api/z");
}

// ---------------------------------------------------------------------------------------------

TEST(ApplicationInfo, VersionIsTheFirstLineOfItsResource) {
    // Either break character ends a line, and breaks at the start are skipped, so "\r\n\n4.0\rx"
    // gives "4.0". Text with nothing but breaks, or no text, gives the second argument.
    EXPECT_EQ(qs::ApplicationInfo::FirstLine("2.3.1\r\nbuild 7", "1.0"), "2.3.1");
    EXPECT_EQ(qs::ApplicationInfo::FirstLine("\r\n\n4.0\rx", "1.0"), "4.0");
    EXPECT_EQ(qs::ApplicationInfo::FirstLine("\r\n", "1.0"), "1.0");
    EXPECT_EQ(qs::ApplicationInfo::FirstLine("", "1.0"), "1.0");
    {
        auto sim = quality_sim("Phone X", -1, 0, {{"resources/ApplicationInfo.txt", "2.3.1\r\nbuild 7"}});
        EXPECT_EQ(qs::ApplicationInfo::Instance().AppVersion, "2.3.1");
    }
    // The simulation before this one had the resource and this one does not. Getting the default
    // shows that the version is read again and not kept from the earlier run.
    auto sim = quality_sim("Phone X", -1, 0);
    EXPECT_EQ(qs::ApplicationInfo::Instance().AppVersion, "1.0");
}

// ---------------------------------------------------------------------------------------------

TEST(ShaderContainer, SceneInstancesSurviveLoadsAndTheFirstStaysRegistered) {
    const std::string scene = R"({"roots":[{"name":"Shaders","components":[{"type":"core.ShaderContainer"}]},
                                          {"name":"Ios","components":[{"type":"core.IosUtils"}]}]})";
    auto sim = quality_sim("Phone X", -1, 0, {{"scenes/S.json", scene}});
    ASSERT_TRUE(sim->load_scene_now("S"));
    qs::ShaderContainer* shaders = qs::ShaderContainer::Instance();
    ASSERT_NE(shaders, nullptr);
    EXPECT_EQ(shaders->object().name(), "Shaders");
    ASSERT_TRUE(sim->load_scene_now("S"));  // the scene again: a second container arrives
    // The first container outlived the second load, so the pointer is still good, and the newcomer
    // did not take its place as the instance.
    EXPECT_EQ(qs::ShaderContainer::Instance(), shaders);
    // Being persistent is what carries the object through a scene load; without it the registered
    // container would go with its scene.
    EXPECT_TRUE(shaders->object().persistent());
    ASSERT_NE(qs::IosUtils::Instance(), nullptr);
    EXPECT_TRUE(qs::IosUtils::Instance()->object().persistent());
    EXPECT_TRUE(qs::IosUtils::IsAtLeastIos7());
}

TEST(QuorvixSDK_BridgeTrigger, TriggersAfterItsDelayOfRealTimeAndResetsWhenDisabled) {
    auto sim = quality_sim("Phone X", -1, 0);
    auto* trigger = sim->world().create_object("Offers")->add<qs::QuorvixSDK_BridgeTrigger>();
    trigger->DelayBeforeStart = 1;
    sim->clock().set_time_scale(0);  // real time, not game time
    // These 63 frames end just short of the one-second delay, and the two that follow pass it.
    sim->steps(63);
    EXPECT_FALSE(trigger->triggered);
    sim->steps(2);
    EXPECT_TRUE(trigger->triggered);
    // Disabling clears the flag at once, with no frame in between.
    trigger->set_enabled(false);
    EXPECT_FALSE(trigger->triggered);
    trigger->set_enabled(true);
    sim->step();
    // Enabling starts the delay over: one frame later the trigger has not fired, although more
    // than a second has passed since it was created.
    EXPECT_FALSE(trigger->triggered);
    EXPECT_EQ(qs::QuorvixTerms::urlForEULA() + qs::QuorvixTerms::urlForTOS() + qs::QuorvixTerms::urlForPrivacyPolicy(),
              "");
}

}  // namespace
