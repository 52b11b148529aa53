#pragma once
// The phone services the game talks to, each behind an interface, with the deterministic
// stand-ins this build uses (in tests and in the desktop app alike).
//
// Services that answer later (billing, social, review prompt) queue their answers and deliver
// them in pump(), which PlatformFakes::attach runs once a frame before the routine phase, so an
// answer never arrives inside the call that asked for it.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/files/png.hpp"

namespace eng {

class Engine;

// ---------------------------------------------------------------------------------------------
// Full-screen movie. play() holds the caller until the movie ends: real time moves by the
// movie's length, scaled and unscaled time do not.
class MoviePlayer {
public:
    virtual ~MoviePlayer() = default;
    // Whether the player took the movie.
    virtual bool play(const std::string& path, bool skippable) = 0;
};

class FakeMoviePlayer : public MoviePlayer {
public:
    bool accept = true;
    double length = 0;  // seconds of real time a play takes

    bool play(const std::string& path, bool skippable) override;

    struct Play {
        std::string path;
        bool skippable;
    };
    const std::vector<Play>& plays() const { return plays_; }

private:
    std::vector<Play> plays_;
};

// ---------------------------------------------------------------------------------------------
class Notifications {
public:
    virtual ~Notifications() = default;
    // An id above 0, or 0 when scheduling failed. The device shows the text both under the title
    // and in its status-bar ticker.
    virtual int schedule(int64_t seconds, std::string title, std::string text, std::string extra = {}) = 0;
    virtual bool cancel(int id) = 0;
    virtual void cancel_all() = 0;
};

class FakeNotifications : public Notifications {
public:
    struct Scheduled {
        int id;
        int64_t seconds;
        std::string title, text, extra;
    };
    // The next `n` schedule calls fail (0 and an error line).
    void fail_next(int n = 1) { failures_ += n; }

    int schedule(int64_t seconds, std::string title, std::string text, std::string extra = {}) override;
    bool cancel(int id) override;
    void cancel_all() override { pending_.clear(); }

    const std::vector<Scheduled>& pending() const { return pending_; }
    const Scheduled* find(int id) const;

private:
    std::vector<Scheduled> pending_;
    int next_id_ = 1;
    int failures_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Store billing.
struct BillingProduct {
    std::string id;
    std::string price_text;  // localised, as the store shows it
};
struct BillingPurchase {
    std::string product;
    std::string token;
};
enum class BillingOutcome { Success, Cancelled, Failed, AlreadyOwned };

struct BillingListener {
    std::function<void(bool ok, const std::string& error)> initialised;
    std::function<void(bool ok, const std::vector<BillingProduct>&, const std::vector<BillingPurchase>& owned,
                       const std::string& error)>
        queried;
    std::function<void(const std::string& product, BillingOutcome, const BillingPurchase&, const std::string& error)>
        purchased;
    std::function<void(const BillingPurchase&, bool ok, const std::string& error)> consumed;
};

class Billing {
public:
    virtual ~Billing() = default;
    virtual void set_listener(BillingListener listener) = 0;
    virtual void initialise(const std::string& public_key) = 0;
    virtual void query(const std::vector<std::string>& product_ids) = 0;
    virtual void purchase(const std::string& product_id) = 0;
    virtual void consume(const BillingPurchase& purchase) = 0;
    virtual void unbind() = 0;
    virtual bool bound() const = 0;
};

class FakeBilling : public Billing {
public:
    // The store's catalogue and what the player owns.
    void add_product(std::string id, std::string price_text) {
        products_.push_back({std::move(id), std::move(price_text)});
    }
    void add_owned(std::string product) { owned_.push_back({product, "owned-" + product}); }
    // A purchase the store holds under its own token (one the game may have seen before).
    void add_owned(std::string product, std::string token) { owned_.push_back({std::move(product), std::move(token)}); }
    // Every answer from now on is delivered twice in a row, as a store that repeats itself does.
    void deliver_twice(bool on) { twice_ = on; }
    // Outcomes of purchase() per product, used in order; the last one repeats. Without a script
    // a purchase of a listed product succeeds, of an unknown one fails. A product already owned
    // answers AlreadyOwned (unless the script cancels), and nothing works unbound.
    void script_purchase(const std::string& product, std::vector<BillingOutcome> outcomes) {
        scripts_[product] = {std::move(outcomes), 0};
    }
    void fail_initialise(std::string error) { init_error_ = std::move(error); }
    void fail_consume(std::string error) { consume_error_ = std::move(error); }

