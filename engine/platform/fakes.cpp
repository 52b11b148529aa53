/*
 * Plays the part of the phone's services without a device: each call is recorded, its outcome is
 * worked out from scripts and stored state, and callers read the record back. Billing, social and
 * review calls decide their result and change state at once, but put the callback in a queue of
 * their own that a pump later drains. Movies, notifications, the composer and analytics do their
 * work inside the call. The holder at the end registers one pump with the engine for the three
 * queues and takes it off again before it dies.
 */
#include "engine/platform/fakes.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"

namespace eng {

namespace {
// Answers delivered one by one; an answer may ask again, and that waits for the next pump.
void drain(std::deque<std::function<void()>>& q) {
    // The count is taken before any answer runs. With two queued and the first asking again, the
    // queue grows by one, yet this pass runs two and leaves the new one. The empty check covers an
    // answer that itself pumps and uses up the rest.
    size_t n = q.size();
    for (size_t i = 0; i < n && !q.empty(); ++i) {
        // The entry leaves the queue before it runs, so an answer that pumps again can't run
        // itself a second time.
        auto fn = std::move(q.front());
        q.pop_front();
        if (fn) fn();
    }
}
}  // namespace

// ---- movie

bool FakeMoviePlayer::play(const std::string& path, bool skippable) {
    // Recorded whether or not the movie is accepted.
    plays_.push_back({path, skippable});
    if (Engine* e = Engine::current_or_null()) e->clock().advance_real(length);
    return accept;
}

// ---- notifications

int FakeNotifications::schedule(int64_t seconds, std::string title, std::string text, std::string extra) {
    // Failures add up over several fail_next calls and are used one per call. A failed call takes
    // no id: after fail_next(1), two calls on a new object return 0 and then 1.
    if (failures_ > 0) {
        --failures_;
        Log::error(fmt::format("notifications: scheduling \"{}\" failed", title));
        return 0;
    }
    // Ids start at 1 and only go up, so 0 stays free to mean failure and a cancelled id doesn't
    // come back for another notification.
    int id = next_id_++;
    pending_.push_back({id, seconds, std::move(title), std::move(text), std::move(extra)});
    return id;
}

bool FakeNotifications::cancel(int id) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Scheduled& s) { return s.id == id; });
    if (it == pending_.end()) return false;
    pending_.erase(it);
    return true;
}

// The pointer goes into the pending list, so use it before the next schedule, cancel or
// cancel_all, which may move or destroy the entry.
const FakeNotifications::Scheduled* FakeNotifications::find(int id) const {
    for (const Scheduled& s : pending_)
        if (s.id == id) return &s;
    return nullptr;
}

// ---- billing

void FakeBilling::initialise(const std::string& public_key) {
    calls_.push_back("initialise");
    (void)public_key;
    std::string err = init_error_;
    // Binding takes effect here, not when the answer arrives, so a query made straight after a
    // successful initialise already works.
    bound_ = err.empty();
    // The error is copied now, but the listener is looked up at delivery: one set between the call
    // and the pump gets the answer.
    answer([this, err] {
        if (listener_.initialised) listener_.initialised(err.empty(), err);
    });
}

void FakeBilling::query(const std::vector<std::string>& product_ids) {
    calls_.push_back("query");
    if (!bound_) {
        answer([this] {
            if (listener_.queried) listener_.queried(false, {}, {}, "billing is not initialised");
        });
        return;
    }
    // Results follow the order of the ids asked for. An unknown id is left out without an error,
    // and an id asked for twice is found twice.
    std::vector<BillingProduct> found;
    for (const std::string& id : product_ids)
        for (const BillingProduct& p : products_)
            if (p.id == id) found.push_back(p);
    // A snapshot of everything owned, not just the ids asked for. A purchase made after this call
    // but before the pump doesn't show in this answer.
    std::vector<BillingPurchase> owned = owned_;
    answer([this, found, owned] {
        if (listener_.queried) listener_.queried(true, found, owned, "");
    });
}

