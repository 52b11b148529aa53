#pragma once
// Component types the remaster tests add by name and read members of.
#include <stdexcept>
#include <string>

#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"

namespace remaster_test {

// Counts its creation hook, so a test sees that an added component was woken.
class QsTestProbe : public eng::Behaviour {
public:
    int created = 0;
    void on_create() override { ++created; }
};

// Two types of one short name in two namespaces: a search by that name takes the first.
class SharedNameFirst : public eng::Behaviour {};
class SharedNameSecond : public eng::Behaviour {};

// A field and a property of one name that hold different values, and a getter that throws.
class MemberProbe : public eng::Behaviour {
public:
    int value = 1;
    int throwing = 0;
    static void describe(eng::TypeBuilder<MemberProbe>& b) {
        b.field("value", &MemberProbe::value)
            .property(
                "value", [](const MemberProbe& p) { return p.value + 100; }, [](MemberProbe&, int) {})
            .property(
                "broken", [](const MemberProbe&) -> int { throw std::runtime_error("unreadable"); },
                [](MemberProbe&, int) {});
    }
};

// A sprite whose toolkit members throw when read.
class UnreadableSprite : public eng::ui::Sprite {
public:
    static void describe(eng::TypeBuilder<UnreadableSprite>& b) {
        b.base<eng::ui::Sprite>()
            .property(
                "spriteName", [](const UnreadableSprite&) -> std::string { throw std::runtime_error("unreadable"); },
                [](UnreadableSprite&, std::string) {})
            .property(
                "color", [](const UnreadableSprite&) -> eng::Color { throw std::runtime_error("unreadable"); },
                [](UnreadableSprite&, eng::Color) {});
    }
};

// After the game's types, as a later folder's would be.
inline void RegisterRemasterTestTypes() {
    eng::register_type<QsTestProbe>("remaster_test.QsTestProbe");
    eng::register_type<SharedNameFirst>("remaster_test_a.SharedName");
    eng::register_type<SharedNameSecond>("remaster_test_b.SharedName");
    eng::register_type<MemberProbe>("remaster_test.MemberProbe");
    eng::register_type<UnreadableSprite>("remaster_test.UnreadableSprite");
}

}  // namespace remaster_test
