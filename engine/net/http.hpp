#pragma once
// Web requests on the main thread.
//
//   auto req = http.get("https://example.org/api/player?id=42", {{"X-Auth-ID", id}});
//   co_await *req;                       // a request is an AsyncOp
//   if (req->error().empty()) use(req->text());
//
// Requests move only inside Http::pump(), which the engine calls once a frame just before the
// routine phase (see HttpFramePump); a request therefore never completes between two pumps, and
// routines waiting on it resume in the frame it completed. Transfers never block a frame.
//
// error() is empty for a 2xx answer, "<status> <reason>" ("403 Forbidden") for any other status,
// and otherwise a transport message that never starts with a digit (no connection, time-out,
// body over the size cap, cancelled). A non-empty error also marks the op failed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/files/png.hpp"
#include "engine/sched/routine.hpp"

namespace eng {
class Engine;
}

namespace eng::net {

// Header table in the order given; names as written.
using Headers = std::vector<std::pair<std::string, std::string>>;

// Percent-encoding of RFC 3986: unreserved characters (A-Z a-z 0-9 - . _ ~) stay, every other
// byte becomes %XX in capitals.
std::string url_encode(std::string_view text);
// The standard reason phrase of a status ("Not Found"); empty when the status has none.
std::string_view reason_phrase(int status);

class CurlHttp;
class FakeHttp;

class HttpRequest : public AsyncOp {
public:
    HttpRequest(std::string method, std::string url, Headers headers, std::vector<uint8_t> body);

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }
    const Headers& request_headers() const { return request_headers_; }
    const std::vector<uint8_t>& request_body() const { return request_body_; }

    // The final status; 0 until answered and when no answer came (transport failure).
    int status() const { return status_; }
    // The body as bytes, and as UTF-8 text with every ill-formed sequence replaced by U+FFFD.
    const std::vector<uint8_t>& bytes() const { return body_; }
    const std::string& text() const { return text_; }
    // The body decoded as a PNG image; null when it is not one.
    const Image* texture() const;
    const Headers& response_headers() const { return response_headers_; }
    // First response header of that name, any letter case; empty when absent.
    std::string_view response_header(std::string_view name) const;

    // Stops the transfer at once and fails the request with "cancelled"; nothing when done.
    void cancel();
    bool cancelled() const { return cancelled_; }

private:
    friend class CurlHttp;
    friend class FakeHttp;

    // Completion by a backend; only ever called from its pump().
    void finish(int status, std::string_view reason, std::vector<uint8_t> body, Headers headers);
    void finish_transport_error(std::string message);

    std::string method_, url_;
    Headers request_headers_;
    std::vector<uint8_t> request_body_;
    int status_ = 0;
    std::vector<uint8_t> body_;
    std::string text_;
    Headers response_headers_;
    bool cancelled_ = false;
    mutable bool texture_tried_ = false;
    mutable std::optional<Image> texture_;
};

using RequestPtr = std::shared_ptr<HttpRequest>;

// The HTTP client game code talks to. A request that nobody holds any more is dropped at the
// next pump.
class Http {
public:
    virtual ~Http() = default;

    RequestPtr get(std::string_view url, Headers headers = {});
    RequestPtr post(std::string_view url, std::vector<uint8_t> body, Headers headers = {});
    RequestPtr post(std::string_view url, std::string_view body, Headers headers = {});

    // Moves every request on; completes those that finished. Once a frame.
    virtual void pump() = 0;
    // Requests started and not yet completed.
    virtual size_t in_flight() const = 0;

protected:
    virtual void submit(const RequestPtr& request) = 0;
};

// Pumps an Http from the engine's frame, just before the routine phase, for as long as it lives,
// and makes it the engine's web client (current_http) meanwhile. Both must outlive it.
class HttpFramePump {
public:
    HttpFramePump(Engine& engine, Http& http);
    ~HttpFramePump();
    HttpFramePump(const HttpFramePump&) = delete;
    HttpFramePump& operator=(const HttpFramePump&) = delete;

private:
    Engine& engine_;
    Http* previous_ = nullptr;
    int id_ = 0;
};

// The current engine's web client: the one the application or test harness pumps; null when none.
Http* current_http();

}  // namespace eng::net
