// Type descriptions: registration, lookup rules, hooks, members by name, copies, the schema.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/types/engine_types.hpp"
#include "engine/types/types.hpp"

namespace {

using namespace eng;

// The gap before 4 tells values from positions: code that used the index of Stagger would come up
// with 2.
enum class Stance { Idle = 0, Guard = 1, Stagger = 4 };

// A plain record with no engine base class. Its initial values turn up in the schema as the
// default of the vector in Hit that holds one.
struct Knockback {
    float force = 2.5f;
    Vec2 dir{1, 0};
    static void describe(TypeBuilder<Knockback>& b) {
        b.field("force", &Knockback::force).field("dir", &Knockback::dir);
    }
};

// Has one field for each kind the schema test looks at: int, string, enum, vector of records and
// asset reference. The initial values are the defaults that test expects, so changing one here
// means changing it there.
class Hit : public Asset {
public:
    int damage = 10;
    std::string label = "jab";
    Stance stance = Stance::Guard;
    std::vector<Knockback> pushes{Knockback{}};
    AssetRef<Hit> follow_up;
    static void describe(TypeBuilder<Hit>& b) {
        b.field("damage", &Hit::damage)
            .field("label", &Hit::label)
            .field("stance", &Hit::stance)
            .field("pushes", &Hit::pushes)
            .field("follow_up", &Hit::follow_up);
    }
};

// Overrides no event handler, so its hook mask must come out as zero.
class Plain : public Component {
public:
    int n = 0;
    static void describe(TypeBuilder<Plain>& b) { b.field("n", &Plain::n); }
};

class Mover : public Behaviour {
public:
    float speed = 1.5f;
    AnimationCurve falloff = AnimationCurve::linear(0, 1, 2, 0);
    int calls = 0;
    int scratch = 7;  // not described: copies leave it alone
    void on_update() override {}
    void on_enable() override {}
    void bump() { ++calls; }
    Value twice(const Value& v) { return Value(v.as_int() * 2); }
    float get_speed() const { return speed; }
    void set_speed(float s) { speed = s; }
    static void describe(TypeBuilder<Mover>& b) {
        // The order of these calls is kept in the schema, which the tests read by position:
        // "falloff" as field 1, "Twice" as method 1, "Double" as property 1. Methods and
        // properties can be member pointers or lambdas that take the object. "Double" has no
        // setter, which makes it read-only.
        b.field("speed", &Mover::speed)
            .field("falloff", &Mover::falloff)
            .priority(-5)
            .method("Bump", &Mover::bump)
            .method("Twice", &Mover::twice)
            .method("Calls", [](Mover& m) { return m.calls; })
            .property("Speed", &Mover::get_speed, &Mover::set_speed)
            .property("Double", [](const Mover& m) { return m.speed * 2; });
    }
};

// Naming the base in describe() is what makes Mover's fields, methods, properties and priority
// reachable through Runner's type. Runner's own field list still holds only "gait".
class Runner : public Mover {
public:
    std::string gait = "trot";
    void on_quit() override {}
    static void describe(TypeBuilder<Runner>& b) { b.base<Mover>().field("gait", &Runner::gait); }
};

// Same short name in two namespaces, and a namespace-free type whose name is another's short name.
class LabelA : public Component {};
class LabelB : public Component {};
class LabelBare : public Component {};

// Order matters here: a type's index follows registration, and tests rely on Mover coming before
// Runner and alpha.Label before beta.Label.
void register_all() {
    register_engine_types();
    register_enum<Stance>("test.Stance", {{"Idle", 0}, {"Guard", 1}, {"Stagger", 4}});
    register_type<Knockback>("test.Knockback");
    register_type<Hit>("test.Hit");
    register_type<Plain>("test.Plain");
    register_type<Mover>("test.Mover");
    register_type<Runner>("test.Runner");
    register_type<LabelA>("alpha.Label");
    register_type<LabelB>("beta.Label");
    register_type<LabelBare>("Label");
}

// SetUp runs before each test while the type table lives on between them. That works because
// registering the same C++ type under the same name again returns the entry it already has.
class TypesTest : public ::testing::Test {
protected:
    void SetUp() override { register_all(); }
};

TEST_F(TypesTest, FindTypeRules) {
    struct Case {
        const char* query;
        const TypeInfo* want;
    };
    // An exact qualified name is tried before short names, so "Label" finds LabelBare although two
    // types with that short name were registered earlier. A name that ends in a dot matches
    // nothing.
    const Case cases[] = {
        {"beta.Label", type_of<LabelB>()},  // exact qualified
        {"Label", type_of<LabelBare>()},    // exact qualified beats an earlier short name
        {"Mover", type_of<Mover>()},        // short name
        {"test.Mover", type_of<Mover>()},  {"Stance", type_of<Stance>()}, {"Nothing", nullptr}, {"test.", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(find_type(c.query), c.want) << c.query;
    // Without the bare one, the first registered short name wins.
    ASSERT_NE(type_of<LabelA>(), nullptr);
    EXPECT_LT(type_of<LabelA>()->index, type_of<LabelB>()->index);
    EXPECT_EQ(type_of<LabelA>()->name, "Label");
    EXPECT_EQ(type_of<LabelA>()->qualified, "alpha.Label");
}

TEST_F(TypesTest, ShortNameFallsBackToFirstRegistered) {
    // "Label" is taken by an exact qualified name; "Plain" resolves by short name only.
    class Late : public Component {};
    // Stays in the table for the tests that run later, which is harmless to them since the earlier
    // test.Plain keeps the short name.
    register_type<Late>("zeta.Plain");
    EXPECT_EQ(find_type("Plain"), type_of<Plain>());
    EXPECT_EQ(find_type("zeta.Plain"), type_of<Late>());
}

TEST_F(TypesTest, RegistrationIsIdempotentAndOrdered) {
    const TypeInfo* again = register_type<Mover>("test.Mover");
    EXPECT_EQ(again, type_of<Mover>());
    const auto& all = all_types();
    // A type's index is its position in this list.
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->index, i);
    EXPECT_LT(type_of<Mover>()->index, type_of<Runner>()->index);
    // A different C++ type under a taken name is a programming error.
    class Impostor : public Component {};
    EXPECT_THROW(register_type<Impostor>("test.Mover"), std::logic_error);
}

TEST_F(TypesTest, HooksKindsPriorityAndBases) {
    const TypeInfo* mover = type_of<Mover>();
    const TypeInfo* runner = type_of<Runner>();
    // The mask has one bit for each event handler the class overrides, found without any mention
    // in describe().
    EXPECT_EQ(mover->hooks, kHookUpdate | kHookEnable);
    EXPECT_EQ(runner->hooks, kHookUpdate | kHookEnable | kHookQuit);  // inherited overrides count
    EXPECT_EQ(type_of<Plain>()->hooks, 0u);
    EXPECT_EQ(mover->kind, TypeKind::Component);
    EXPECT_EQ(type_of<Hit>()->kind, TypeKind::Asset);
    EXPECT_EQ(type_of<Knockback>()->kind, TypeKind::Record);
    EXPECT_EQ(type_of<Stance>()->kind, TypeKind::Enum);
    EXPECT_EQ(mover->priority, -5);
    EXPECT_EQ(runner->priority, -5);  // inherited when not set
    EXPECT_EQ(runner->base, mover);
    EXPECT_TRUE(runner->is_a(*mover));
    EXPECT_FALSE(mover->is_a(*runner));
    EXPECT_NE(runner->find_field("speed"), nullptr);
    EXPECT_NE(runner->find_method("Bump"), nullptr);
    // The member exists in C++, but lookup knows only what describe() named.
    EXPECT_EQ(runner->find_field("scratch"), nullptr);
}

// Types with nothing to describe have no describe(). A subclass without one does not borrow its
// base's, so it is not linked to its base either: naming the base takes a describe().
class Silent : public Behaviour {
public:
    void on_start() override {}
};
class QuietMover : public Mover {};

TEST_F(TypesTest, TypesWithoutDescribeRegisterBare) {
    const TypeInfo* silent = register_type<Silent>("test.Silent");
    const TypeInfo* quiet = register_type<QuietMover>("test.QuietMover");
    for (const TypeInfo* t : {silent, quiet}) {
        SCOPED_TRACE(t->qualified);
        EXPECT_EQ(t->kind, TypeKind::Component);
        EXPECT_TRUE(t->fields.empty());
        EXPECT_TRUE(t->methods.empty());
        EXPECT_TRUE(t->properties.empty());
        EXPECT_EQ(t->base, nullptr);
        // Mover sets -5, yet QuietMover reads 0: priority is inherited through the described base
        // link, which is missing here. The hooks below don't depend on that link.
        EXPECT_EQ(t->priority, 0);
        ASSERT_TRUE(t->create);
        // The result is cast to the base that fits the type's kind, Component here and Asset for
        // assets, and only then to the concrete class. The caller owns the new object.
        std::unique_ptr<Component> c(static_cast<Component*>(t->create()));
        EXPECT_NE(c, nullptr);
    }
    EXPECT_EQ(silent->hooks, kHookStart);
    EXPECT_EQ(quiet->hooks, kHookUpdate | kHookEnable);  // hooks come from the C++ type alone
    auto schema = nlohmann::json::parse(schema_json());
    bool listed = false;
    // A row that is present but has fields or a base leaves the flag false, so the check below
    // covers content as well as presence.
    for (const auto& t : schema.at("types"))
        if (t.at("qualified") == "test.Silent") listed = t.at("fields").empty() && t.at("base").is_null();
    EXPECT_TRUE(listed);
}

TEST_F(TypesTest, MethodsAndPropertiesThroughBase) {
    const TypeInfo* t = type_of<Runner>();
    std::unique_ptr<Component> c(static_cast<Component*>(t->create()));
    auto& r = static_cast<Runner&>(*c);

    // The methods belong to Mover and are found through Runner's base link. Each call takes the
    // object and one Value; a method of arity 0 gets an empty one.
    t->find_method("Bump")->invoke(c.get(), {});
    t->find_method("Bump")->invoke(c.get(), {});
    EXPECT_EQ(r.calls, 2);
    EXPECT_EQ(t->find_method("Bump")->arity, 0);
    EXPECT_EQ(t->find_method("Twice")->arity, 1);
    EXPECT_EQ(t->find_method("Twice")->invoke(c.get(), Value(21)).as_int(), 42);
    EXPECT_EQ(t->find_method("Calls")->invoke(c.get(), {}).as_int(), 2);

    Value v;
    // Names are case-sensitive: "Speed" is the property that goes through set_speed, "speed"
    // further down is the field. Both end in the same member, so after writing 4 the property
    // "Double" reads 8.
    ASSERT_TRUE(t->set_value(c.get(), "Speed", Value(4)));  // an int fits a float property
    EXPECT_FLOAT_EQ(r.speed, 4.0f);
    ASSERT_TRUE(t->get_value(c.get(), "Double", v));
    EXPECT_DOUBLE_EQ(v.as_float(), 8.0);
    EXPECT_FALSE(t->set_value(c.get(), "Double", Value(1)));  // read-only
    // Fields by name when there is no property of that name.
    ASSERT_TRUE(t->set_value(c.get(), "gait", Value("gallop")));
    EXPECT_EQ(r.gait, "gallop");
    // An int is not turned into text for a string field; the write is refused.
    EXPECT_FALSE(t->set_value(c.get(), "gait", Value(3)));
    ASSERT_TRUE(t->get_value(c.get(), "speed", v));
    EXPECT_DOUBLE_EQ(v.as_float(), 4.0);
    EXPECT_FALSE(t->get_value(c.get(), "scratch", v));
}

TEST_F(TypesTest, EnumAndAssetFieldsByValue) {
    const TypeInfo* t = type_of<Hit>();
    std::unique_ptr<Asset> a(static_cast<Asset*>(t->create()));
    std::unique_ptr<Asset> other(static_cast<Asset*>(type_of<TextAsset>()->create()));
    auto& hit = static_cast<Hit&>(*a);
    // An enum field is set by the name of one of its values, and a name that isn't registered is
    // refused.
    EXPECT_TRUE(t->set_value(a.get(), "stance", Value("Stagger")));
    EXPECT_EQ(hit.stance, Stance::Stagger);
    EXPECT_FALSE(t->set_value(a.get(), "stance", Value("Sleep")));
    EXPECT_TRUE(t->set_value(a.get(), "follow_up", Value(AssetHandle{a.get()})));
    EXPECT_EQ(hit.follow_up.get(), &hit);
    // An asset of another kind reads as none.
    EXPECT_FALSE(t->set_value(a.get(), "follow_up", Value(AssetHandle{other.get()})));
    // The refused write has still changed the field: the reference stored just before is gone. A
    // false return from set_value therefore doesn't mean that an asset field kept its old value.
    EXPECT_EQ(hit.follow_up.get(), nullptr);
    EXPECT_EQ(AssetRef<Hit>::from(other.get()).get(), nullptr);
}

TEST_F(TypesTest, CopyFieldsCopiesDescribedStateOnly) {
    const TypeInfo* t = type_of<Runner>();
    Runner src, dst;
    src.speed = 9;
    src.gait = "hop";
    src.scratch = 99;
    // The target comes first, the source second. Both go in as Component pointers, the same form
    // in which create() hands out components.
    t->copy_fields(static_cast<Component*>(&dst), static_cast<Component*>(&src));
    EXPECT_FLOAT_EQ(dst.speed, 9);  // base field
    EXPECT_EQ(dst.gait, "hop");
    // Still the initial 7, not the 99 set in the source.
    EXPECT_EQ(dst.scratch, 7);
}

// Holds references directly and in a vector. Holder nests this record both as a single field and
// in a vector, so the remap has to go down through each combination.
struct Linked {
    Ref<Object> target;
    std::vector<Ref<Component>> others;
    static void describe(TypeBuilder<Linked>& b) {
        b.field("target", &Linked::target).field("others", &Linked::others);
    }
};

class Holder : public Component {
public:
    Ref<Object> self_ref;
    Linked link;
    std::vector<Linked> links;
    static void describe(TypeBuilder<Holder>& b) {
        b.field("self_ref", &Holder::self_ref).field("link", &Holder::link).field("links", &Holder::links);
    }
};

TEST_F(TypesTest, RemapReachesRefsInRecordsAndVectors) {
    register_type<Linked>("test.Linked");
    register_type<Holder>("test.Holder");
    // Moves slots below 100 up by ten and leaves the generation alone. A null reference has slot 0
    // and would become 10 if it were passed in, so the 0 expected below shows that nulls are
    // skipped before map() is called.
    struct AddTen : RefRemap {
        void map(uint32_t& slot, uint32_t& gen) const override {
            if (slot < 100) slot += 10;
            (void)gen;
        }
    } remap;
    Holder h;
    h.self_ref = Ref<Object>::from_raw(1, 5);
    h.link.target = Ref<Object>::from_raw(2, 5);
    h.link.others = {Ref<Component>::from_raw(3, 5), Ref<Component>()};
    // Slot 200 is above the limit and must come back unchanged.
    h.links = {Linked{Ref<Object>::from_raw(200, 5), {}}};
    remap_refs(*type_of<Holder>(), static_cast<Component*>(&h), remap);
    EXPECT_EQ(h.self_ref.slot(), 11u);
    EXPECT_EQ(h.link.target.slot(), 12u);
    EXPECT_EQ(h.link.others[0].slot(), 13u);
    EXPECT_EQ(h.link.others[1].slot(), 0u);  // null stays null
    EXPECT_EQ(h.links[0].target.slot(), 200u);
}

TEST_F(TypesTest, SchemaListsTypesFieldsAndDefaults) {
    auto schema = nlohmann::json::parse(schema_json());
    const auto& types = schema.at("types");
    // Compared with the live table, not a fixed number, because other tests may have registered
    // more types by now.
    ASSERT_EQ(types.size(), all_types().size());
    // Returns a reference, so a missing type needs an object that outlives the call: the static
    // null. The failure is recorded first, with the name that was looked for.
    auto find = [&](const std::string& q) -> const nlohmann::json& {
        for (const auto& t : types)
            if (t.at("qualified") == q) return t;
        static const nlohmann::json none;
        ADD_FAILURE() << q << " missing";
        return none;
    };
    for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(types[i].at("qualified"), all_types()[i]->qualified);

    const auto& hit = find("test.Hit");
    EXPECT_EQ(hit.at("kind"), "asset");
    const auto& f = hit.at("fields");
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].at("name"), "damage");
    EXPECT_EQ(f[0].at("kind"), "int");
    EXPECT_EQ(f[0].at("default"), 10);
    EXPECT_EQ(f[1].at("default"), "jab");
    EXPECT_EQ(f[2].at("kind"), "enum");
    EXPECT_EQ(f[2].at("type"), "test.Stance");
    // An enum default is written as the value's name, not its number.
    EXPECT_EQ(f[2].at("default"), "Guard");
    EXPECT_EQ(f[3].at("kind"), "vector");
    EXPECT_EQ(f[3].at("element").at("type"), "test.Knockback");
    EXPECT_EQ(f[3].at("default"), nlohmann::json::parse(R"([{"force":2.5,"dir":[1.0,0.0]}])"));
    EXPECT_EQ(f[4].at("kind"), "asset");
    EXPECT_TRUE(f[4].at("default").is_null());