    void set_listener(BillingListener listener) override { listener_ = std::move(listener); }
    void initialise(const std::string& public_key) override;
    void query(const std::vector<std::string>& product_ids) override;
    void purchase(const std::string& product_id) override;
    void consume(const BillingPurchase& purchase) override;
    void unbind() override;
    bool bound() const override { return bound_; }

    void pump();
    const std::vector<std::string>& calls() const { return calls_; }
    const std::vector<BillingPurchase>& owned() const { return owned_; }

private:
    void answer(std::function<void()> fn);

    struct Script {
        std::vector<BillingOutcome> outcomes;
        size_t next;
    };
    std::vector<BillingProduct> products_;
    std::vector<BillingPurchase> owned_;
    std::map<std::string, Script> scripts_;
    std::string init_error_, consume_error_;
    BillingListener listener_;
    std::deque<std::function<void()>> answers_;
    std::vector<std::string> calls_;
    bool bound_ = false;
    bool twice_ = false;
    int next_token_ = 1;
};

// ---------------------------------------------------------------------------------------------
// The social network's SDK.
enum class SocialStatus { Ok, Cancelled, Error };

struct SocialResult {
    SocialStatus status = SocialStatus::Ok;
    std::string error;
    std::string json;              // graph answers and dialog results
    std::optional<Image> picture;  // graph picture answers
};

using SocialCallback = std::function<void(const SocialResult&)>;

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual void login(const std::vector<std::string>& permissions, SocialCallback done) = 0;
    virtual void logout() = 0;
    virtual bool logged_in() const = 0;
    virtual const std::string& token() const = 0;
    virtual const std::string& user_id() const = 0;
    virtual const std::vector<std::string>& permissions() const = 0;
    // A graph GET ("me?fields=id,name", "me/picture"): JSON, or a picture.
    virtual void graph_get(const std::string& path, SocialCallback done) = 0;
    // The friend request dialog: `to` empty lets the user pick the friends; `title` heads it.
    virtual void app_request(const std::string& title, const std::string& message, const std::vector<std::string>& to,
                             const std::string& data, SocialCallback done) = 0;
    virtual void feed(const std::string& link, const std::string& name, const std::string& caption,
                      const std::string& description, const std::string& picture, SocialCallback done) = 0;
    // Starts the SDK for the application; `done` runs once it is ready, never inside the call.
    virtual void initialise(const std::string& app_id, std::function<void()> done) = 0;
    // A graph POST with form fields, sent in the order given.
    virtual void graph_post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields,
                            SocialCallback done) = 0;
    // Tells the network the application was installed.
    virtual void publish_install(SocialCallback done) = 0;
    // The link the application was opened with (in the result's json; empty for none).
    virtual void deep_link(SocialCallback done) = 0;
};

// A player account the fake network answers for: logins succeed as it, and its profile, friend
// list and pictures are served.
struct FakeSocialAccount {
    struct Friend {
        std::string id, name;
        bool installed = false;
    };
    std::string id, token, name, gender;
    std::vector<Friend> friends;
};

class FakeSocialSdk : public SocialSdk {
public:
    struct Call {
        std::string kind;    // "login", "logout", "graph", "post", "request", "feed", "install", "init", "link"
        std::string detail;  // a request's is "title|message to=id,id data=..."
    };

    // Answers of login() in order (the last repeats); without a script login is cancelled.
    void script_login(std::vector<SocialResult> results) {
        login_script_ = std::move(results);
        login_next_ = 0;
    }
    void set_account(std::string user_id, std::string token) {
        account_user_ = std::move(user_id);
        account_token_ = std::move(token);
    }
    // Graph answers by path prefix (the longest prefix wins), used in order, the last repeating.
    // An unscripted path fails with an error.
    void script_graph(const std::string& path_prefix, std::vector<SocialResult> results) {
        graph_[path_prefix] = {std::move(results), 0};
    }
    // Initialisation is never answered.
    void hold_initialise() { hold_initialise_ = true; }
    // A logout is recorded, but the state stays logged in.
    void hold_logout() { hold_logout_ = true; }
    // A login asking for these succeeds without granting them.
    void refuse_permissions(std::vector<std::string> permissions) { refused_ = std::move(permissions); }
    // Logins succeed as the account, and its reads are answered (scripted paths still win).
    void play_account(FakeSocialAccount account);
    // Logged in as the account already, with the basic permission.
    void log_in_now();
    const std::string& app_id() const { return app_id_; }
    // Dialog answers (requests, feed, graph posts): ok unless scripted.
    void script_dialogs(std::vector<SocialResult> results) {
        dialog_script_ = std::move(results);
        dialog_next_ = 0;
    }

