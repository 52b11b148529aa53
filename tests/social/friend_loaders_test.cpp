// The friend and avatar loaders over the fake social network: which reply elements become
// friends, which pictures are kept, the designer friends' timers, and the factories.
#include "social/friends/friend_loaders.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/files/png.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/engine_types.hpp"
#include "social/friends/friend_avatar_loaders.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/register.hpp"

namespace friend_loaders_test {

using qs::FriendProgressItem;
using Record = std::shared_ptr<FriendProgressItem>;

// Drives the friend and avatar loaders against a scripted social network and checks which records
// and pictures come out. Friend loaders report records through one callback and announce
// completion through another. Avatar loaders write the picture into the record they are given, and
// the one using the network then calls an update callback. Answers arrive in later frames, so the
// tests step the simulator until a callback has run, and often a few frames more to catch a second
// call. The mock loader replaces the network with timers, and the last tests build factories and
// pictures from content.
class FriendLoadersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qs::register_social_types(); }

    // Logged in, the social network ready.
    void LogIn() {
        // The account must be in place before the login that uses it, and a frame runs before any
        // loader starts.
        sim.fakes().social.play_account({.id = "10000000001", .token = "tok", .name = "Me"});
        sim.fakes().social.log_in_now();
        qs::FacebookProxy::Instance();
        sim.step();
    }
    eng::Object& Owner() {
        // Created on first use and then kept, so the hub and all loaders of a test sit on one
        // object.
        if (!owner) owner = sim.world().create_object("Hub");
        return *owner;
    }
    // A stand-in for the hub the factories are handed; they only build on its object.
    qs::FriendTrackerProxy& Hub() { return *Owner().get_or_add<qs::FriendTrackerProxy>(); }

    eng::Sim sim;
    eng::Object* owner = nullptr;
};

// Joins id, provider and name into one comparable text; a friend without a name gives "8/fb/".
std::string FriendLoadersTestRow(const Record& r) { return r->playerID + "/" + r->idProvider + "/" + r->Name; }

TEST(FriendLoaderFacebookTest, TheFriendListReportsInstalledFriendsWithPlainIdsAndAlwaysCompletes) {
    qs::register_social_types();
    struct Row {
        const char* name;
        const char* reply;
        std::vector<std::string> reported;
        bool warns;
    };
    // What counts is that "installed" is present, not its value: false, null, 0 and "yes" all
    // pass, while a friend without the field is dropped. An id must be a string of digits, so
    // "12a", an empty text and the number 7 are refused. Replies of the wrong shape report nobody
    // but still complete.
    const std::vector<Row> rows = {
        {"installed with any value",
         R"({"data":[{"id":"1","name":"Ann","installed":true},{"id":"2","name":"Bob","installed":false},
                     {"id":"3","name":"Cy","installed":null}]})",
         {"1/fb/Ann", "2/fb/Bob", "3/fb/Cy"},
         false},
        {"not installed",
         R"({"data":[{"id":"4","name":"Dee"},{"id":"5","name":"Eve","installed":0}]})",
         {"5/fb/Eve"},
         false},
        {"ids that are not user ids",
         R"({"data":[{"id":"12a","name":"X","installed":true},{"id":"","installed":true},{"id":7,"installed":true},
                     {"name":"NoId","installed":true},{"id":"8","installed":true}]})",
         {"8/fb/"},
         true},
        {"elements that are not objects",
         R"({"data":[5,"x",null,[],{"id":"9","name":"Flo","installed":"yes"}]})",
         {"9/fb/Flo"},
         false},
        {"no data", R"({"paging":{}})", {}, false},
        {"data not a list", R"({"data":{"id":"1","installed":true}})", {}, false},
        {"not an object", R"([{"id":"1","installed":true}])", {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own simulator, so scripted replies and log lines do not carry over to
        // the next.
        eng::Sim rowSim;
        rowSim.fakes().social.play_account({.id = "10000000001", .token = "tok"});
        rowSim.fakes().social.log_in_now();
        rowSim.fakes().social.script_graph("me/friends", {{eng::SocialStatus::Ok, {}, row.reply, {}}});
        auto* loader = rowSim.world().create_object("Hub")->add<qs::FriendLoaderFacebook>();
        std::vector<Record> reported;
        int completed = 0;
        loader->StartBackgroundLoading([&](Record r) { reported.push_back(r); }, [&] { ++completed; });
        EXPECT_TRUE(loader->LoadingActive);
        ASSERT_TRUE(rowSim.step_until([&] { return completed > 0; }, 60));
        // A few more frames, so that a second completion would be counted.
        rowSim.steps(4);
        EXPECT_EQ(completed, 1);
        std::vector<std::string> seen;
        for (const Record& r : reported) {
            seen.push_back(FriendLoadersTestRow(r));
            // The friend list brings identity only. Picture and progress stay at their defaults,
            // with -1 meaning no result.
            EXPECT_FALSE(r->ProfileImage);
            EXPECT_EQ(r->maxDistrict, -1);
            EXPECT_EQ(r->maxEndless, -1);
            EXPECT_EQ(r->weeklyEndless, -1);
            EXPECT_EQ(r->lastWeeklyEndless, -1);
        }
        EXPECT_EQ(seen, row.reported);
        size_t warnings = 0;
        for (const eng::LogRecord& line : rowSim.log())
            warnings += line.level == eng::LogLevel::Warning && line.text.find("not a user id") != std::string::npos;
        // Exactly one warning is expected for the row with bad ids, although four of its elements
        // lack a usable one.
        EXPECT_EQ(warnings, row.warns ? 1u : 0u);
    }
}