    const auto& runner = find("test.Runner");
    EXPECT_EQ(runner.at("base"), "test.Mover");
    // Priority and hooks in the schema include what Runner inherits, unlike its fields.
    EXPECT_EQ(runner.at("priority"), -5);
    EXPECT_EQ(runner.at("hooks"), nlohmann::json::parse(R"(["enable","update","quit"])"));
    EXPECT_EQ(runner.at("fields").size(), 1u);  // own fields; the base lists its own
    const auto& mover = find("test.Mover");
    EXPECT_EQ(mover.at("fields")[0].at("default"), 1.5);
    EXPECT_EQ(mover.at("fields")[1].at("kind"), "curve");
    // The line falls from 1 at time 0 to 0 at time 2, a slope of (0 - 1) / (2 - 0) = -0.5. That
    // slope is the first key's "out" and the second key's "in"; the outer tangents are 0.
    EXPECT_EQ(mover.at("fields")[1].at("default"),
              nlohmann::json::parse(R"({"keys":[{"time":0.0,"value":1.0,"in":0.0,"out":-0.5},
                                              {"time":2.0,"value":0.0,"in":-0.5,"out":0.0}],
                                     "pre":"Clamp","post":"Clamp"})"));
    EXPECT_EQ(mover.at("methods")[1], nlohmann::json::parse(R"({"name":"Twice","arity":1})"));
    EXPECT_EQ(mover.at("properties")[1], nlohmann::json::parse(R"({"name":"Double","writable":false})"));
    EXPECT_EQ(find("test.Stance").at("values"), nlohmann::json::parse(R"({"Idle":0,"Guard":1,"Stagger":4})"));
}

