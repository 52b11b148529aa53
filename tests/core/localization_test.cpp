// Texts by key: the two language-file readers, choosing and loading a language, lookups, the UI
// refresh broadcast, and the state-machine actions that fetch and push localised texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/device_locale.hpp"
#include "core/helpers_register.hpp"
#include "core/language_files.hpp"
#include "core/localization.hpp"
#include "core/localization_actions.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/ui/widgets.hpp"
#include "tests/core/core_fixture.hpp"

namespace {

using namespace qs;
namespace LF = qs::LanguageFiles;

// Each call starts with an empty table, so a test sees the entries of its own text and nothing
// carried over.
LocalisedTable kv(std::string_view text) {
    LocalisedTable t;
    LF::ReadKeyValue(text, t);
    return t;
}

TEST(LanguageFiles, KeyValueLines) {
    // Five lines leave one entry. The comment, the key without a value and the value without a key
    // are dropped, and the second Title replaces the first.
    LocalisedTable five = kv("// a comment\nTitle = Hello/n World\r\nEmpty=\n=x\nTitle=Bye");
    ASSERT_EQ(five.size(), 1u);
    EXPECT_EQ(five.at("Title"), "Bye");

    struct Case {
        const char *text, *key, *value;
    };
    // The line splits at its first equals sign, so "a=b=c" gives a and "b=c". "/n" becomes a line
    // break and swallows the blanks after it, but a lone slash stays. Bytes that are not valid
    // UTF-8 pass through unchanged. The literal is split before "Bom" because its B would
    // otherwise be read as part of the hex escape.
    for (const Case& c : {Case{"Greeting = Hi/n   there", "Greeting", "Hi\nthere"}, Case{"a=b=c", "a", "b=c"},
                          Case{"\t\tIndented\t= yes ", "Indented", "yes"},
                          Case{"\xEF\xBB\xBF"
                               "Bom=kept",
                               "Bom", "kept"},
                          Case{"Bytes=\xff\xfe/nend", "Bytes", "\xff\xfe\nend"}, Case{"K=a/n/n b/", "K", "a\n\nb/"},
                          Case{"\x01\x02"
                               "X=1\r\r",
                               "X", "1"}}) {
        LocalisedTable t = kv(c.text);
        ASSERT_EQ(t.size(), 1u) << c.text;
        EXPECT_EQ(t.at(c.key), c.value) << c.text;
    }
    // A comment stays a comment even when it holds an equals sign, and a value of nothing but
    // blanks counts as empty, so its key is not stored.
    for (const char* nothing : {"", "\n\r\n", "no equals", "   =   ", "//Key=Value", "Key =  \t", "\xEF\xBB\xBF"})
        EXPECT_TRUE(kv(nothing).empty()) << nothing;
}

TEST(LanguageFiles, XmlSheets) {
    const char* sheet =
        "<?xml version=\"1.0\"?><Sheet>\n"
        "<Key>K</Key><English attr=\"x\">Hi/n  you</English><French>Salut</French>\n"
        "<Key> Pad </Key><French>Seul</French><English>  padded  </English>\n"
        "<Key>K</Key><English>Again</English>\n"
        "</Sheet>";
    LocalisedTable t;
    // The result counts the texts read, not the keys. K, Pad and K again make 3, while the table
    // holds 2.
    EXPECT_EQ(LF::ReadXmlSheet(sheet, "English", t), 3u);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.at("K"), "Again") << "the later text of a repeated key";
    EXPECT_EQ(t.at("Pad"), "padded");

    // K is checked in a text of its own, because in the full sheet the later "Again" hides the
    // first value. It also shows that neither the XML header nor the Sheet element is needed.
    LocalisedTable first;
    LF::ReadXmlSheet("<Key>K</Key><English attr=\"x\">Hi/n  you</English><French>Salut</French>", "English", first);
    EXPECT_EQ(first.at("K"), "Hi\nyou");
    LocalisedTable fr;
    // The order of languages within a record does not matter: Pad lists French first. The last
    // record for K has no French, so "Salut" is not replaced.
    LF::ReadXmlSheet(sheet, "French", fr);
    EXPECT_EQ(fr.at("K"), "Salut");
    EXPECT_EQ(fr.at("Pad"), "Seul");