void FakeBilling::purchase(const std::string& product_id) {
    calls_.push_back("purchase " + product_id);
    BillingOutcome outcome;
    bool listed =
        std::any_of(products_.begin(), products_.end(), [&](const BillingProduct& p) { return p.id == product_id; });
    // An empty script counts as none and falls through to the catalogue check.
    if (auto it = scripts_.find(product_id); it != scripts_.end() && !it->second.outcomes.empty()) {
        Script& s = it->second;
        // The index stops at the last entry: with {Cancelled, Success}, three calls read entries
        // 0, 1 and 1. The counter itself keeps growing.
        outcome = s.outcomes[std::min(s.next, s.outcomes.size() - 1)];
        ++s.next;
    } else {
        outcome = listed ? BillingOutcome::Success : BillingOutcome::Failed;
    }
    bool owned_now =
        std::any_of(owned_.begin(), owned_.end(), [&](const BillingPurchase& p) { return p.product == product_id; });
    // These two overrides run in order of strength: ownership replaces all but a cancel, then
    // being unbound replaces everything, a cancel included.
    if (owned_now && outcome != BillingOutcome::Cancelled) outcome = BillingOutcome::AlreadyOwned;
    if (!bound_) outcome = BillingOutcome::Failed;
    BillingPurchase p;
    std::string err;
    switch (outcome) {
        case BillingOutcome::Success:
            p = {product_id, "token-" + std::to_string(next_token_++)};
            // The item is owned from this moment, so a second purchase before the pump already
            // gets AlreadyOwned. Only Success fills in the purchase; the other outcomes deliver it
            // empty.
            owned_.push_back(p);
            break;
        case BillingOutcome::AlreadyOwned: err = "item already owned"; break;
        case BillingOutcome::Cancelled: err = "cancelled by the player"; break;
        case BillingOutcome::Failed: err = bound_ ? "purchase failed" : "billing is not initialised"; break;
    }
    answer([this, product_id, outcome, p, err] {
        if (listener_.purchased) listener_.purchased(product_id, outcome, p, err);
    });
}

void FakeBilling::consume(const BillingPurchase& purchase) {
    calls_.push_back("consume " + purchase.product);
    // Product and token must both match, so the same product held under another token is not
    // consumed.
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](const BillingPurchase& p) {
        return p.product == purchase.product && p.token == purchase.token;
    });
    std::string err = consume_error_;
    // A set consume error goes first and leaves the item owned. Past this line an empty error
    // means the iterator points at a real entry, which the erase below depends on.
    if (err.empty() && it == owned_.end()) err = "not owned";
    if (err.empty()) owned_.erase(it);
    answer([this, purchase, err] {
        if (listener_.consumed) listener_.consumed(purchase, err.empty(), err);
    });
}

// Answers already queued are still delivered after this.
void FakeBilling::unbind() {
    calls_.push_back("unbind");
    bound_ = false;
}

void FakeBilling::answer(std::function<void()> fn) {
    // Only the callback is repeated. The change of state was made once by the calling method, so a
    // doubled purchase answer carries the same token and adds one owned item.
    if (twice_) answers_.push_back(fn);
    answers_.push_back(std::move(fn));
}

void FakeBilling::pump() { drain(answers_); }

// ---- social

SocialResult FakeSocialSdk::take(std::vector<SocialResult>& list, size_t& next, const SocialResult& fallback) {
    // Without a script the position stays untouched. Otherwise entries are used in order and the
    // last one repeats, by the same clamped index as purchase scripts.
    if (list.empty()) return fallback;
    SocialResult r = list[std::min(next, list.size() - 1)];
    ++next;
    return r;
}

namespace {
// Paths match with or without their leading "/".
std::string_view fake_social_bare(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return path;
}

// For "me?fields=id,name&limit=5" the text after "fields=" is cut at the "&" to "id,name" and
// split into "id" and "name". Without a "fields=" part the list is empty, so the account answers
// hold no fields.
std::vector<std::string> fake_social_fields(std::string_view path) {
    std::vector<std::string> fields;
    size_t at = path.find("fields=");
    if (at == std::string_view::npos) return fields;
    std::string_view rest = path.substr(at + 7);
    // With no "&", find gives npos and substr keeps the whole rest.
    rest = rest.substr(0, rest.find('&'));
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        fields.emplace_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return fields;
}

bool fake_social_wants(const std::vector<std::string>& fields, std::string_view field) {
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}
}  // namespace

void FakeSocialSdk::answer(SocialCallback done, SocialResult result) {
    answers_.push_back([done = std::move(done), result = std::move(result)] {
        if (done) done(result);
    });
}

void FakeSocialSdk::play_account(FakeSocialAccount account) {
    // Id and token are copied out before the account is moved away below. Logins read these
    // copies, which set_account can also change without providing a profile.
    account_user_ = account.id;
    account_token_ = account.token;
    account_ = std::move(account);
}

