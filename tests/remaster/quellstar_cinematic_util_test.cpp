#include "remaster/quellstar_cinematic_util.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/play_cinematic_shot.hpp"

namespace {

using qs::QuellstarCinematicUtil;

struct Named {
    std::string name;
    std::string tag;
    bool cinematic = false;
};

struct FindCase {
    const char* what;
    std::string tag;
    std::vector<Named> objects;
    std::string picked;  // empty: none
};

TEST(QuellstarCinematicUtil, PicksTheCinematicTheTagNames) {
    register_game_types();
    const std::vector<FindCase> cases = {
        {"a plain tag gives its first object", "Cinematic", {{"A", "Cinematic"}, {"B", "Cinematic"}}, "A"},
        {"the wanted word in the name wins over order",
         "IntroCinematic",
         {{"Floor_Outro", "IntroCinematic"}, {"Floor_Intro", "IntroCinematic"}},
         "Floor_Intro"},
        {"a name with both words is passed over",
         "OutroCinematic",
         {{"IntroOutro", "OutroCinematic"}, {"Boss_OUTRO", "OutroCinematic"}},
         "Boss_OUTRO"},
        {"an untagged cinematic so named comes next",
         "OutroCinematic",
         {{"Something", "OutroCinematic"}, {"LevelOutro", "Untagged", true}},
         "LevelOutro"},
        {"then the first tagged object without the unwanted word",
         "IntroCinematic",
         {{"Outro", "IntroCinematic"}, {"Camera", "IntroCinematic"}},
         "Camera"},
        {"nothing fits", "IntroCinematic", {{"Outro", "IntroCinematic"}}, ""},
        {"an undeclared tag finds nothing", "NoSuchTag", {{"Intro", "Untagged", true}}, ""},
    };
    for (const FindCase& c : cases) {
        eng::Sim sim;
        sim.world().declare_tag("Cinematic");
        sim.world().declare_tag("IntroCinematic");
        sim.world().declare_tag("OutroCinematic");
        for (const Named& n : c.objects) {
            eng::Object* o = sim.world().create_object(n.name);
            if (n.tag != "Untagged") o->set_tag(n.tag);
            if (n.cinematic) o->add<qs::PlayCinematicShot>()->set_enabled(false);
        }
        eng::Object* found = QuellstarCinematicUtil::Find(sim.world(), c.tag);
        EXPECT_EQ(found ? found->name() : std::string(), c.picked) << c.what;
        const std::string line = "[QS-DIAG-FIND] tag=" + c.tag + " tagged=";
        EXPECT_TRUE(sim.logged(line)) << c.what;
        EXPECT_TRUE(sim.logged("picked=" + (c.picked.empty() ? std::string("none") : c.picked))) << c.what;
    }
}

}  // namespace