    // Damaged sheets give what came before the damage.
    struct Case {
        const char* text;
        size_t entries;
    };
    // A text counts once its key and its closing tag have both been read. In the first case A is
    // complete and B is cut off inside a tag, which gives 1. A missing or empty key gives no
    // entry.
    for (const Case& c :
         {Case{"<Key>A</Key><English>a</English><Key>B</Key><English", 1}, Case{"<Key>A</Key><English>never closed", 0},
          Case{"<English>no key</English>", 0}, Case{"<Key></Key><English>empty key</English>", 0}, Case{"<<<>>>", 0},
          Case{"", 0}, Case{"<Key>A</Key><English/>x<English>y</English>", 1}}) {
        LocalisedTable d;
        EXPECT_EQ(LF::ReadXmlSheet(c.text, "English", d), c.entries) << c.text;
    }
}

// Counts "OnLocalize" messages.
struct LocalizeProbe : eng::Behaviour {
    int count = 0;
    // The broadcast finds its handler by the name registered here, so this text has to match the
    // message exactly.
    static void describe(eng::TypeBuilder<LocalizeProbe>& b) {
        b.method("OnLocalize", [](LocalizeProbe& p) { ++p.count; });
    }
};

// A web-page button's designer list of addresses.
struct WebButton : eng::Behaviour {
    std::vector<LocalisedURL> urls;
    // The field name must equal the "urls" key in the Help scene, and the type is registered as
    // test.WebButton, the name that scene uses.
    static void describe(eng::TypeBuilder<WebButton>& b) { b.field("urls", &WebButton::urls); }
};

std::map<std::string, std::string> files() {
    auto f = core_test::base_files();
    // English is listed twice, and after French, so the test can tell the first match from the
    // first entry and from the last match.
    f["scenes/Help.json"] = R"({"roots":[{"name":"Help","components":[{"type":"test.WebButton","fields":{"urls":[
        {"Language":"French","URL":"https://example.org/fr"},
        {"Language":"English","URL":"https://example.org/en"},
        {"Language":"English","URL":"https://example.org/en-later"}]}}]}]})";
    f["resources/Localization/English.txt"] =
        "Title=Hello\nGreeting = Hi/n   there\nFloor=Floor {0} of {1}\nCoins={0} {{coin}} {";
    // German sits in the Localization folder and is listed by the tests that use it. Spanish lies
    // at the root of the resources, where its bare name is its path, so it can be found without
    // being listed.
    f["resources/Localization/German.txt"] = "Title=Hallo";
    f["resources/Spanish.txt"] = "Title=Hola";
    f["resources/Sheets/First.txt"] = "<Key>A</Key><English>First A</English><French>Premier A</French>";
    f["resources/Sheets/Second.txt"] = "<Key>B</Key><English>Second B</English><French>Second B fr</French>";
    return f;
}

class LocalizationTest : public ::testing::Test {
protected:
    // The types are registered before the simulation is built, so the names used in scene files
    // are known by the time a scene loads.
    void SetUp() override {
        register_core_types();
        register_helpers_types();
        eng::register_type<LocalizeProbe>("test.LocalizeProbe");
        eng::register_type<WebButton>("test.WebButton");
        sim_ = core_test::make_sim(files());
    }

    eng::Sim& sim() { return *sim_; }

    static eng::AssetRef<eng::TextAsset> text(const std::string& path) {
        eng::TextAsset* t = eng::Resources::load<eng::TextAsset>(path);
        // An EXPECT, because gtest's fatal ASSERT can't be used in a function that returns a
        // value. After a failure the reference is made from null.
        EXPECT_NE(t, nullptr) << path;
        return eng::AssetRef<eng::TextAsset>(t);
    }

    // A Localization filled as a loader fills one, then woken.
    Localization* make(std::vector<std::string> languages, std::vector<std::string> sheets = {},
                       const char* name = "Localization") {
        eng::Object* o = sim().world().create_object(name);
        auto* l = static_cast<Localization*>(o->add_component_raw(*eng::type_of<Localization>(), true));
        for (const std::string& p : languages) l->languages.push_back(text(p));
        for (const std::string& p : sheets) l->xmlSheets.push_back(text(p));
        // Waking comes last because the first listed language file is loaded at that moment. Lists
        // filled after this call would come too late for it.
        sim().world().awaken(o);
        return l;
    }