// Skips the login script, the call record and the callback. It takes the id and token held now, so
// choose the account first.
void FakeSocialSdk::log_in_now() {
    logged_in_ = true;
    token_ = account_token_;
    user_ = account_user_;
    if (std::find(granted_.begin(), granted_.end(), "basic_info") == granted_.end()) granted_.push_back("basic_info");
}

void FakeSocialSdk::login(const std::vector<std::string>& permissions, SocialCallback done) {
    std::string joined;
    for (const std::string& p : permissions) joined += (joined.empty() ? "" : ",") + p;
    calls_.push_back({"login", joined});
    // Used only when no login script is set: success if an account is being played, a cancel if
    // not.
    const SocialResult fallback =
        account_ ? SocialResult{} : SocialResult{SocialStatus::Cancelled, "login cancelled", {}, {}};
    SocialResult r = take(login_script_, login_next_, fallback);
    if (r.status == SocialStatus::Ok) {
        logged_in_ = true;
        token_ = account_token_;
        user_ = account_user_;
        // Grants pile up over logins without duplicates. Asking for a and b with b refused still
        // ends Ok, but adds only a, so callers have to look at permissions() and not just the
        // status.
        for (const std::string& p : permissions)
            if (std::find(granted_.begin(), granted_.end(), p) == granted_.end() &&
                std::find(refused_.begin(), refused_.end(), p) == refused_.end())
                granted_.push_back(p);
    }
    answer(std::move(done), std::move(r));
}

void FakeSocialSdk::logout() {
    calls_.push_back({"logout", ""});
    // Returning here keeps the token, user and permissions as they were. A logout has no callback
    // in either case.
    if (hold_logout_) return;
    logged_in_ = false;
    token_.clear();
    user_.clear();
    granted_.clear();
}

std::optional<SocialResult> FakeSocialSdk::account_answer(const std::string& path) const {
    std::string_view bare = fake_social_bare(path);
    // Needs no played account, only the grants. With just the basic permission the JSON is
    // {"data":[{"basic_info":1}]}.
    if (bare.starts_with("me/permissions")) {
        nlohmann::json granted = nlohmann::json::object();
        for (const std::string& p : granted_) granted[p] = 1;
        return SocialResult{SocialStatus::Ok, {}, nlohmann::json{{"data", {granted}}}.dump(), {}};
    }
    // Something must stand before "/picture" to name the user. "me/picture" and the same user's id
    // give different names, and so are hashed separately.
    if (size_t at = bare.find("/picture"); at != std::string_view::npos && at > 0) {
        // A colour of its own per user, so that tests can tell the pictures apart.
        const size_t hash = std::hash<std::string_view>()(bare.substr(0, at));
        Image image = Image::blank(16, 16, Image::Format::RGB24);
        // Repeats the low three bytes of the hash along the buffer, one per colour channel.
        // std::hash values may differ between program runs, so compare pictures with each other
        // and not with fixed colours.
        for (size_t i = 0; i < image.bytes.size(); ++i) image.bytes[i] = uint8_t(hash >> (8 * (i % 3)));
        return SocialResult{SocialStatus::Ok, {}, {}, std::move(image)};
    }
    // Permissions and pictures are served above without an account; the profile and friend list
    // below need one.
    if (!account_) return std::nullopt;
    const std::vector<std::string> fields = fake_social_fields(bare);
    if (bare.starts_with("me/friends?")) {
        nlohmann::json list = nlohmann::json::array();
        for (const FakeSocialAccount::Friend& f : account_->friends) {
            nlohmann::json entry = nlohmann::json::object();
            if (fake_social_wants(fields, "id")) entry["id"] = f.id;
            if (fake_social_wants(fields, "name")) entry["name"] = f.name;
            // The key is left out for a friend without the application, not set to false.
            if (fake_social_wants(fields, "installed") && f.installed) entry["installed"] = true;
            list.push_back(std::move(entry));
        }
        return SocialResult{SocialStatus::Ok, {}, nlohmann::json{{"data", list}}.dump(), {}};
    }
    if (bare.starts_with("me?")) {
        nlohmann::json me = nlohmann::json::object();
        const std::pair<const char*, const std::string*> known[] = {
            {"id", &account_->id}, {"name", &account_->name}, {"gender", &account_->gender}};
        // Only known fields that were asked for are written: "me?fields=id,email" answers with the
        // id alone.
        for (const auto& [key, value] : known)
            if (fake_social_wants(fields, key)) me[key] = *value;
        return SocialResult{SocialStatus::Ok, {}, me.dump(), {}};
    }
    // Lets graph_get keep its "no answer" error.
    return std::nullopt;
}

