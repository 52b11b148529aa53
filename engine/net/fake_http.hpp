#pragma once
// A scripted Http for tests and offline runs: answers by method and URL, records every request.
//
// Rules match a method ("GET", "POST", or "" for any) and either an exact URL or a URL prefix.
// An exact rule beats a prefix rule, a longer prefix a shorter one, and among equals the rule
// added last wins, so a test can override a default. A request completes at the pump
// `delay_frames` pumps after the first one it sees. A request no rule matches fails with
// "404 Not Found" and logs an error line naming it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/http.hpp"

namespace eng::net {

struct FakeResponse {
    int status = 200;
    std::vector<uint8_t> body;
    int delay_frames = 0;
    Headers headers;
    std::string reason;           // empty: the standard phrase of the status
    std::string transport_error;  // non-empty: no answer at all, this error instead

    static FakeResponse text(int status, std::string_view body, int delay_frames = 0);
    static FakeResponse bytes(int status, std::vector<uint8_t> body, int delay_frames = 0);
    static FakeResponse failure(std::string transport_error, int delay_frames = 0);
};

struct RecordedRequest {
    std::string method, url;
    Headers headers;
    std::vector<uint8_t> body;
    std::string body_text() const { return std::string(body.begin(), body.end()); }
};

class FakeHttp final : public Http {
public:
    void on(std::string method, std::string url, FakeResponse response);
    void on_prefix(std::string method, std::string prefix, FakeResponse response);
    void clear_rules() { rules_.clear(); }

    // Every request made, in order.
    const std::vector<RecordedRequest>& requests() const { return recorded_; }
    void clear_requests() { recorded_.clear(); }

    void pump() override;
    size_t in_flight() const override { return pending_.size(); }

protected:
    void submit(const RequestPtr& request) override;

private:
    struct Rule {
        std::string method, url;
        bool prefix = false;
        FakeResponse response;
    };
    struct Pending {
        RequestPtr request;
        std::optional<FakeResponse> response;  // none: no rule matched
        int pumps_left;
    };
    const Rule* match(const std::string& method, const std::string& url) const;

    std::vector<Rule> rules_;
    std::vector<RecordedRequest> recorded_;
    std::vector<Pending> pending_;
};

}  // namespace eng::net