TEST(ValueTest, LenientReaders) {
    // Fractions are cut toward zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(Value(2.9).as_int(), 2);
    EXPECT_EQ(Value(-2.9).as_int(), -2);
    // The argument is a fallback. It comes back when the number doesn't fit an integer, as here,
    // or when the value is of another kind, such as the string below.
    EXPECT_EQ(Value(1e300).as_int(7), 7);
    EXPECT_DOUBLE_EQ(Value(3).as_float(), 3.0);
    EXPECT_EQ(Value("x").as_int(5), 5);
    EXPECT_EQ(Value(1).as_bool(false), false);  // only a bool reads as a bool
    EXPECT_EQ(Value(true).as_bool(), true);
    // A number isn't formatted as text by this reader; debug_text() does that.
    EXPECT_EQ(Value(4).as_string("fb"), "fb");
    EXPECT_EQ(Value().as_object(), nullptr);
    // A handle that points to no asset reads the same as no asset at all.
    EXPECT_EQ(Value(AssetHandle{}).as_asset(), nullptr);
    EXPECT_EQ(Value(Vec3{1, 2, 3}).debug_text(), "(1, 2, 3)");
    EXPECT_EQ(Value("hi").debug_text(), "\"hi\"");
    EXPECT_EQ(Value().debug_text(), "none");
    EXPECT_EQ(Value(0.5f).debug_text(), "0.5");
}

}  // namespace
