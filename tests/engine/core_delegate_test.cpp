/*
 * Tests delegates, which wrap a function, functor or method bound to a handle-owning target, and
 * events, which keep an ordered list of them. Handlers write to one shared log, and a test
 * compares that log with the expected sequence, so call order is checked along with the calls
 * themselves. Targets register in the handle table that the fixture installs, which is how a
 * delegate can tell that its target has died. Much of the rest concerns lists that change, targets
 * that die and handlers that throw while an event is being raised.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/delegate.hpp"

namespace eng {
namespace {

// Shared by every handler here, so it must be emptied between tests and between checks.
std::vector<std::string> calls;

void free_a(int v) { calls.push_back("free_a " + std::to_string(v)); }
void free_b(int v) { calls.push_back("free_b " + std::to_string(v)); }

// A handle-owning target without a world: the table is the fixture's.
struct Target : Handled {
    // Takes a slot in the current handle table, so a Target has to be made while the fixture's
    // table is installed.
    explicit Target(std::string n) : name(std::move(n)) { bind_handle(); }
    // Gives the slot back, after which delegates bound to this object see it as dead and a later
    // Target may get the same slot.
    ~Target() override { unbind_handle(); }
    void hit(int v) { calls.push_back(name + ".hit " + std::to_string(v)); }
    void other(int v) { calls.push_back(name + ".other " + std::to_string(v)); }
    void look(int v) const { calls.push_back(name + ".look " + std::to_string(v)); }
    int twice(int v) { return v * 2; }
    std::string name;
};

// Lets a test bind a method of the base through a pointer or Ref to the derived type.
struct Derived : Target {
    using Target::Target;
};

// Gives each test its own handle table. Targets are locals of the test body, so they unbind before
// TearDown puts the previous table back, and table_ outlives them as a member of the fixture.
class DelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be saved before the next line overwrites it, or TearDown would have nothing to
        // restore.
        previous_ = HandleTable::current();
        HandleTable::current() = &table_;
        calls.clear();
    }
    void TearDown() override { HandleTable::current() = previous_; }
    // Hands over the log and leaves it empty, so each check sees just the calls made since the
    // last one.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    HandleTable table_;
    HandleTable* previous_ = nullptr;
};

using Handler = Delegate<void(int)>;

// Sets out when two delegates are equal, which is what lets a handler be unsubscribed with a newly
// made delegate. Functions compare by address, methods by target and method, and functors by key
// if they have one, or else by being copies of the same functor.
TEST_F(DelegateTest, Equality) {
    Target t1("t1"), t2("t2");
    Derived d("d");
    auto lambda = [](int v) { calls.push_back("lambda " + std::to_string(v)); };
    // The capture keeps this lambda from converting to a function pointer, so it has to be stored
    // as a functor.
    Handler functor = [n = 1](int v) { calls.push_back("functor " + std::to_string(v + n)); };
    int key_owner = 0;
    Handler keyed_1(DelegateKey(&key_owner), [](int) { calls.push_back("k1"); });
    // Another body and another capture than keyed_1, but the same key; the key alone makes them
    // equal.
    Handler keyed_2(DelegateKey(&key_owner), [s = std::string("x")](int) { calls.push_back("k2" + s); });
    Handler keyed_other(DelegateKey(uint64_t(7)), [](int) {});

    struct Case {
        const char* what;
        Handler a, b;
        bool equal;
    } cases[] = {
        {"same function", Handler(&free_a), Handler(&free_a), true},
        {"different functions", Handler(&free_a), Handler(&free_b), false},
        {"captureless lambda is a function", Handler(lambda), Handler(lambda), true},
        {"copies of a functor", functor, Handler(functor), true},
        {"separately made functors", Handler([n = 0](int v) { (void)(v + n); }),
         Handler([n = 0](int v) { (void)(v + n); }), false},
        {"different captureless lambdas", Handler([](int) {}), Handler([](int) {}), false},
        {"functors with one key", keyed_1, keyed_2, true},
        {"functors with other keys", keyed_1, keyed_other, false},
        {"same target and method", Handler::bind(&t1, &Target::hit), Handler::bind(&t1, &Target::hit), true},
        {"pointer and Ref bind alike", Handler::bind(&t1, &Target::hit), Handler::bind(Ref<Target>(&t1), &Target::hit),
         true},
        {"other target", Handler::bind(&t1, &Target::hit), Handler::bind(&t2, &Target::hit), false},
        {"other method", Handler::bind(&t1, &Target::hit), Handler::bind(&t1, &Target::other), false},
        {"const method", Handler::bind(&t1, &Target::look), Handler::bind(&t1, &Target::look), true},
        {"base method on derived", Handler::bind(&d, &Target::hit), Handler::bind(Ref<Derived>(&d), &Target::hit),
         true},
        {"bound functor, same target and key", Handler::bind(&t1, DelegateKey(uint64_t(1)), lambda),
         Handler::bind(&t1, DelegateKey(uint64_t(1)), [](int) {}), true},
        {"bound functor, other target", Handler::bind(&t1, DelegateKey(uint64_t(1)), lambda),
         Handler::bind(&t2, DelegateKey(uint64_t(1)), lambda), false},
        {"bound vs unbound functor", Handler::bind(&t1, DelegateKey(uint64_t(1)), lambda),
         Handler(DelegateKey(uint64_t(1)), lambda), false},
        {"function vs method", Handler(&free_a), Handler::bind(&t1, &Target::hit), false},
        {"empty", Handler(), Handler(nullptr), true},
        {"empty vs function", Handler(), Handler(&free_a), false},
    };
    // Compares in both directions, since equality has to be symmetric even between different
    // kinds.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    }
}

TEST_F(DelegateTest, CallsEachKind) {
    Target t("t");
    Handler{&free_a}(1);
    // The captured 10 is added to the argument 2, hence "functor 12" below.
    Handler([n = 10](int v) { calls.push_back("functor " + std::to_string(v + n)); })(2);
    Handler::bind(&t, &Target::hit)(3);
    Handler::bind(static_cast<const Target*>(&t), &Target::look)(4);
    Handler::bind(&t, DelegateKey(uint64_t(9)), [](int v) { calls.push_back("bound " + std::to_string(v)); })(5);
    Handler{}(6);  // nothing
    EXPECT_EQ(take(), (std::vector<std::string>{"free_a 1", "functor 12", "t.hit 3", "t.look 4", "bound 5"}));

    Delegate<int(int)> twice = Delegate<int(int)>::bind(&t, &Target::twice);
    EXPECT_EQ(twice(21), 42);
    // An empty delegate with a return type gives back a default value, 0 for int. A dead target
    // does the same, as twice(5) shows in the next test.
    EXPECT_EQ(Delegate<int(int)>()(21), 0);

    // A functor that drops the last other copy of itself mid-call stays alive for the call.
    Handler self;
    // Captures self by reference, so the functor holds no copy of its own delegate that would keep
    // it alive.
    self = Handler([&self, s = std::string("still here")](int) {
        self = Handler();
        calls.push_back(s);
    });
    self(0);
    EXPECT_EQ(take(), (std::vector<std::string>{"still here"}));
}

// Follows delegates and an event past the death of their target. Dead entries are skipped when
// called but stay in the list until they are removed or a later add sweeps them out.
TEST_F(DelegateTest, DeadTargetsAreSkipped) {
    auto t = std::make_unique<Target>("t");
    Handler method = Handler::bind(t.get(), &Target::hit);
    Handler bound = Handler::bind(t.get(), DelegateKey(uint64_t(3)), [](int) { calls.push_back("bound"); });
    Delegate<int(int)> twice = Delegate<int(int)>::bind(t.get(), &Target::twice);
    Event<int> ev;
    ev.add(method);
    ev.add(&free_a);
    ev.add(bound);
    EXPECT_EQ(ev.count(), 3u);
    ev.raise(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"t.hit 1", "free_a 1", "bound"}));

    t.reset();
    // A new target reusing the freed slot must not receive the old target's calls.
    Target newcomer("newcomer");
    // Makes sure the slot really was reused; otherwise the checks below would prove nothing. With
    // the slot numbers equal, the delegate must tell old from new by something more than the slot.
    EXPECT_EQ(newcomer.handle_slot(), method.target().slot());
    EXPECT_FALSE(method.alive());
    EXPECT_FALSE(bound);
    EXPECT_EQ(twice(5), 0);
    method(2);
    ev.raise(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"free_a 2"}));
    // Counts live entries: the two bound to the dead target are still in the list, as
    // contains(method) shows next, but just free_a is counted.
    EXPECT_EQ(ev.count(), 1u);
    // Identity survives death, so a late unsubscribe still finds its entry.
    EXPECT_TRUE(ev.contains(method));
    EXPECT_TRUE(ev.remove(method));
    EXPECT_FALSE(ev.contains(method));
    // Adding drops the remaining dead entries.
    ev.add(&free_b);
    EXPECT_FALSE(ev.contains(bound));
}

// The victim is alive when the raise begins and dead when its turn comes, so the check for life
// has to be made right before each call, not once at the start.
TEST_F(DelegateTest, TargetDyingMidRaiseIsSkipped) {
    auto victim = std::make_unique<Target>("victim");
    Event<int> ev;
    // Holds the owning pointer by reference, so the reset destroys the target while the raise is
    // still running.
    ev.add([&victim](int) {
        calls.push_back("killer");
        victim.reset();
    });
    ev.add(Handler::bind(victim.get(), &Target::hit));
    ev.raise(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"killer"}));
}

TEST_F(DelegateTest, RemoveTakesTheLatestEqualEntry) {
    Target t("t");
    Event<int> ev;
    ev.add(Handler::bind(&t, &Target::hit));
    ev.add(Handler::bind(&t, &Target::other));
    ev.add(Handler::bind(&t, &Target::hit));
    // From hit, other, hit the last entry goes, leaving hit, other. Removing the first would have
    // left other, hit, and the log would show it.
    EXPECT_TRUE(ev.remove(Handler::bind(&t, &Target::hit)));
    ev.raise(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"t.hit 1", "t.other 1"}));

    // Keyed functors: equal by key, told apart by what they do.
    int key = 0;
    Event<int> keyed;
    keyed.add(Handler(DelegateKey(&key), [](int) { calls.push_back("first"); }));
    keyed.add(&free_a);
    keyed.add(Handler(DelegateKey(&key), [](int) { calls.push_back("second"); }));
    // The delegate passed in has an empty body and matches by key alone. Both keyed entries are
    // equal to it, and the later one, "second", is taken.
    EXPECT_TRUE(keyed.remove(Handler(DelegateKey(&key), [](int) {})));
    keyed.raise(0);
    EXPECT_EQ(take(), (std::vector<std::string>{"first", "free_a 0"}));

    // Removing something that isn't there returns false and leaves the list alone, also when the
    // event is empty.
    EXPECT_FALSE(keyed.remove(Handler(&free_b)));
    EXPECT_FALSE(Event<int>().remove(Handler(&free_a)));
    EXPECT_EQ(keyed.count(), 2u);
    // The operators do the same as add and remove: free_a goes, free_b joins at the end, and
    // "first" stays in front.
    keyed -= Handler(&free_a);
    keyed += Handler(&free_b);
    keyed.raise(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"first", "free_b 3"}));
    keyed.clear();
    EXPECT_EQ(keyed.count(), 0u);
    keyed.raise(4);
    EXPECT_TRUE(take().empty());
}

// A raise works through the handlers present when it started. Changes made by a handler take
// effect from the next raise on.
TEST_F(DelegateTest, RaiseWalksTheListAsItWasWhenItBegan) {
    Event<int> ev;
    Handler late = [](int v) { calls.push_back("late " + std::to_string(v)); };
    Handler doomed = [](int v) { calls.push_back("doomed " + std::to_string(v)); };
    Handler meddler = [&](int v) {
        calls.push_back("meddler " + std::to_string(v));
        // Changes the list in the first raise only, so the second one shows the settled result:
        // meddler and late.
        if (v == 1) {
            ev.add(late);       // not this raise
            ev.remove(doomed);  // still this raise
        }
    };
    ev.add(meddler);
    ev.add(doomed);
    ev.raise(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"meddler 1", "doomed 1"}));
    ev.raise(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"meddler 2", "late 2"}));

    // Clearing mid-raise, and a handler removing itself: the rest of this raise goes on.
    Event<int> ev2;
    Handler self_remover;
    // Captures self_remover by reference because the variable gets its value only after the lambda
    // is made; by the time of the call it holds the delegate to remove.
    self_remover = Handler([&](int v) {
        calls.push_back("self " + std::to_string(v));
        ev2.remove(self_remover);
    });
    ev2.add(self_remover);
    ev2.add([&](int v) {
        calls.push_back("clearer " + std::to_string(v));
        ev2.clear();
    });
    ev2.add(&free_a);
    ev2.raise(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"self 1", "clearer 1", "free_a 1"}));
    // The first raise removed one handler and cleared the rest, so nothing is left to call.
    ev2.raise(2);
    EXPECT_TRUE(take().empty());
}

// The outer raise holds outer and free_a. Its first handler adds a third and raises again, and
// that inner raise runs outer, free_a and added with 1. Then the outer raise resumes with free_a
// 0, and added does not get the 0.
TEST_F(DelegateTest, NestedRaisesEachTakeTheirOwnSnapshot) {
    Event<int> ev;
    Handler added = [](int v) { calls.push_back("added " + std::to_string(v)); };
    ev.add([&](int v) {
        calls.push_back("outer " + std::to_string(v));
        // Without this test the inner raise would start another one, without end.
        if (v == 0) {
            ev.add(added);
            ev.raise(1);  // begins after the add, so it sees it
        }
    });
    ev.add(&free_a);
    ev.raise(0);
    EXPECT_EQ(take(), (std::vector<std::string>{"outer 0", "outer 1", "free_a 1", "added 1", "free_a 0"}));
}

TEST_F(DelegateTest, HandlerExceptionsPropagate) {
    Event<int> ev;
    Handler thrower = [](int) { throw std::runtime_error("handler failed"); };
    ev.add(&free_a);
    ev.add(thrower);
    ev.add(&free_b);
    EXPECT_THROW(ev.raise(1), std::runtime_error);
    // The throw ends the raise at once: free_b comes after the thrower and is not called.
    EXPECT_EQ(take(), (std::vector<std::string>{"free_a 1"}));
    // The list is untouched and usable after the throw.
    EXPECT_EQ(ev.count(), 3u);
    ev.remove(thrower);
    ev.raise(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"free_a 2", "free_b 2"}));
}

TEST_F(DelegateTest, ArgumentsReachEveryHandler) {
    // A by-value string must not be moved into the first handler.
    Event<std::string> named;
    named.add([](std::string s) { calls.push_back("a " + s); });
    named.add([](const std::string& s) { calls.push_back("b " + s); });
    named.raise("long enough to live on the heap, not in the small buffer");
    // An assert rather than an expect, since the next line indexes the second entry.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "b long enough to live on the heap, not in the small buffer");

    // Reference arguments let handlers answer.
    Event<int&> sum;
    sum.add([](int& total) { total += 1; });
    sum.add([](int& total) { total += 10; });
    int total = 0;
    sum.raise(total);
    // Both handlers get the caller's own int, one after the other: 0 + 1 + 10 = 11.
    EXPECT_EQ(total, 11);
}

}  // namespace
}  // namespace eng
