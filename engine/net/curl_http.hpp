#pragma once
// Http over libcurl's multi interface, driven from the main thread without blocking.
//
// TLS peers are verified, up to five redirects are followed (http and https only), bodies are
// capped (16 MiB) and every request has a total time limit (30 s); all of these are options so
// tests can use small limits. One instance per engine; not thread-safe.
#include <memory>
#include <string>
#include <vector>

#include "engine/net/http.hpp"

namespace eng::net {

struct CurlOptions {
    double timeout_seconds = 30;
    int max_redirects = 5;
    size_t max_body_bytes = size_t(16) << 20;
    bool verify_tls = true;
    std::string user_agent = "quellstar/1.0";
};

class CurlHttp final : public Http {
public:
    explicit CurlHttp(CurlOptions options = {});
    // Requests still in flight fail with "cancelled".
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void pump() override;
    size_t in_flight() const override { return transfers_.size(); }

    // Waits up to `timeout_ms` for network activity on the requests in flight, without
    // completing anything (that is pump's job). For loops that have nothing else to do, and for
    // integration tests; returns at once when nothing is in flight.
    void wait(int timeout_ms);

    const CurlOptions& options() const { return options_; }

    struct Transfer;

protected:
    void submit(const RequestPtr& request) override;

private:
    void finish(Transfer& t, int curl_code);

    CurlOptions options_;
    void* multi_ = nullptr;  // CURLM*
    std::vector<std::unique_ptr<Transfer>> transfers_;
    // Requests that could not start, with the reason; they fail at the next pump.
    std::vector<std::pair<RequestPtr, std::string>> refused_;
};

}  // namespace eng::net