TEST_F(FriendLoadersTest, TheFriendListAsksOnceAndAnswersNobodyOnceTheLoaderIsGone) {
    LogIn();
    // Sets the account again, now with friends; the last value of each says whether the friend has
    // the game installed, so only Ann is reported.
    sim.fakes().social.play_account(
        {.id = "10000000001", .token = "tok", .friends = {{"11", "Ann", true}, {"12", "Bob", false}}});
    auto* loader = Owner().add<qs::FriendLoaderFacebook>();
    std::vector<Record> reported;
    int completed = 0;
    loader->StartBackgroundLoading([&](Record r) { reported.push_back(r); }, [&] { ++completed; });
    // Stopping does not withdraw the request.
    loader->StopBackgroundLoading();
    // Stopping clears the flag at once, yet the answer already on its way is still reported and
    // completes.
    EXPECT_FALSE(loader->LoadingActive);
    ASSERT_TRUE(sim.step_until([&] { return completed == 1; }, 60));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(FriendLoadersTestRow(reported[0]), "11/fb/Ann");
    size_t asked = 0;
    // Matches the full request path, so a repeated request would raise the count above 1.
    for (const eng::FakeSocialSdk::Call& c : sim.fakes().social.calls())
        asked += c.kind == "graph" && c.detail == "/me/friends?fields=id,name,installed";
    EXPECT_EQ(asked, 1u);

    loader->StartBackgroundLoading([&](Record r) { reported.push_back(r); }, [&] { ++completed; });
    // Destroyed while the second request is under way. Neither callback may run afterwards, so
    // both counts stay where the first round left them.
    sim.world().destroy_now(loader);
    sim.steps(20);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(FriendLoadersTest, PicturesAboveEightByEightAreKeptAndTheRestGiveTheDefault) {
    LogIn();
    auto* fallback = eng::make_asset<eng::Texture2D>(64, 64);
    auto* loader = Owner().add<qs::FriendAvatarLoaderFacebook>();
    // Default picture and callback are set before the first request, since both are used when an
    // answer comes in.
    loader->SetDefaultTexture(fallback);
    std::vector<std::string> updated;
    loader->SetUpdateCallback([&](Record r) { updated.push_back(r->playerID); });
    struct Row {
        const char* id;
        std::optional<eng::SocialResult> answer;  // none: the fake's own 16 x 16 picture
        int width, height;                        // 0: the default
    };
    const auto sized = [](int w, int h) {
        return eng::SocialResult{eng::SocialStatus::Ok, {}, {}, eng::Image::blank(w, h, eng::Image::Format::RGBA32)};
    };
    // One side above 8 is enough: 9 x 8 and 8 x 9 are kept, 8 x 8 is not. Empty images, answers
    // without an image, errors and an invalid id all end with the default picture.
    const std::vector<Row> rows = {
        {"21", std::nullopt, 16, 16},
        {"22", sized(9, 8), 9, 8},
        {"23", sized(8, 9), 8, 9},
        {"24", sized(8, 8), 0, 0},
        {"25", sized(1, 1), 0, 0},
        {"26", eng::SocialResult{eng::SocialStatus::Ok, {}, {}, eng::Image{}}, 0, 0},
        {"27", eng::SocialResult{eng::SocialStatus::Ok, {}, {}, std::nullopt}, 0, 0},
        {"28", eng::SocialResult{eng::SocialStatus::Error, "no picture", {}, {}}, 0, 0},
        {"2x", std::nullopt, 0, 0},  // not a user id: never asked for
    };
    std::vector<Record> records;
    for (const Row& row : rows) {
        // Only rows with an answer are scripted; the others are left to the fake's own picture.
        if (row.answer) sim.fakes().social.script_graph(std::string(row.id) + "/picture", {*row.answer});
        records.push_back(std::make_shared<FriendProgressItem>(row.id, "fb", "Friend"));
        loader->LoadAvatarImage(records.back());
    }
    // The requests run side by side, and every record must cause an update, including those that
    // end with the default.
    ASSERT_TRUE(sim.step_until([&] { return updated.size() == rows.size(); }, 200));
    sim.steps(10);  // the requests are gone; the pictures stay
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        ASSERT_TRUE(records[i]->ProfileImage);
        if (rows[i].width == 0) {
            // The default is shared as the same texture object, whereas a downloaded picture is a
            // texture of its own.
            EXPECT_EQ(records[i]->ProfileImage.get(), fallback);
        } else {
            EXPECT_NE(records[i]->ProfileImage.get(), fallback);
            EXPECT_EQ(records[i]->ProfileImage->width(), rows[i].width);
            EXPECT_EQ(records[i]->ProfileImage->height(), rows[i].height);
        }
    }
    // The fake paints each user's picture in a colour of its own: the copy keeps it.
    EXPECT_NE(records[0]->ProfileImage->get_pixel(0, 0), (eng::Color{0, 0, 0, 1}));
    EXPECT_EQ(updated.size(), rows.size());
}

