/*
 * Runs the event distributor inside a simulated engine and checks when queued gameplay events
 * reach registered receivers, in what order, and when they are dropped. Most tests register
 * receivers, send events, step the simulation, then read what each Receiver stored or the shared
 * g_trace, which shows deliveries relative to the update and late hooks. Sending only queues an
 * event, so a test has to step before it can expect a delivery. The two plain tests at the end
 * check the event type codes and need no simulation.
 */
#include "core/event_distributor.hpp"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/core/core_fixture.hpp"

namespace {

using namespace core_test;
using qs::EventDistributor;
using qs::GameplayEvent;
using qs::GameplayEventPtr;
using Type = GameplayEvent::Type;

// One list for all receivers and senders, because the order across objects cannot be read from
// each receiver's own list. It outlives a single test, so SetUp empties it.
std::vector<std::string> g_trace;

struct Receiver : eng::Behaviour {
    std::string label = "r";
    std::vector<GameplayEventPtr> got;
    std::vector<uint64_t> frames;
    bool throws = false;
    int resend = 0;  // events to send from inside the delivery

    // Records the event before acting on resend or throws, so a receiver that fails still leaves
    // its trace entry. The counter drops before the send, so resend = 1 causes one extra Tap and
    // not one for each delivery.
    void OnEvent(GameplayEventPtr e) {
        got.push_back(e);
        frames.push_back(eng::Engine::current().frame_count());
        g_trace.push_back(label + ":" + std::to_string(static_cast<int>(e->type)));
        if (resend > 0) {
            --resend;
            EventDistributor::Instance()->RecieveEvent(std::make_shared<const GameplayEvent>(Type::Tap));
        }
        if (throws) throw std::runtime_error("receiver failed");
    }
    EventDistributor::OnEventRecieveDel del() {
        // Builds a new delegate on each call. Unregistering with a second del() therefore depends
        // on delegates matching by object and method, not by identity.
        return EventDistributor::OnEventRecieveDel::bind(this, &Receiver::OnEvent);
    }
};

// Sends its batch from its update, once.
struct Sender : eng::Behaviour {
    std::vector<GameplayEventPtr> batch;
    // The trace entry comes after the sends: if RecieveEvent delivered at once, receiver entries
    // would stand before "update". Clearing the batch keeps later frames from sending the same
    // events again.
    void on_update() override {
        for (auto& e : batch) EventDistributor::Instance()->RecieveEvent(e);
        batch.clear();
        g_trace.push_back("update");
    }
    void on_late_update() override { g_trace.push_back("late"); }
};

GameplayEventPtr make(Type t, std::any info = {}, int secondary = 0) {
    return std::make_shared<const GameplayEvent>(t, std::move(info), secondary);
}

struct EventBusTest : ::testing::Test {
    std::unique_ptr<eng::Sim> sim;
    // Borrowed from the running simulation. A test that destroys the distributor has to fetch
    // Instance() again instead of using this pointer.
    EventDistributor* bus = nullptr;

    void SetUp() override {
        eng::register_type<Receiver>("coretest.Receiver");
        eng::register_type<Sender>("coretest.Sender");
        sim = make_sim(base_files());
        sim->start();
        bus = EventDistributor::Instance();
        ASSERT_NE(bus, nullptr);
        g_trace.clear();
    }