void FakeSocialSdk::graph_get(const std::string& path, SocialCallback done) {
    calls_.push_back({"graph", path});
    // Starts as the failure and is replaced when a script or the account has an answer.
    SocialResult r{SocialStatus::Error, "no answer for graph path " + path, {}, {}};
    const bool picture = fake_social_bare(path).find("/picture") != std::string_view::npos;
    // Pictures are served without a login; every other path is refused before a script is looked
    // at, so no scripted answer is used up.
    if (!logged_in_ && !picture) {
        r.error = "not logged in";
    } else {
        const std::string_view bare = fake_social_bare(path);
        Script* best = nullptr;
        size_t best_len = 0;
        for (auto& [prefix, script] : graph_) {
            const std::string_view key = fake_social_bare(prefix);
            // For "/me/friends?fields=id", the prefixes "me" and "me/friends" both match, and the
            // second wins with 10 characters against 2. On equal length, as with "/me" and "me",
            // the first in map order stays.
            if (bare.starts_with(key) && (!best || key.size() > best_len)) {
                best = &script;
                best_len = key.size();
            }
        }
        // A matching script shuts out the account even if its result list is empty; the error set
        // above is then the answer.
        if (best)
            r = take(best->results, best->next, r);
        else if (std::optional<SocialResult> own = account_answer(path))
            r = std::move(*own);
    }
    answer(std::move(done), std::move(r));
}

// Requests, feed posts and graph posts share one script and one position, so scripted results go
// out in call order whatever the kind. A call made while logged out takes nothing from the script.
void FakeSocialSdk::dialog(std::string kind, std::string detail, SocialCallback done) {
    calls_.push_back({std::move(kind), std::move(detail)});
    SocialResult r = logged_in_ ? take(dialog_script_, dialog_next_, SocialResult{})
                                : SocialResult{SocialStatus::Error, "not logged in", {}, {}};
    answer(std::move(done), std::move(r));
}

void FakeSocialSdk::app_request(const std::string& title, const std::string& message,
                                const std::vector<std::string>& to, const std::string& data, SocialCallback done) {
    std::string who;
    for (const std::string& t : to) who += (who.empty() ? "" : ",") + t;
    dialog("request", title + "|" + message + " to=" + who + " data=" + data, std::move(done));
}

void FakeSocialSdk::feed(const std::string& link, const std::string& name, const std::string& caption,
                         const std::string& description, const std::string& picture, SocialCallback done) {
    dialog("feed", link + "|" + name + "|" + caption + "|" + description + "|" + picture, std::move(done));
}

void FakeSocialSdk::graph_post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields,
                               SocialCallback done) {
    std::string detail = path;
    // Fields keep the caller's order, as in "me/feed message=hi link=x", so a test can compare the
    // whole string.
    for (const auto& [key, value] : fields) detail += " " + key + "=" + value;
    dialog("post", std::move(detail), std::move(done));
}

void FakeSocialSdk::initialise(const std::string& app_id, std::function<void()> done) {
    // The id is kept for tests, never written to the log.
    app_id_ = app_id;
    calls_.push_back({"init", ""});
    // The callback is dropped here, not kept for later, so it can't run even after more pumps.
    if (hold_initialise_) return;
    answers_.push_back([done = std::move(done)] {
        if (done) done();
    });
}

void FakeSocialSdk::publish_install(SocialCallback done) {
    calls_.push_back({"install", ""});
    answer(std::move(done), SocialResult{});
}

void FakeSocialSdk::deep_link(SocialCallback done) {
    calls_.push_back({"link", ""});
    // The default result is Ok with empty json, which stands for no link. No login is needed.
    answer(std::move(done), SocialResult{});
}

void FakeSocialSdk::pump() { drain(answers_); }

// ---- analytics

void FakeAnalyticsSdk::configure(const AnalyticsSdkSettings& settings) {
    // Only the latest settings are kept, while each configure adds a record.
    settings_ = settings;
    records_.push_back({"configure", {}, {}});
}

void FakeAnalyticsSdk::start(const std::string& game_id, const std::string& api_key) {
    records_.push_back({"start", game_id, {{"api_key", api_key}}});
}