TEST_F(FriendLoadersTest, APictureArrivingAfterTheLoaderWentChangesNothing) {
    LogIn();
    auto* loader = Owner().add<qs::FriendAvatarLoaderFacebook>();
    int updated = 0;
    loader->SetUpdateCallback([&](Record) { ++updated; });
    auto record = std::make_shared<FriendProgressItem>("31", "fb", "Ann");
    loader->LoadAvatarImage(record);
    // The loader goes before the answer arrives. The record then gets no picture at all, not even
    // the default, and the callback stays silent.
    sim.world().destroy_now(loader);
    sim.steps(20);
    EXPECT_EQ(updated, 0);
    EXPECT_FALSE(record->ProfileImage);
}

// Three designer friends of 1, 2 and 0.5 s, each authored with a picture of its own.
class FriendLoaderMockTest : public FriendLoadersTest {
protected:
    void SetUp() override {
        factory = eng::make_asset<qs::FriendLoaderMockFactory>();
        designerPicture = eng::make_asset<eng::Texture2D>(4, 4);
        const std::pair<const char*, float> friends[] = {{"1", 1.0f}, {"2", 2.0f}, {"3", 0.5f}};
        for (const auto& [id, seconds] : friends) {
            qs::FriendLoaderMockItem item;
            item.TimeToLoad = seconds;
            item.FriendProgressItem = FriendProgressItem(id, "fb", std::string("Designer ") + id);
            // A value that is neither the default nor related to the id, so a report carrying 7
            // shows that the designer's data was passed on.
            item.FriendProgressItem.maxEndless = 7;
            item.FriendProgressItem.ProfileImage = designerPicture;
            factory->FriendItemList.push_back(item);
        }
        loader = dynamic_cast<qs::FriendLoaderMock*>(factory->ConstructFriendLoader(Hub(), Owner()));
        ASSERT_NE(loader, nullptr);
        // The loader refers to the factory itself for its settings.
        ASSERT_EQ(loader->parameters, factory);
    }
    void Start() {
        // Times are noted relative to t0, which this method leaves alone; a test that measures a
        // second run resets it first.
        loader->StartBackgroundLoading(
            [this](Record r) {
                reports.push_back(Report{sim.clock().time_d() - t0, r});
            },
            [this] { completions.push_back((sim.clock().time_d() - t0)); });
    }
    // Frames of 1/64 s until `seconds` past the start.
    void RunTo(double seconds) {
        while ((sim.clock().time_d() - t0) < seconds - 1e-9) sim.step();
    }