    void login(const std::vector<std::string>& permissions, SocialCallback done) override;
    void logout() override;
    bool logged_in() const override { return logged_in_; }
    const std::string& token() const override { return token_; }
    const std::string& user_id() const override { return user_; }
    const std::vector<std::string>& permissions() const override { return granted_; }
    void graph_get(const std::string& path, SocialCallback done) override;
    void app_request(const std::string& title, const std::string& message, const std::vector<std::string>& to,
                     const std::string& data, SocialCallback done) override;
    void feed(const std::string& link, const std::string& name, const std::string& caption,
              const std::string& description, const std::string& picture, SocialCallback done) override;
    void initialise(const std::string& app_id, std::function<void()> done) override;
    void graph_post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields,
                    SocialCallback done) override;
    void publish_install(SocialCallback done) override;
    void deep_link(SocialCallback done) override;

    void pump();
    const std::vector<Call>& calls() const { return calls_; }

private:
    struct Script {
        std::vector<SocialResult> results;
        size_t next;
    };
    static SocialResult take(std::vector<SocialResult>& list, size_t& next, const SocialResult& fallback);
    void dialog(std::string kind, std::string detail, SocialCallback done);
    std::optional<SocialResult> account_answer(const std::string& path) const;
    void answer(SocialCallback done, SocialResult result);

    std::vector<SocialResult> login_script_;
    size_t login_next_ = 0;
    std::map<std::string, Script> graph_;
    std::vector<SocialResult> dialog_script_;
    size_t dialog_next_ = 0;
    std::string account_user_ = "10000000001", account_token_ = "fake-token";
    bool logged_in_ = false;
    std::string token_, user_;
    std::vector<std::string> granted_;
    std::vector<std::string> refused_;
    std::optional<FakeSocialAccount> account_;
    std::string app_id_;
    bool hold_initialise_ = false, hold_logout_ = false;
    std::deque<std::function<void()>> answers_;
    std::vector<Call> calls_;
};

// ---------------------------------------------------------------------------------------------
// The analytics and in-app messaging service. Events queue inside the SDK, which sends them on
// its own; tuning resources (resource id -> attribute -> value text) arrive through the callback.
struct AnalyticsSdkSettings {
    bool auto_send_events = true;
    float auto_send_interval_seconds = 20;
    bool auto_session = true;
    float new_session_after_seconds = 300;  // away this long, the next return is a new session
    int max_buffer_chars = 100000;
    std::string app_version;
    std::string app_store;
    std::string language;
    bool flush_on_quit = true;
};

using AnalyticsResources = std::map<std::string, std::map<std::string, std::string>>;
using AnalyticsAttributePairs = std::vector<std::pair<std::string, std::string>>;

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void configure(const AnalyticsSdkSettings& settings) = 0;
    virtual void start(const std::string& game_id, const std::string& api_key) = 0;
    virtual void event(const std::string& name, const AnalyticsAttributePairs& attributes) = 0;
    virtual void user_update(const AnalyticsAttributePairs& attributes) = 0;
    virtual void purchase(const std::string& item, const std::string& currency, int cost, int quantity) = 0;
    virtual void buy_in(const std::string& reward_currency, int reward_amount, double local_cost,
                        const std::string& local_currency, const std::string& payment_provider) = 0;
    virtual void currency_given(const std::string& currency, int amount) = 0;
    virtual void flush() = 0;
    // Replaces the earlier callback; an empty one stops the delivery.
    virtual void on_resources(std::function<void(const AnalyticsResources&)> callback) = 0;
};

class FakeAnalyticsSdk : public AnalyticsSdk {
public:
    struct Record {
        // "configure", "start", "event", "user", "purchase", "buy_in", "currency_given", "flush"
        std::string kind;
        // The event's name, the started game id, the purchased item or the given currency.
        std::string name;
        // The event's or update's attributes; for the others their arguments by name.
        AnalyticsAttributePairs attributes;
    };
    void configure(const AnalyticsSdkSettings& settings) override;
    void start(const std::string& game_id, const std::string& api_key) override;
    void event(const std::string& name, const AnalyticsAttributePairs& attributes) override;
    void user_update(const AnalyticsAttributePairs& attributes) override;
    void purchase(const std::string& item, const std::string& currency, int cost, int quantity) override;
    void buy_in(const std::string& reward_currency, int reward_amount, double local_cost,
                const std::string& local_currency, const std::string& payment_provider) override;
    void currency_given(const std::string& currency, int amount) override;
    void flush() override { records_.push_back({"flush", {}, {}}); }
    void on_resources(std::function<void(const AnalyticsResources&)> callback) override {
        resources_ = std::move(callback);
    }

    // Hands the table to the callback, as the service does when tuning arrives; nothing
    // without one.
    void deliver_resources(const AnalyticsResources& resources);