    // The probe sits on a child of the root, so it counts a message only if the broadcast travels
    // down from the root. Roots must be made before the Localization if they are to hear its first
    // load.
    LocalizeProbe* ui_root(const char* name) {
        eng::Object* root = sim().world().create_object(name);
        root->add<eng::ui::Root>();
        return sim().world().create_object("Widget", root)->add<LocalizeProbe>();
    }

private:
    std::unique_ptr<eng::Sim> sim_;
};

TEST_F(LocalizationTest, FirstLanguageFileLoadsAtWakeWhateverTheDevice) {
    // The device speaks German and a German file is listed, yet the first file in the list
    // decides. A pass can't come from the device happening to agree.
    sim().platform().device.facts().locale = {"de", "DE"};
    Localization* l = make({"Localization/English", "Localization/German"});
    EXPECT_EQ(l->language(), "English");
    EXPECT_EQ(Localization::instance(), l);
    EXPECT_TRUE(Localization::isActive());
    EXPECT_TRUE(sim().world().find("Localization")->persistent());
    EXPECT_EQ(l->Get("Greeting"), "Hi\nthere");
    sim().step();
    EXPECT_EQ(l->startingLanguage, "English");

    // German is in the list, so the change loads that file. The static Localize then answers from
    // the same instance.
    l->setCurrentLanguage("German");
    EXPECT_EQ(Localization::Localize("Title"), "Hallo");
    l->setCurrentLanguage("Spanish");  // not listed: found as a resource by path
    EXPECT_EQ(l->Get("Title"), "Hola");
    EXPECT_EQ(l->language(), "Spanish");
}

TEST_F(LocalizationTest, WithoutFilesTheDeviceLanguageThenEnglishFromSheets) {
    sim().platform().device.facts().locale = {"fr", "FR"};
    // With sheets alone, waking loads nothing and the language stays empty. The first step picks
    // the device's language if the sheets have texts for it.
    Localization* fr = make({}, {"Sheets/First", "Sheets/Second"});
    EXPECT_EQ(fr->language(), "") << "nothing chosen until asked";
    sim().step();
    EXPECT_EQ(fr->language(), "French");
    EXPECT_EQ(fr->startingLanguage, "French");
    EXPECT_EQ(fr->Get("A"), "Premier A");
    EXPECT_EQ(fr->Get("B"), "Second B fr") << "entries of every sheet";
    // The old one is destroyed at once, since a second Localization beside a living first would
    // destroy itself.
    sim().world().destroy_now(&fr->object());

    // The sheets have no Japanese texts, so the choice falls to English, and startingLanguage
    // records English and not the device's language.
    sim().platform().device.facts().locale = {"ja", "JP"};
    Localization* ja = make({}, {"Sheets/First", "Sheets/Second"});
    EXPECT_EQ(Localization::instance(), ja);
    sim().step();
    EXPECT_EQ(ja->language(), "English");
    EXPECT_EQ(ja->startingLanguage, "English");
    EXPECT_EQ(ja->Get("A"), "First A");
    EXPECT_EQ(ja->Get("B"), "Second B");
}

TEST_F(LocalizationTest, MissingKeysAndReloadAfterAFailedChange) {
    EXPECT_EQ(Localization::instance(), nullptr);
    EXPECT_FALSE(Localization::isActive());
    // Without an instance the static call hands the key back unchanged. With one, a missing key
    // gives the error text seen below.
    EXPECT_EQ(Localization::Localize("k"), "k");

    Localization* l = make({"Localization/English"});
    EXPECT_EQ(l->Get("k"), "ERROR: Missing key: \"k\"");
    std::string out;
    EXPECT_TRUE(l->IsStringInDatabase("Title", out));
    EXPECT_EQ(out, "Hello");

    l->SetLookingForUnlocalisedText(true);
    EXPECT_EQ(l->Get("Title"), "Hello+");
    // No file or sheet has Klingon. The table is emptied and startingLanguage takes the new name,
    // but the current language stays English, and that name is what the later reload uses.
    l->setCurrentLanguage("Klingon");
    EXPECT_TRUE(l->table().empty());
    EXPECT_EQ(l->language(), "English") << "a failed change keeps the name";
    EXPECT_EQ(l->startingLanguage, "Klingon");
    // This check must stand before the next Get. IsStringInDatabase leaves an empty table empty,
    // while Get fills it again and would hide the difference.
    EXPECT_FALSE(l->IsStringInDatabase("Title", out)) << "no reload on a plain lookup";
    EXPECT_EQ(l->Get("Title"), "Hello") << "reloaded, without the mark";
    EXPECT_EQ(l->Get("Title"), "Hello+");
}

