/*
 * Runs a one-thread HTTP server on a loopback socket. The constructor binds and listens before the
 * thread starts, so a client can connect as soon as the object exists. On that thread run()
 * accepts a connection and serve() reads one request, records it, asks the handler for a reply,
 * sends it and closes. The list of requests is shared with the test under the mutex, and the
 * atomic stop flag ends the polling loops.
 */
#include "engine/testkit/loopback_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace eng {

namespace {
// Every wait is bounded, and the whole server gives up after about 20 s.
constexpr int kLoopbackPollMs = 20;
// 1000 polls of 20 ms make 20 s of silence at most in one wait.
constexpr int kLoopbackMaxPolls = 1000;
}  // namespace

std::string LoopbackRequest::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (k == name) return v;
    return "<absent>";
}

std::string loopback_response(int status, std::string_view reason, std::string_view body, std::string_view extra) {
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" + std::string(extra) +
           "\r\n" + std::string(body);
}

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so parallel tests do not collide; getsockname below
    // reads back which one it chose.
    addr.sin_port = 0;
    int one = 1;
    setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_fd_, 8) != 0) {
        close(listen_fd_);
        throw std::runtime_error("loopback server could not listen");
    }
    socklen_t len = sizeof addr;
    getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    // The server thread uses both the stalled list and the listening socket, so it must have ended
    // before either is closed. It notices the flag within about one poll, unless the handler is
    // still running.
    thread_.join();
    for (int fd : stalled_) close(fd);
    close(listen_fd_);
}

std::string LoopbackServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<LoopbackRequest> LoopbackServer::received() {
    std::lock_guard lock(mutex_);
    return received_;
}

bool LoopbackServer::wait_readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    for (int i = 0; i < kLoopbackMaxPolls && !stop_; ++i)
        if (poll(&p, 1, kLoopbackPollMs) > 0) return true;
    return false;
}

void LoopbackServer::run() {
    for (int i = 0; i < kLoopbackMaxPolls && !stop_; ++i) {
        pollfd p{listen_fd_, POLLIN, 0};
        if (poll(&p, 1, kLoopbackPollMs) <= 0) continue;
        int fd = accept(listen_fd_, nullptr, nullptr);
        if (fd < 0) continue;
        serve(fd);
    }
}

void LoopbackServer::serve(int fd) {
    std::string data;
    size_t header_end = std::string::npos;
    char buf[4096];
    // The blank line may arrive split between two reads, so the search covers all the data so far
    // and not just the newest piece.
    while ((header_end = data.find("\r\n\r\n")) == std::string::npos) {
        if (!wait_readable(fd)) return (void)close(fd);
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return (void)close(fd);
        data.append(buf, size_t(n));
    }
    LoopbackRequest r;
    std::string head = data.substr(0, header_end);
    size_t line_end = head.find("\r\n");
    std::string first = head.substr(0, line_end);
    r.method = first.substr(0, first.find(' '));
    // The target lies between the first and last spaces: in "GET /a HTTP/1.1" they are at 3 and 6,
    // so this takes 6 - 3 - 1 = 2 characters from position 4.
    r.target = first.substr(r.method.size() + 1, first.rfind(' ') - r.method.size() - 1);
    size_t content_length = 0;
    // pos rests on the "\r\n" before the next header, hence the + 2. A request without headers has
    // no line end here, and the loop is skipped.
    for (size_t pos = line_end; pos != std::string::npos && pos < head.size();) {
        size_t start = pos + 2;
        size_t next = head.find("\r\n", start);
        std::string line = head.substr(start, next == std::string::npos ? std::string::npos : next - start);
        size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        std::string value = colon + 1 < line.size() ? line.substr(colon + 1) : "";
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        r.headers.emplace_back(name, value);
        std::string lower;
        // Header names are case-insensitive in HTTP; the stored name keeps its spelling, and just
        // this copy is lowered.
        for (char c : name) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
        if (lower == "content-length") content_length = std::stoul(value);
        pos = next;
    }
    // The reads above may already have taken part of the body; it starts after the four bytes of
    // the blank line.
    r.body = data.substr(header_end + 4);
    while (r.body.size() < content_length) {
        if (!wait_readable(fd)) return (void)close(fd);
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return (void)close(fd);
        r.body.append(buf, size_t(n));
    }
    {
        // Recorded before the handler runs, so a stalled request shows up too. The lock ends with
        // this block, so the handler may itself call received().
        std::lock_guard lock(mutex_);
        received_.push_back(r);
    }
    std::string reply = handler_(r);
    if (reply.empty()) {
        stalled_.push_back(fd);
        return;
    }
    for (size_t sent = 0; sent < reply.size();) {
        // send may take just part of the reply, hence the loop. MSG_NOSIGNAL turns a client that
        // has hung up into an error return instead of a SIGPIPE that would end the process.
        ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
    }
    close(fd);
}

}  // namespace eng
