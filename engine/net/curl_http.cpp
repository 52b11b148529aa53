/*
 * Runs HTTP requests over one libcurl multi handle, so many transfers share a single thread.
 * submit turns a request into a Transfer with its own easy handle, or puts it on the refused list
 * with a reason. pump then does the work: it fails the refused requests, drops abandoned ones,
 * lets curl move data and hands finished transfers to finish. curl's callbacks gather body and
 * headers in the Transfer, whose address must stay fixed while curl holds it; the vector of
 * unique_ptr sees to that even when it grows.
 */
#include "engine/net/curl_http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace eng::net {

namespace {

// curl's global setup has to come before any other use of the library; the once flag lets several
// clients be built while it runs a single time.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool token_char(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= 'a' && c <= 'z') return true;
    if (c >= '0' && c <= '9') return true;
    // strchr also finds the terminating zero of the string, so without the test for 0 a NUL byte
    // would count as a token character.
    return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != 0;
}

// Header names are RFC 9110 tokens and values carry no line breaks, so a caller's text can never
// add headers or split the request.
std::string check_headers(const Headers& headers) {
    for (const auto& [name, value] : headers) {
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return token_char(uint8_t(c)); }))
            return "invalid header name \"" + name + "\"";
        // The explicit length 3 keeps the NUL in the searched set; a plain literal would end
        // before it.
        if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            return "invalid value for header " + name;
    }
    return {};
}

bool has_header(const Headers& headers, std::string_view name) {
    for (const auto& h : headers)
        if (h.first.size() == name.size() && std::equal(name.begin(), name.end(), h.first.begin(), [](char a, char b) {
                return std::tolower(a) == std::tolower(b);
            }))
            return true;
    return false;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

struct CurlHttp::Transfer {
    RequestPtr request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<uint8_t> body;
    Headers response_headers;
    std::string reason;
    size_t cap = 0;
    bool too_large = false;
    char errbuf[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because curl does not copy the header list and may use it, and
    // errbuf, until the handle is cleaned up. Early returns in submit rely on this destructor too.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // Appends one chunk, as long as the total stays within the cap: with a cap of 10 and 8 bytes
    // held, 2 more are taken but 3 are refused. The flag lets finish report the size limit instead
    // of curl's generic write error.
    static size_t on_body(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        if (t->body.size() + n > t->cap) {
            t->too_large = true;
            return 0;  // makes curl stop with a write error
        }
        t->body.insert(t->body.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + n);
        return n;
    }

    // curl calls this once per header line, status lines and the closing blank line included; the
    // blank one has no colon and falls through. Returning anything but the full size would abort
    // the transfer.
    static size_t on_header(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        std::string_view line = trim(std::string_view(data, n));
        if (line.substr(0, 5) == "HTTP/") {
            // A new response (after a redirect or a 100 Continue): only the last one counts.
            t->response_headers.clear();
            t->reason.clear();
            // The reason is what follows the second space: "HTTP/1.1 404 Not Found" has spaces at
            // 8 and 12 and gives "Not Found". "HTTP/2 200" has no second space, so the reason
            // stays empty.
            size_t sp1 = line.find(' ');
            size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
            if (sp2 != std::string_view::npos) t->reason = std::string(trim(line.substr(sp2 + 1)));
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            t->response_headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                             std::string(trim(line.substr(colon + 1))));
        }
        return n;
    }
};

CurlHttp::CurlHttp(CurlOptions options) : options_(std::move(options)) {
    global_init();
    multi_ = curl_multi_init();
}

CurlHttp::~CurlHttp() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& t : transfers_) {
        // Each easy handle leaves the multi handle before clear() destroys it, and the multi
        // handle itself is cleaned up last.
        if (multi) curl_multi_remove_handle(multi, t->easy);
        t->request->finish_transport_error("cancelled");
    }
    transfers_.clear();
    for (auto& [req, why] : refused_) req->finish_transport_error("cancelled");
    if (multi) curl_multi_cleanup(multi);
}