    Receiver* receiver(std::string label) {
        Receiver* r = sim->world().create_object(label)->add<Receiver>();
        // The label is moved only after create_object has used it as the object's name.
        r->label = std::move(label);
        return r;
    }
};

TEST_F(EventBusTest, EventWithoutReceiversIsDroppedAtSend) {
    Receiver* late = receiver("late");
    bus->RecieveEvent(make(Type::Kill));
    bus->RegisterDelegate(late->del());  // registered later in the same frame
    // Two steps, so a delivery that came one frame late would show up as well.
    sim->steps(2);
    EXPECT_TRUE(late->got.empty());

    // A receiver whose component is dead does not count as registered.
    Receiver* dead = receiver("dead");
    // Removed first, so that the dead receiver is the only registration left when the next event
    // is sent.
    bus->UnregisterDelegate(late->del());
    bus->RegisterDelegate(dead->del());
    sim->world().destroy_now(&dead->object());
    bus->RecieveEvent(make(Type::Kill));
    // A live receiver is back before the step. Had the send queued the event, this one would get
    // it, so its empty list shows the drop happened at the send.
    bus->RegisterDelegate(late->del());
    sim->step();
    EXPECT_TRUE(late->got.empty());
}

TEST_F(EventBusTest, DeliveryGoesToReceiversRegisteredAtTheEndOfTheFrame) {
    Receiver* a = receiver("a");
    Receiver* b = receiver("b");

    bus->RegisterDelegate(a->del());
    bus->RecieveEvent(make(Type::Attack));
    // The event was accepted because a was registered at the send. Removing a before the step
    // leaves the queued event with no receiver at delivery.
    bus->UnregisterDelegate(a->del());
    sim->step();
    EXPECT_TRUE(a->got.empty());  // no one left at delivery

    bus->RegisterDelegate(a->del());
    auto e = make(Type::Evade);
    bus->RecieveEvent(e);
    // Registered after the send and still served: the receivers are looked up at delivery, not
    // copied when the event is queued.
    bus->RegisterDelegate(b->del());
    sim->step();
    ASSERT_EQ(a->got.size(), 1u);
    ASSERT_EQ(b->got.size(), 1u);
    // Compares shared pointers, so receivers must get the very event that was sent, not an equal
    // copy.
    EXPECT_EQ(a->got[0], e);
    EXPECT_EQ(b->got[0], e);
}

TEST_F(EventBusTest, EventsOfAFrameArriveAfterTheLateHooksInOrder) {
    Receiver* a = receiver("a");
    Receiver* b = receiver("b");
    Sender* sender = sim->world().create_object("Sender")->add<Sender>();
    eng::Object* spawned = sim->world().create_object("Enemy");
    auto e1 = make(Type::Attack);
    auto e2 = make(Type::Purchase, GameplayEvent::PurchasedThing::Weapon, 3);
    auto e3 = make(Type::Spawned, spawned->ref());
    sim->step();  // the sender starts
    bus->RegisterDelegate(a->del());
    bus->RegisterDelegate(b->del());

    sender->batch = {e1, e2, e3};
    g_trace.clear();
    sim->step();
    uint64_t frame = sim->engine().frame_count();
    // The number after each colon is the type code: Attack 1, Purchase 17, Spawned 25. Each event
    // goes to a and then b, in registration order, before the next event starts.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"update", "late", "a:1", "b:1", "a:17", "b:17", "a:25", "b:25"}));
    for (Receiver* r : {a, b}) {
        ASSERT_EQ(r->got, (std::vector<GameplayEventPtr>{e1, e2, e3}));
        // Delivery belongs to the frame of the send; one frame later would give frame + 1 here.
        for (uint64_t f : r->frames) EXPECT_EQ(f, frame);
    }

    // What receivers read off the events.
    EXPECT_FALSE(a->got[0]->additionalInfo.has_value());
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, and it
    // converts nothing, so a reader must name the exact stored type.
    const auto* thing = std::any_cast<GameplayEvent::PurchasedThing>(&a->got[1]->additionalInfo);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(*thing, GameplayEvent::PurchasedThing::Weapon);
    EXPECT_EQ(a->got[1]->secondarySuccesses, 3);
    EXPECT_EQ(std::any_cast<float>(&a->got[2]->additionalInfo), nullptr);
    const auto* obj = std::any_cast<eng::Ref<eng::Object>>(&a->got[2]->additionalInfo);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->get(), spawned);

    g_trace.clear();
    sim->step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"update", "late"}));  // each once
}

TEST_F(EventBusTest, DoubleRegistrationAndRemovalOfTheLatest) {
    Receiver* a = receiver("a");
    Receiver* b = receiver("b");
    bus->RegisterDelegate(a->del());
    bus->RegisterDelegate(b->del());
    bus->RegisterDelegate(a->del());
    bus->RecieveEvent(make(Type::Tap));
    sim->step();
    // Registration does not merge duplicates: with the list a, b, a, one Tap (28) reaches a twice.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:28", "b:28", "a:28"}));

    // Takes out only the latest matching entry, turning a, b, a into a, b. Dropping the first one
    // would leave b, a and reverse the trace below.
    bus->UnregisterDelegate(a->del());
    bus->UnregisterDelegate(receiver("stranger")->del());  // not registered: nothing changes
    g_trace.clear();
    bus->RecieveEvent(make(Type::Swipe));
    sim->step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:27", "b:27"}));
}