TEST_F(LocalizationTest, UiRootsHearOfChangesUnlessSuppressed) {
    // Two roots, to show that each one gets the message and not just the first found. They exist
    // before the Localization wakes, so its first load reaches them too.
    LocalizeProbe* a = ui_root("RootA");
    LocalizeProbe* b = ui_root("RootB");
    Localization* l = make({"Localization/English", "Localization/German"});
    EXPECT_EQ(a->count, 1) << "the first load";
    l->SetLookingForUnlocalisedText(true);
    l->SetLookingForUnlocalisedText(true);  // no change, no message
    // One message for the load and one for switching the mark on; setting the same value again
    // added nothing. Switching it off makes the third.
    EXPECT_EQ(a->count, 2);
    EXPECT_EQ(b->count, 2);
    l->SetLookingForUnlocalisedText(false);
    EXPECT_EQ(a->count, 3);

    // Suppression covers both kinds of change tried here, the mark and the language, so the counts
    // stay at 3.
    l->EditorSetSuppressOnLocalizeBroadcast(true);
    l->SetLookingForUnlocalisedText(true);
    l->setCurrentLanguage("German");
    EXPECT_EQ(a->count, 3);
    EXPECT_EQ(b->count, 3);
}

TEST_F(LocalizationTest, ASecondOneDestroysItsOwnObject) {
    Localization* first = make({"Localization/English"}, {}, "First");
    make({"Localization/German"}, {}, "Second");
    // The second object goes during this step. The first remains the instance, and its Title is
    // still "Hello", so the German file of the second did not replace its texts.
    sim().step();
    EXPECT_EQ(sim().world().find("Second", true), nullptr);
    EXPECT_EQ(Localization::instance(), first);
    EXPECT_EQ(first->Get("Title"), "Hello");
}

TEST_F(LocalizationTest, LocalisedAddressesAreAuthoredAndPickedByTheCurrentLanguage) {
    sim().start();
    ASSERT_TRUE(sim().load_scene_now("Help"));
    Localization* l = make({"Localization/English"});
    // The addresses come from the loaded scene and not from code, which also checks that a list of
    // LocalisedURL can be read from a scene file.
    const std::vector<LocalisedURL>& urls = sim().world().find("Help")->get<WebButton>()->urls;
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0].Language, "French");
    const LocalisedURL* mine = LocalisedURL::ForLanguage(urls, l->currentLanguage());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->URL, "https://example.org/en") << "the first entry of the language";
    EXPECT_EQ(LocalisedURL::ForLanguage(urls, "German"), nullptr);
    // An empty list and a language without an entry both give null, so a caller has to check
    // before reading the URL.
    EXPECT_EQ(LocalisedURL::ForLanguage({}, "English"), nullptr);
}

// ---------------------------------------------------------------------------------------------
TEST(FormatLocalised, PlaceholdersBracesAndStrayText) {
    std::vector<std::string> subs{"3", "10"};
    struct Case {
        const char *pattern, *out;
    };
    // A number in braces is replaced by the text at that index, counted from zero; "{00}" is index
    // 0 and gives 3. Doubled braces give one brace, so "{{0}}" becomes "{0}" and is not filled in,
    // and "}}}" becomes "}}". An index out of range, a sign, a blank or a format suffix leaves the
    // text as written. The very long number must neither overflow into a valid index nor throw.
    for (const Case& c :
         {Case{"Floor {0} of {1}", "Floor 3 of 10"}, Case{"{5} {{x}} {", "{5} {x} {"}, Case{"{1}{0}{1}", "10310"},
          Case{"{", "{"}, Case{"}", "}"}, Case{"{0", "{0"}, Case{"{00}", "3"}, Case{"{-1}", "{-1}"},
          Case{"{ 0}", "{ 0}"}, Case{"{0:N2}", "{0:N2}"},
          Case{"{99999999999999999999999}", "{99999999999999999999999}"}, Case{"{{0}}", "{0}"}, Case{"}}}", "}}"}}) {
        EXPECT_EQ(FormatLocalised(c.pattern, subs), c.out) << c.pattern;
    }
    EXPECT_EQ(FormatLocalised("{0}", {}), "{0}");
}