    struct Report {
        double at;
        Record record;
    };
    qs::FriendLoaderMockFactory* factory = nullptr;
    eng::Texture2D* designerPicture = nullptr;
    qs::FriendLoaderMock* loader = nullptr;
    // The simulator belongs to the base class and is therefore already built when this initialiser
    // reads its clock.
    double t0 = sim.clock().time_d();
    std::vector<Report> reports;
    std::vector<double> completions;
};

TEST_F(FriendLoaderMockTest, ReportsEachFriendAfterItsDelayThenCompletesAndRewinds) {
    Start();
    RunTo(5);
    ASSERT_EQ(reports.size(), 3u);
    // The delays run one after another, not side by side: 1, then 1 + 2 = 3, then 3 + 0.5 = 3.5
    // seconds. Each may be off by one frame of 1/64 s.
    const double expected[] = {1.0, 3.0, 3.5};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(reports[i].at, expected[i], 1.0 / 64 + 1e-9) << i;
        EXPECT_EQ(reports[i].record->playerID, std::to_string(i + 1));
        EXPECT_EQ(reports[i].record->maxEndless, 7);
        EXPECT_FALSE(reports[i].record->ProfileImage);  // so the hub asks for one
    }
    ASSERT_EQ(completions.size(), 1u);
    // Completion comes with the last friend, without a further delay.
    EXPECT_NEAR(completions[0], 3.5, 1.0 / 64 + 1e-9);
    // The index is back at the start and no timer is pending, which is what lets the loader be
    // started again.
    EXPECT_EQ(loader->FriendIndex, 0);
    EXPECT_FALSE(loader->is_invoking("LoadComplete"));
    // Designer data is only read.
    for (const qs::FriendLoaderMockItem& item : factory->FriendItemList)
        EXPECT_EQ(item.FriendProgressItem.ProfileImage.get(), designerPicture);

    // A second start reports all three again, as the same records.
    t0 = sim.clock().time_d();
    Start();
    RunTo(4);
    ASSERT_EQ(reports.size(), 6u);
    // Compares the shared pointers: the second round hands out the same record objects, so
    // anything written to them in between would still be there.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(reports[i + 3].record, reports[i].record);
    EXPECT_EQ(completions.size(), 2u);
}

TEST_F(FriendLoaderMockTest, AStopBetweenFriendsCancelsTheTimerAndTheNextStartBeginsAgain) {
    Start();
    // After 1.5 s the first friend has been reported and the timer for the second, due at 3 s, is
    // running.
    RunTo(1.5);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(loader->is_invoking("LoadComplete"));
    loader->StopBackgroundLoading();
    EXPECT_FALSE(loader->is_invoking("LoadComplete"));
    EXPECT_EQ(loader->FriendIndex, 0);
    // Runs well past 3.5 s, when the round would have ended. The stop must bring neither further
    // friends nor a completion call.
    RunTo(6);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(completions.empty());

    Start();
    // Four seconds at 64 frames each cover the full 3.5 s round. Three new reports follow the one
    // from before the stop, beginning with friend 1 and not with the friend that was interrupted.
    sim.steps(64 * 4);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[1].record->playerID, "1");
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(FriendLoaderMockTest, AnEmptyListLogsThatItHasNothingLeft) {
    factory->FriendItemList.clear();
    // The loader is initialised again after the list has been emptied, and before it is started.
    loader->Init(factory);
    Start();
    sim.steps(64);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(sim.logged("Friend Load requests but we've already completed"));
}

