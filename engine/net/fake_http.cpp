/*
 * Answers requests from a list of scripted rules instead of a network. submit records the request,
 * picks its rule at once and queues a copy of the response with a countdown; pump counts down and
 * completes what is due. Because the answer is chosen at submit time, rules added or cleared later
 * do not change requests already queued.
 */
#include "engine/net/fake_http.hpp"

#include "engine/core/log.hpp"

namespace eng::net {

FakeResponse FakeResponse::text(int status, std::string_view body, int delay_frames) {
    FakeResponse r;
    r.status = status;
    r.body.assign(body.begin(), body.end());
    r.delay_frames = delay_frames;
    return r;
}

FakeResponse FakeResponse::bytes(int status, std::vector<uint8_t> body, int delay_frames) {
    FakeResponse r;
    r.status = status;
    r.body = std::move(body);
    r.delay_frames = delay_frames;
    return r;
}

// pump tells a failure by the non-empty error text, not by status 0, so an empty text would be
// delivered as an ordinary answer.
FakeResponse FakeResponse::failure(std::string transport_error, int delay_frames) {
    FakeResponse r;
    r.status = 0;
    r.transport_error = std::move(transport_error);
    r.delay_frames = delay_frames;
    return r;
}

void FakeHttp::on(std::string method, std::string url, FakeResponse response) {
    rules_.push_back(Rule{std::move(method), std::move(url), false, std::move(response)});
}

void FakeHttp::on_prefix(std::string method, std::string prefix, FakeResponse response) {
    rules_.push_back(Rule{std::move(method), std::move(prefix), true, std::move(response)});
}

// Keeps the best rule seen so far in one pass. For "/a/b/c", prefix "/a" gives way to "/a/b" in
// either order of adding, and an exact "/a/b/c" beats both. An empty prefix matches every URL. The
// pointer goes stale once the rules change, so submit copies the response.
const FakeHttp::Rule* FakeHttp::match(const std::string& method, const std::string& url) const {
    const Rule* best = nullptr;
    for (const Rule& r : rules_) {
        if (!r.method.empty() && r.method != method) continue;
        bool hit = r.prefix ? url.compare(0, r.url.size(), r.url) == 0 : url == r.url;
        if (!hit) continue;
        // Later rules win ties, hence >= on equal rank.
        if (!best || (!r.prefix && best->prefix) ||
            (r.prefix == best->prefix && (!r.prefix || r.url.size() >= best->url.size())))
            best = &r;
    }
    return best;
}

void FakeHttp::submit(const RequestPtr& request) {
    recorded_.push_back(
        RecordedRequest{request->method(), request->url(), request->request_headers(), request->request_body()});
    const Rule* rule = match(request->method(), request->url());
    if (!rule) Log::error("HTTP fake: no rule answers " + request->method() + " " + request->url());
    int delay = rule ? std::max(0, rule->response.delay_frames) : 0;
    // The extra 1 is the pump that completes the request: delay 0 is stored as 1 and finishes at
    // the first pump, delay 2 as 3 and finishes at the third. Negative delays count as 0.
    pending_.push_back(Pending{request, rule ? std::optional(rule->response) : std::nullopt, delay + 1});
}

void FakeHttp::pump() {
    if (pending_.empty()) return;
    // Waiting entries are shifted to the front in their order while the rest are passed over. With
    // A waiting, B due and C waiting, A stays in slot 0, C moves to slot 1 and the tail from 2 is
    // erased.
    size_t keep = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        // Cancelled, or dropped by everyone but us.
        bool gone = p.request->done() || p.request.use_count() == 1;
        if (!gone && --p.pumps_left > 0) {
            // The index test avoids moving an entry onto itself.
            if (keep != i) pending_[keep] = std::move(p);
            ++keep;
            continue;
        }
        // Cancelled or abandoned requests leave the queue without being finished, whatever their
        // countdown.
        if (gone) continue;
        if (!p.response) {
            p.request->finish(404, {}, {}, {});
        } else if (!p.response->transport_error.empty()) {
            p.request->finish_transport_error(p.response->transport_error);
        } else {
            p.request->finish(p.response->status, p.response->reason, p.response->body, p.response->headers);
        }
    }
    pending_.erase(pending_.begin() + long(keep), pending_.end());
}

}  // namespace eng::net