    const std::vector<Record>& records() const { return records_; }
    // The named events of that name.
    size_t count(std::string_view event_name) const;
    // The records of that kind.
    size_t count_kind(std::string_view kind) const;
    // The settings of the last configure.
    const std::optional<AnalyticsSdkSettings>& settings() const { return settings_; }

private:
    std::vector<Record> records_;
    std::optional<AnalyticsSdkSettings> settings_;
    std::function<void(const AnalyticsResources&)> resources_;
};

// ---------------------------------------------------------------------------------------------
enum class ReviewOutcome { GoToStore, RemindLater, Never };

class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;
    virtual void show(const std::string& title, const std::string& message,
                      std::function<void(ReviewOutcome)> done) = 0;
};

class FakeReviewPrompt : public ReviewPrompt {
public:
    ReviewOutcome outcome = ReviewOutcome::RemindLater;
    void show(const std::string& title, const std::string& message, std::function<void(ReviewOutcome)> done) override;
    void pump();
    const std::vector<std::pair<std::string, std::string>>& shown() const { return shown_; }

private:
    std::vector<std::pair<std::string, std::string>> shown_;
    std::deque<std::function<void()>> answers_;
};

// ---------------------------------------------------------------------------------------------
// E-mail and SMS composer.
class Composer {
public:
    virtual ~Composer() = default;
    virtual bool can_send_mail() const = 0;
    virtual bool can_send_sms() const = 0;
    // False when the composer is unavailable. `html` says the body is HTML rather than plain text.
    virtual bool mail(const std::string& to, const std::string& subject, const std::string& body, bool html) = 0;
    virtual bool sms(const std::string& to, const std::string& body) = 0;
};

// Unavailable, as the desktop's composer is, until a test switches it on. Every attempt counts;
// the messages the composer took are recorded.
class FakeComposer : public Composer {
public:
    struct Mail {
        std::string to, subject, body;
        bool html = false;
    };
    struct Sms {
        std::string to, body;
    };

    bool available = false;

    bool can_send_mail() const override { return available; }
    bool can_send_sms() const override { return available; }
    bool mail(const std::string& to, const std::string& subject, const std::string& body, bool html) override;
    bool sms(const std::string& to, const std::string& body) override;
    int attempts() const { return attempts_; }
    const std::vector<Mail>& mails() const { return mails_; }
    const std::vector<Sms>& sms_sent() const { return sms_; }

private:
    int attempts_ = 0;
    std::vector<Mail> mails_;
    std::vector<Sms> sms_;
};

// ---------------------------------------------------------------------------------------------
class Achievements {
public:
    virtual ~Achievements() = default;
    virtual void report(const std::string& id, double percent) = 0;
    virtual void show_ui() = 0;
};

class FakeAchievements : public Achievements {
public:
    void report(const std::string& id, double percent) override { reports_.push_back({id, percent}); }
    void show_ui() override { ++ui_shown_; }
    const std::vector<std::pair<std::string, double>>& reports() const { return reports_; }
    int ui_shown() const { return ui_shown_; }

private:
    std::vector<std::pair<std::string, double>> reports_;
    int ui_shown_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Shape gestures (a circle drawn with a finger).
struct GestureMatch {
    bool matched = false;
    std::string name;
    float score = 0;
};

class GestureRecognizer {
public:
    virtual ~GestureRecognizer() = default;
    virtual GestureMatch recognise(const std::vector<Vec2>& points) = 0;
};

class NeverGestureRecognizer : public GestureRecognizer {
public:
    GestureMatch recognise(const std::vector<Vec2>& points) override;
    int calls() const { return calls_; }

private:
    int calls_ = 0;
};

// ---------------------------------------------------------------------------------------------
// One of each fake, as the app and the tests use them.
class PlatformFakes {
public:
    PlatformFakes();
    ~PlatformFakes();
    PlatformFakes(const PlatformFakes&) = delete;
    PlatformFakes& operator=(const PlatformFakes&) = delete;

    FakeMoviePlayer movie;
    FakeNotifications notifications;
    FakeBilling billing;
    FakeSocialSdk social;
    FakeAnalyticsSdk analytics;
    FakeReviewPrompt review;
    FakeComposer composer;
    FakeAchievements achievements;
    NeverGestureRecognizer gestures;

    // Delivers every queued answer (billing, social, review prompt), in the order asked.
    void pump();
    // Runs pump() in the engine's frame, before the routine phase, until detached.
    void attach(Engine& engine);
    void detach();

private:
    Engine* engine_ = nullptr;
    int pump_id_ = 0;
};

}  // namespace eng