TEST_F(FriendLoadersTest, TheMockAvatarLoaderGivesEveryRecordItsPictureAtOnceAndTellsNobody) {
    auto* picture = eng::make_asset<eng::Texture2D>(64, 64);
    auto* mockFactory = eng::make_asset<qs::FriendAvatarLoaderMockFactory>();
    mockFactory->defaultTexture = picture;
    qs::FriendAvatarLoaderInterface* loader = mockFactory->CreateLoader(Owner());
    ASSERT_NE(dynamic_cast<qs::FriendAvatarLoaderMock*>(loader), nullptr);
    int updated = 0;
    loader->SetUpdateCallback([&](Record) { ++updated; });
    auto a = std::make_shared<FriendProgressItem>("1", "fb", "A");
    auto b = std::make_shared<FriendProgressItem>("2", "fb", "B");
    loader->LoadAvatarImage(a);
    loader->LoadAvatarImage(b);
    // Checked before any frame has run: the picture is set within the call, and both records share
    // the one texture.
    EXPECT_EQ(a->ProfileImage.get(), picture);
    EXPECT_EQ(b->ProfileImage.get(), picture);
    // The frames allow for a late callback; the mock is expected not to call it at all.
    sim.steps(10);
    EXPECT_EQ(updated, 0);
}

TEST_F(FriendLoadersTest, FactoriesBuildOnTheOwnerWithTheirPictureFromATextureOrAPngResource) {
    const eng::Image art = eng::Image::blank(64, 64, eng::Image::Format::RGB24);
    const std::vector<uint8_t> png = eng::encode_png(art);
    auto* resource = eng::make_asset<eng::TextAsset>();
    // The PNG bytes are stored in the asset's text field and flagged as binary, the form in which
    // the factory reads a picture from a resource.
    resource->text.assign(png.begin(), png.end());
    resource->binary = true;
    auto* texture = eng::make_asset<eng::Texture2D>(32, 32);
    auto* garbage = eng::make_asset<eng::TextAsset>();
    garbage->text = "not a picture";

    auto* friendFactory = eng::make_asset<qs::FriendLoaderFacebookFactory>();
    friendFactory->NoProfileSetImage = texture;
    auto* friendLoader = dynamic_cast<qs::FriendLoaderFacebook*>(friendFactory->ConstructFriendLoader(Hub(), Owner()));
    ASSERT_NE(friendLoader, nullptr);
    EXPECT_EQ(&friendLoader->object(), &Owner());
    // A texture asset is used directly, while the PNG resource further down is first decoded into
    // a new texture.
    EXPECT_EQ(friendLoader->defaultProfileImage.get(), texture);
    EXPECT_TRUE(friendLoader->RequestFriendList);
    EXPECT_FALSE(friendLoader->useUninstalledFriends);

    auto* avatarFactory = eng::make_asset<qs::FriendAvatarLoaderFacebookFactory>();
    avatarFactory->defaultTexture = resource;
    auto* avatars = dynamic_cast<qs::FriendAvatarLoaderFacebook*>(avatarFactory->CreateLoader(Owner()));
    ASSERT_NE(avatars, nullptr);
    ASSERT_TRUE(avatars->defaultAvatarImage);
    EXPECT_EQ(avatars->defaultAvatarImage->width(), 64);
    EXPECT_EQ(avatars->defaultAvatarImage->height(), 64);

    // The error is announced before the call that logs it. An unreadable picture does not stop the
    // factory: the loader is built and merely has no default image.
    sim.expect_error("is not a readable PNG");
    avatarFactory->defaultTexture = garbage;
    auto* without = dynamic_cast<qs::FriendAvatarLoaderFacebook*>(avatarFactory->CreateLoader(Owner()));
    ASSERT_NE(without, nullptr);
    EXPECT_FALSE(without->defaultAvatarImage);
    avatarFactory->defaultTexture = nullptr;
    EXPECT_FALSE(
        dynamic_cast<qs::FriendAvatarLoaderFacebook*>(avatarFactory->CreateLoader(Owner()))->defaultAvatarImage);
}

