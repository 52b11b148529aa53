/*
 * Builds a small world for each row of a table, asks Find for the cinematic behind a tag, and
 * checks both the object it returns and the diagnostic line it logs. A row lists the objects to
 * place, the tag to ask for and the expected name and line, so a further rule is covered by adding
 * a row. Each row gets its own Sim, which keeps objects and log lines from carrying over to the
 * next.
 */
#include "remaster/quellstar_cinematic_util.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/play_cinematic_shot.hpp"

namespace {

using qs::QuellstarCinematicUtil;

struct CinematicPlacedObject {
    std::string name;
    std::string tag = "Untagged";
    bool shot = false;  // carries a PlayCinematicShot, disabled as placed cinematics are authored
    bool active = true;
};

struct CinematicFindCase {
    const char* what;
    std::vector<CinematicPlacedObject> objects;
    std::string tag;
    std::string picked;  // empty: none
    std::string line;    // the whole find line; empty: no find line at all
};

// Keeps only records that begin with the marker: rfind with a start of 0 can match at position 0
// alone. Other engine messages can then be logged without upsetting the one-line check.
std::vector<std::string> CinematicFindLines(const eng::Sim& sim) {
    std::vector<std::string> out;
    for (const eng::LogRecord& r : sim.log())
        if (r.text.rfind("[QS-DIAG-FIND]", 0) == 0) out.push_back(r.text);
    return out;
}

TEST(QuellstarCinematicUtil, PicksTheCinematicTheTagNames) {
    register_game_types();
    const std::string intro = "IntroCinematic";
    // The word in the tag decides what fits: for intro, Cin_Intro_B is taken and Cin_Outro is
    // refused although it carries the tag, which is why tagged=1 can stand beside picked=none. The
    // count takes in refused objects, but not inactive ones or untagged shots. In the byte strings
    // a hex escape swallows any hex digits after it, so the character that follows \x84 must not
    // be one.
    const std::vector<CinematicFindCase> cases = {
        {"the intro-named one of two on one tag",
         {{"Cin_Outro_A", intro}, {"Cin_Intro_B", intro}},
         intro,
         "Cin_Intro_B",
         "[QS-DIAG-FIND] tag=IntroCinematic tagged=2 picked=Cin_Intro_B"},
        {"an untagged, disabled shot so named comes next",
         {{"Cin_Outro", intro}, {"Boss_Intro", "Untagged", true}},
         intro,
         "Boss_Intro",
         "[QS-DIAG-FIND] tag=IntroCinematic tagged=1 picked=Boss_Intro"},
        {"a shot on an inactive object is not in play",
         {{"Cin_Outro", intro}, {"Boss_Intro", "Untagged", true, false}},
         intro,
         "",
         "[QS-DIAG-FIND] tag=IntroCinematic tagged=1 picked=none"},
        {"nothing fits", {{"Cin_Outro", intro}}, intro, "", "[QS-DIAG-FIND] tag=IntroCinematic tagged=1 picked=none"},
        {"a tagged object with neither word",
         {{"Shot_1", "OutroCinematic"}},
         "OutroCinematic",
         "Shot_1",
         "[QS-DIAG-FIND] tag=OutroCinematic tagged=1 picked=Shot_1"},
        {"names compared in lower case",
         {{"INTRO_SHOT", intro}},
         intro,
         "INTRO_SHOT",
         "[QS-DIAG-FIND] tag=IntroCinematic tagged=1 picked=INTRO_SHOT"},
        {"a name with both words is passed over",
         {{"Intro_to_Outro", intro}},
         intro,
         "",
         "[QS-DIAG-FIND] tag=IntroCinematic tagged=1 picked=none"},
        {"an outro tag, both words in one name",
         {{"IntroOutro", "OutroCinematic"}, {"Boss_OUTRO", "OutroCinematic"}},
         "OutroCinematic",
         "Boss_OUTRO",
         "[QS-DIAG-FIND] tag=OutroCinematic tagged=2 picked=Boss_OUTRO"},
        {"a tag without either word gives its first object, silently",
         {{"Cam_A", "MainCamera"}, {"Cam_B", "MainCamera"}},
         "MainCamera",
         "Cam_A",
         ""},
        {"an inactive tagged object is not counted",
         {{"Cin_Intro_Off", intro, false, false}, {"Cin_Outro", intro}},
         intro,
         "",
         "[QS-DIAG-FIND] tag=IntroCinematic tagged=1 picked=none"},
        {"an undeclared tag", {{"Boss_Intro", "Untagged", true}}, "NoSuchTag", "", ""},
        {"an empty tag", {{"Boss_Intro", "Untagged", true}}, "", "", ""},
        {"an undeclared tag naming the word still looks at the shots",
         {{"Boss_Intro", "Untagged", true}},
         "IntroUndeclared",
         "Boss_Intro",
         "[QS-DIAG-FIND] tag=IntroUndeclared tagged=0 picked=Boss_Intro"},
        {"a tag that is not ASCII, its ASCII letters lowered",
         {{"Boss_Intro", "Untagged", true}},
         "\xC3\x84INTRO\xFF",
         "Boss_Intro",
         "[QS-DIAG-FIND] tag=\xC3\x84INTRO\xFF tagged=0 picked=Boss_Intro"},
        {"bytes past ASCII are kept as they are",
         {{"\xC3\x84Intro\xFF", intro}},
         intro,
         "\xC3\x84Intro\xFF",
         "[QS-DIAG-FIND] tag=IntroCinematic tagged=1 picked=\xC3\x84Intro\xFF"},
    };
    for (const CinematicFindCase& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Sim sim;
        // NoSuchTag and IntroUndeclared depend on being left out here.
        for (const char* t : {"IntroCinematic", "OutroCinematic", "MainCamera"}) sim.world().declare_tag(t);
        for (const CinematicPlacedObject& p : c.objects) {
            eng::Object* o = sim.world().create_object(p.name);
            o->set_tag(p.tag);
            if (p.shot) o->add<qs::PlayCinematicShot>()->set_enabled(false);
            o->set_active(p.active);
        }
        eng::Object* found = QuellstarCinematicUtil::Find(sim.world(), c.tag);
        EXPECT_EQ(found ? found->name() : std::string(), c.picked);
        const std::vector<std::string> lines = CinematicFindLines(sim);
        if (c.line.empty()) {
            // The message is streamed only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            // An ASSERT, since front() below needs an element; its failure ends the whole test and
            // leaves the later rows unrun.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines.front(), c.line);
        }
        // Asking for an undeclared or empty tag must not leave an engine error behind either.
        EXPECT_TRUE(sim.unclaimed_errors().empty());
    }
}

}  // namespace