TEST_F(EventBusTest, StoppedDistributorDeliversNothingPending) {
    enum class Stop { Disable, Destroy, DestroyNow };
    for (Stop how : {Stop::Disable, Stop::Destroy, Stop::DestroyNow}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Fetched on each pass, since the pass before ended with its distributor destroyed;
        // Instance() must then supply another one.
        EventDistributor* ed = EventDistributor::Instance();
        ASSERT_NE(ed, nullptr);
        Receiver* r = receiver("r");
        ed->RegisterDelegate(r->del());
        ed->RecieveEvent(make(Type::Kill));
        ed->RecieveEvent(make(Type::Combo));
        switch (how) {
            case Stop::Disable: ed->set_enabled(false); break;
            case Stop::Destroy: sim->world().destroy(ed); break;
            case Stop::DestroyNow: sim->world().destroy_now(ed); break;
        }
        sim->steps(2);
        EXPECT_TRUE(r->got.empty());
        if (how == Stop::Disable) {
            // Enabled again, it delivers what is sent from then on.
            ed->set_enabled(true);
            ed->RecieveEvent(make(Type::Tap));
            sim->step();
            // Exactly one event: Kill and Combo were discarded by the disabling, not held back,
            // while the registration of r survived it.
            EXPECT_EQ(r->got.size(), 1u);
            sim->world().destroy_now(ed);
        }
    }
}

TEST_F(EventBusTest, ThrowingReceiverIsLoggedAndOthersStillReceive) {
    // The exception has to end up as a logged error; step() itself returns normally.
    sim->expect_error("receiver failed");
    Receiver* a = receiver("a");
    Receiver* b = receiver("b");
    a->throws = true;
    // The Tap is sent just before the throw, so this also checks that a failing receiver does not
    // lose what it had already queued.
    a->resend = 1;
    bus->RegisterDelegate(a->del());
    bus->RegisterDelegate(b->del());
    bus->RecieveEvent(make(Type::Kill));
    sim->step();
    uint64_t first = sim->engine().frame_count();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:3", "b:3"}));

    // The event sent from inside the delivery comes at the end of the next frame.
    a->throws = false;
    sim->step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:3", "b:3", "a:28", "b:28"}));
    ASSERT_EQ(b->frames.size(), 2u);
    EXPECT_EQ(b->frames[1], first + 1);
}

TEST(GameplayEvent, DistributeToAllCodes) {
    // Probes the neighbours of each accepted code: 19 and 21 show that 18 to 22 is not one range.
    // -1 and 46 lie just outside the valid codes 0 to 45.
    const struct {
        int code;
        bool all;
    } cases[] = {{16, true},  {17, true},  {18, true},  {22, true},  {15, false},
                 {19, false}, {21, false}, {23, false}, {-1, false}, {46, false}};
    for (const auto& c : cases) {
        GameplayEvent e(static_cast<Type>(c.code));
        EXPECT_EQ(e.DistributeToAll(), c.all) << c.code;
    }
}

TEST(GameplayEvent, TypeEnumerationHasTheFortySixCodes) {
    qs::register_core_types();
    const eng::TypeInfo* t = eng::type_of<Type>();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->enum_values.size(), 46u);
    // Values must run from 0 without gaps in listing order. The name check below relies on this
    // when it uses a code as an index.
    for (size_t i = 0; i < t->enum_values.size(); ++i) EXPECT_EQ(t->enum_values[i].second, static_cast<int64_t>(i));
    const std::pair<const char*, Type> named[] = {
        {"None", Type::None},
        {"Kill", Type::Kill},
        {"KrovanRank", Type::KrovanRank},
        {"Collect", Type::Collect},
        {"AddScore", Type::AddScore},
        {"Combo", Type::Combo},
        {"BarrelProjectileInStrikeDistanceLeft", Type::BarrelProjectileInStrikeDistanceLeft},
    };
    for (const auto& [name, code] : named) {
        EXPECT_EQ(t->enum_values[static_cast<size_t>(code)].first, name);
    }
    EXPECT_EQ(static_cast<int>(Type::BarrelProjectileInStrikeDistanceLeft), 45);
    EXPECT_EQ(static_cast<int>(GameplayEvent::PurchasedThing::Value_Pack), 9);
}

}  // namespace