TEST(FriendLoadersShippedTest, TheShippedDefaultAvatarIsSixtyFourPixelsSquare) {
    register_game_types();
    // Reads the game's content folder instead of files written in the test, so a replaced avatar
    // of another size is noticed here.
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    eng::Asset* shipped = sim.content()->resource_asset("social/DefaultAvatar");
    ASSERT_NE(shipped, nullptr);
    eng::Texture2D* picture = qs::FriendPictureFromAsset(shipped);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 64);
    EXPECT_EQ(picture->height(), 64);
}

}  // namespace friend_loaders_test

namespace friend_loaders_test {

TEST(FriendLoadersContentTest, DesignerFriendsAndPicturesBindFromContent) {
    qs::register_social_types();
    // Encoded here so that the content below holds a real PNG; its size and RGBA32 format are
    // compared with the decoded texture at the end.
    const std::vector<uint8_t> png = eng::encode_png(eng::Image::blank(64, 64, eng::Image::Format::RGBA32));
    eng::Sim sim({.files = {
                      {"scenes/Empty.json", R"({"roots":[]})"},
                      {"project.json", R"({"first_scene":"Empty","layers":["Default"]})"},
                      {"resources/Avatar.bytes", std::string(png.begin(), png.end())},
                      {"assets/offline.json", R"({"type":"social.FriendLoaderMockFactory","fields":{"FriendItemList":[
                           {"TimeToLoad":0.5,"FriendProgressItem":{"playerID":"1","idProvider":"fb","Name":"Ann",
                            "maxDistrict":1,"maxTower":2,"maxFloor":3,"maxEndless":4,"weeklyEndless":5}}]}})"},
                      {"assets/avatars.json", R"({"type":"social.FriendAvatarLoaderFacebookFactory",
                           "fields":{"defaultTexture":{"$asset":"Avatar"}}})"},
                  }});
    auto* offline = sim.content()->asset<qs::FriendLoaderMockFactory>("offline");
    ASSERT_NE(offline, nullptr);
    ASSERT_EQ(offline->FriendItemList.size(), 1u);
    const qs::FriendLoaderMockItem& item = offline->FriendItemList[0];
    EXPECT_FLOAT_EQ(item.TimeToLoad, 0.5f);
    // The combined id puts the provider first: "fb" and "1" give "fb.1".
    EXPECT_EQ(item.FriendProgressItem.PlayerIDWithNetwork(), "fb.1");
    EXPECT_EQ(item.FriendProgressItem.Name, "Ann");
    EXPECT_EQ(item.FriendProgressItem.maxFloor, 3);
    EXPECT_EQ(item.FriendProgressItem.weeklyEndless, 5);
    // The field is missing from the JSON, so the default of -1 must survive the binding.
    EXPECT_EQ(item.FriendProgressItem.lastWeeklyEndless, -1);

    auto* avatars = sim.content()->asset<qs::FriendAvatarLoaderFacebookFactory>("avatars");
    ASSERT_NE(avatars, nullptr);
    auto* loader =
        dynamic_cast<qs::FriendAvatarLoaderFacebook*>(avatars->CreateLoader(*sim.world().create_object("Hub")));
    ASSERT_NE(loader, nullptr);
    // The factory names its picture by asset reference, so this covers the way from the resource
    // file through the reference to the decoded texture.
    ASSERT_TRUE(loader->defaultAvatarImage);
    EXPECT_EQ(loader->defaultAvatarImage->width(), 64);
    EXPECT_EQ(loader->defaultAvatarImage->format(), eng::TextureFormat::RGBA32);
}

}  // namespace friend_loaders_test
