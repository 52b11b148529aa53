#pragma once
// A small HTTP server on 127.0.0.1 for tests that speak to a real socket. It serves one
// connection at a time on a thread of its own, waits only in short bounded polls and stops by
// itself after about 20 s whatever happens; the test waits only on real sockets
// (CurlHttp::wait), never on a timer.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/net/http.hpp"

namespace eng {

struct LoopbackRequest {
    std::string method, target;
    net::Headers headers;  // in the order they arrived
    std::string body;      // the bytes as they came
    // The first header of exactly that name; "<absent>" when there is none.
    std::string header(std::string_view name) const;
};

// "HTTP/1.1 <status> <reason>" with the body's length, "Connection: close" and `extra` header
// lines (each ending "\r\n").
std::string loopback_response(int status, std::string_view reason, std::string_view body, std::string_view extra = {});

class LoopbackServer {
public:
    // Called on the server's thread: the raw reply, or "" to stall (the connection stays open
    // and silent until the server stops).
    using Handler = std::function<std::string(const LoopbackRequest&)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(std::string_view path) const;
    // Every request read so far, in arrival order.
    std::vector<LoopbackRequest> received();

private:
    bool wait_readable(int fd);
    void run();
    void serve(int fd);

    Handler handler_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<LoopbackRequest> received_;
    std::vector<int> stalled_;
};

}  // namespace eng