// Nothing fails from inside this call: each early return only records the reason, and the request
// gets its error at the next pump.
void CurlHttp::submit(const RequestPtr& request) {
    auto* multi = static_cast<CURLM*>(multi_);
    if (!multi) {
        refused_.emplace_back(request, "HTTP client could not start");
        return;
    }
    if (std::string bad = check_headers(request->request_headers()); !bad.empty()) {
        refused_.emplace_back(request, std::move(bad));
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->cap = options_.max_body_bytes;
    t->easy = curl_easy_init();
    if (!t->easy) {
        refused_.emplace_back(request, "HTTP client could not start a transfer");
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request->url().c_str());
    // The Transfer's address travels with the handle, so pump can get from a curl message back to
    // its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // Never below 1, since curl reads 0 as no total limit: 0.25 s gives 250, while 0.0004 s would
    // be cut to 0 and becomes 1.
    long timeout_ms = std::max(1L, long(options_.timeout_seconds * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout_ms);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options_.max_redirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(options_.max_redirects));
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, options_.verify_tls ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, options_.verify_tls ? 2L : 0L);
    // Lets curl give up early when the announced length is already too big. A body of unannounced
    // length is caught by the count in on_body.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options_.max_body_bytes));
    if (!options_.user_agent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, options_.user_agent.c_str());

    if (request->method() == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets bodies contain zero bytes; without it curl would measure the data
        // with strlen.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request->request_body().size()));
        // The request owns the bytes for as long as the transfer runs.
        curl_easy_setopt(
            e, CURLOPT_POSTFIELDS,
            request->request_body().empty() ? "" : reinterpret_cast<const char*>(request->request_body().data()));
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }

    for (const auto& [name, value] : request->request_headers()) {
        // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    // No "Expect: 100-continue" round trip before bodies unless the caller asks for one.
    if (!has_header(request->request_headers(), "Expect")) t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
        refused_.emplace_back(request, "HTTP client could not queue the transfer");
        return;
    }
    transfers_.push_back(std::move(t));
}

// CURLE_OK means only that an exchange took place, so a 404 or 500 also ends as a normal answer
// with its status. Otherwise the message is picked from the most specific source: the size limit,
// then curl's detailed error buffer, then the general text for the code.
void CurlHttp::finish(Transfer& t, int code) {
    HttpRequest& req = *t.request;
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        req.finish(int(status), t.reason, std::move(t.body), std::move(t.response_headers));
        return;
    }
    std::string message;
    if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
        message = "response body larger than the limit of " + std::to_string(options_.max_body_bytes) + " bytes";
    } else if (t.errbuf[0]) {
        message = t.errbuf;
    } else {
        message = curl_easy_strerror(CURLcode(code));
    }
    req.finish_transport_error(std::move(message));
}

void CurlHttp::pump() {
    if (!refused_.empty()) {
        // The list is moved out first, so a request refused while these are being finished would
        // land in the emptied member and wait for the next pump instead of disturbing this loop.
        auto refused = std::move(refused_);
        refused_.clear();
        for (auto& [req, why] : refused) req->finish_transport_error(std::move(why));
    }
    if (transfers_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);

    // Cancelled requests, and those nobody holds any more, stop before any more traffic.
    std::erase_if(transfers_, [multi](const std::unique_ptr<Transfer>& t) {
        // The Transfer itself holds one reference, so a count of 1 means no one else is left to
        // read the result.
        if (!t->request->done() && t->request.use_count() > 1) return false;
        curl_multi_remove_handle(multi, t->easy);
        return true;
    });

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        // The result is copied out before the handle is removed, because removal invalidates the
        // message.
        CURLcode code = msg->data.result;
        curl_multi_remove_handle(multi, msg->easy_handle);
        if (!t) continue;
        finish(*t, code);
        // Searched by address, as the order of completion has nothing to do with the position in
        // the vector. Erasing destroys the Transfer and with it the easy handle.
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [t](const auto& p) { return p.get() == t; });
        if (it != transfers_.end()) transfers_.erase(it);
    }
}

void CurlHttp::wait(int timeout_ms) {
    if (transfers_.empty() || !multi_) return;
    int fds = 0;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, timeout_ms, &fds);
}

}  // namespace eng::net