void FakeAnalyticsSdk::event(const std::string& name, const AnalyticsAttributePairs& attributes) {
    records_.push_back({"event", name, attributes});
}

void FakeAnalyticsSdk::user_update(const AnalyticsAttributePairs& attributes) {
    records_.push_back({"user", {}, attributes});
}

void FakeAnalyticsSdk::purchase(const std::string& item, const std::string& currency, int cost, int quantity) {
    // Numbers are stored as decimal text, so tests compare strings: a cost of 5 is "5".
    records_.push_back(
        {"purchase",
         item,
         {{"currency", currency}, {"cost", std::to_string(cost)}, {"quantity", std::to_string(quantity)}}});
}

void FakeAnalyticsSdk::buy_in(const std::string& reward_currency, int reward_amount, double local_cost,
                              const std::string& local_currency, const std::string& payment_provider) {
    // std::to_string writes a double with six decimals, so a local cost of 1.99 is recorded as
    // "1.990000".
    records_.push_back({"buy_in",
                        reward_currency,
                        {{"reward_amount", std::to_string(reward_amount)},
                         {"local_cost", std::to_string(local_cost)},
                         {"local_currency", local_currency},
                         {"payment_provider", payment_provider}}});
}

void FakeAnalyticsSdk::currency_given(const std::string& currency, int amount) {
    records_.push_back({"currency_given", currency, {{"amount", std::to_string(amount)}}});
}

// Runs the callback inside this call; analytics has no queue and no pump.
void FakeAnalyticsSdk::deliver_resources(const AnalyticsResources& resources) {
    // A copy: the callback may replace itself.
    if (std::function<void(const AnalyticsResources&)> callback = resources_) callback(resources);
}

size_t FakeAnalyticsSdk::count(std::string_view event_name) const {
    // The kind is checked too, so a purchase record with the same name isn't counted.
    return size_t(std::count_if(records_.begin(), records_.end(),
                                [&](const Record& r) { return r.kind == "event" && r.name == event_name; }));
}

size_t FakeAnalyticsSdk::count_kind(std::string_view kind) const {
    return size_t(std::count_if(records_.begin(), records_.end(), [&](const Record& r) { return r.kind == kind; }));
}

// ---- review, composer, gestures

void FakeReviewPrompt::show(const std::string& title, const std::string& message,
                            std::function<void(ReviewOutcome)> done) {
    shown_.push_back({title, message});
    // Fixed when the prompt is shown: changing the outcome before the pump affects later prompts
    // only.
    ReviewOutcome o = outcome;
    answers_.push_back([done = std::move(done), o] {
        if (done) done(o);
    });
}

void FakeReviewPrompt::pump() { drain(answers_); }

bool FakeComposer::mail(const std::string& to, const std::string& subject, const std::string& body, bool html) {
    // Counted before the availability check, so attempts can exceed the messages recorded.
    ++attempts_;
    if (!available) return false;
    mails_.push_back({to, subject, body, html});
    return true;
}

bool FakeComposer::sms(const std::string& to, const std::string& body) {
    ++attempts_;
    if (!available) return false;
    sms_.push_back({to, body});
    return true;
}

GestureMatch NeverGestureRecognizer::recognise(const std::vector<Vec2>&) {
    ++calls_;
    // The default match is unmatched, with an empty name and score 0, whatever the points are.
    return {};
}

// ---- all of them

PlatformFakes::PlatformFakes() = default;
// The engine's pump holds a pointer to this object, so it has to be removed before the members go.
PlatformFakes::~PlatformFakes() { detach(); }

// The order matters across services. A social request made in a billing answer is delivered in
// this same pump, as social drains afterwards; a billing call made in a social answer waits for
// the next one.
void PlatformFakes::pump() {
    billing.pump();
    social.pump();
    review.pump();
}

void PlatformFakes::attach(Engine& engine) {
    // Drops an earlier registration first, so attaching twice doesn't pump twice a frame.
    detach();
    engine_ = &engine;
    pump_id_ = engine.add_frame_pump([this] { pump(); });
}

void PlatformFakes::detach() {
    // The stored pointer may outlive its engine. It is only compared here, and used only if that
    // engine is still the current one.
    if (engine_ && Engine::current_or_null() == engine_) engine_->remove_frame_pump(pump_id_);
    // Clearing it makes a second detach, such as the destructor's, do nothing.
    engine_ = nullptr;
    pump_id_ = 0;
}

}  // namespace eng