TEST_F(LocalizationTest, StateActionsFetchAndPushTexts) {
    make({"Localization/English"});
    eng::Object* screen = sim().world().create_object("Screen");
    eng::Object* label_obj = sim().world().create_object("Label", screen);
    auto* label = label_obj->add<eng::ui::Label>();
    auto* sprite = sim().world().create_object("Icon", screen)->add<eng::ui::Sprite>();
    auto* m = screen->add<eng::fsm::Fsm>();
    // The variables are created before the actions that name them. "floor" is text because
    // substrings are string parameters.
    m->add_variable("floor", eng::Value(std::string("3")));
    m->add_variable("result", eng::Value(std::string()));
    m->add_variable("coins", eng::Value(std::string()));
    m->add_variable("icon", eng::Value(std::string("coin_gold")));

    auto& get = m->add_action<GetLocalisedString>("Show");
    get.localisationTag = eng::fsm::Param<std::string>(std::string("Floor"));
    // The floor comes from a variable and the total is a fixed text, so a later change of the
    // variable shows in the first number alone.
    get.substrings = {eng::fsm::Param<std::string>::variable("floor"), eng::fsm::Param<std::string>(std::string("10"))};
    get.storeResult = "result";
    auto& coins = m->add_action<GetLocalisedString>("Show");
    coins.localisationTag = eng::fsm::Param<std::string>(std::string("Coins"));
    // The pattern is "{0} {{coin}} {". With an empty first text it starts with a blank, and the
    // stray brace at the end stays.
    coins.storeResult = "coins";  // three unset substrings: empty texts
    m->add_variable("live", eng::Value(std::string()));
    auto& live = m->add_action<GetLocalisedString>("Show");
    // The first action is read here after two more were added, so references returned by
    // add_action must stay valid as the list grows.
    live.localisationTag = get.localisationTag;
    live.substrings = get.substrings;
    live.storeResult = "live";
    live.everyFrame = true;
    auto& push = m->add_action<PushLocalisedStringToUILabel>("Show");
    push.localisationTag = eng::fsm::Param<std::string>(std::string("Floor"));
    push.substrings = {eng::fsm::Param<std::string>::variable("floor"),
                       eng::fsm::Param<std::string>(std::string("10"))};
    // The target is named by its path below the object that holds the machine, so Label and Icon
    // have to be children of Screen.
    push.storeLabel = eng::fsm::Target::at("Label");
    push.everyFrame = true;
    auto& icon = m->add_action<PushSpriteToUISprite>("Show");
    icon.spriteName = eng::fsm::Param<std::string>::variable("icon");
    icon.storeSprite = eng::fsm::Target::at("Icon");
    icon.everyFrame = true;

    // One step enters the state and runs its actions, so results can be read straight after it.
    sim().step();
    EXPECT_EQ(m->get("result").as_string(), "Floor 3 of 10");
    EXPECT_EQ(m->get("coins").as_string(), " {coin} {");
    EXPECT_EQ(label->text(), "Floor 3 of 10");
    EXPECT_TRUE(label->is_changed());
    EXPECT_EQ(sprite->sprite_name(), "coin_gold");

    // Every frame while the state is active, the pushed values follow their variables.
    label->clear_changed();
    m->set("floor", eng::Value(std::string("4")));
    m->set("icon", eng::Value(std::string("coin_silver")));
    sim().step();
    EXPECT_EQ(label->text(), "Floor 4 of 10");
    // The flag was cleared before the step, so a true value here comes from the new push and not
    // from the first one.
    EXPECT_TRUE(label->is_changed());
    EXPECT_EQ(sprite->sprite_name(), "coin_silver");
    // "live" and "result" have the same tag and substrings and differ only in everyFrame, so the
    // difference between them comes from that setting.
    EXPECT_EQ(m->get("live").as_string(), "Floor 4 of 10");
    EXPECT_EQ(m->get("result").as_string(), "Floor 3 of 10") << "once only without everyFrame";
}

}  // namespace
