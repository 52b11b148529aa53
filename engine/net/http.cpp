/*
 * Builds web requests and settles their outcome. Both get and post wrap their arguments in a
 * shared HttpRequest and pass it to the backend's submit before returning it. The backend later
 * calls finish or finish_transport_error, which store what arrived and then end the op through
 * complete or fail. Whichever of those two or cancel comes first decides the result, because each
 * returns at once when done() already holds. The two free functions keep no state; finish uses
 * reason_phrase to word an error when the server sent no reason.
 */
#include "engine/net/http.hpp"

#include "engine/locale/utf8.hpp"

namespace eng::net {

// Slash, question mark and ampersand are escaped as well, so pass single path or query components,
// not a whole URL.
std::string url_encode(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: a byte above 127 held in a signed char would make c >> 4 negative
    // and index before the table. The bytes C3 A9 come out as "%C3%A9", a space (20) as "%20".
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string_view reason_phrase(int status) {
    switch (status) {
        case 100: return "Continue";
        case 101: return "Switching Protocols";
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 203: return "Non-Authoritative Information";
        case 204: return "No Content";
        case 205: return "Reset Content";
        case 206: return "Partial Content";
        case 300: return "Multiple Choices";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 407: return "Proxy Authentication Required";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Range Not Satisfiable";
        case 417: return "Expectation Failed";
        case 422: return "Unprocessable Entity";
        case 426: return "Upgrade Required";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        // The empty view tells finish to leave the phrase out of its error text.
        default: return {};
    }
}

HttpRequest::HttpRequest(std::string method, std::string url, Headers headers, std::vector<uint8_t> body)
    : method_(std::move(method)),
      url_(std::move(url)),
      request_headers_(std::move(headers)),
      request_body_(std::move(body)) {}

const Image* HttpRequest::texture() const {
    if (!texture_tried_) {
        // Raised before decoding, so a body that is no PNG is tried once and not again on each
        // call. The returned pointer refers into this request and lives no longer than it.
        texture_tried_ = true;
        if (!body_.empty()) texture_ = decode_png(body_);
    }
    return texture_ ? &*texture_ : nullptr;
}

std::string_view HttpRequest::response_header(std::string_view name) const {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    for (const auto& [k, v] : response_headers_) {
        // Equal lengths are also what makes name[i] a valid index below.
        if (k.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < k.size() && same; ++i) same = lower(k[i]) == lower(name[i]);
        if (same) return v;
    }
    // A header that is present with an empty value gives the same result as an absent one.
    // Otherwise the view points into response_headers_, so keep the request alive while using it.
    return {};
}

void HttpRequest::cancel() {
    if (done()) return;
    // Set ahead of fail, so whatever reacts to the failure already sees cancelled() true.
    cancelled_ = true;
    fail("cancelled");
}

// All answer fields are stored before complete or fail, so code that resumes on the outcome finds
// them filled. The body and headers are kept for error statuses too.
void HttpRequest::finish(int status, std::string_view reason, std::vector<uint8_t> body, Headers headers) {
    if (done()) return;
    status_ = status;
    body_ = std::move(body);
    // Reads body_, not the parameter, which has just been moved from.
    text_ = utf8::sanitize(std::string_view(reinterpret_cast<const char*>(body_.data()), body_.size()));
    response_headers_ = std::move(headers);
    if (status >= 200 && status < 300) {
        complete();
        return;
    }
    // The server's own wording wins over the table. Status 404 without a reason gives "404 Not
    // Found"; 599 without one has no table entry either and gives just "599".
    std::string_view phrase = reason.empty() ? reason_phrase(status) : reason;
    std::string error = std::to_string(status);
    if (!phrase.empty()) {
        error += ' ';
        error += phrase;
    }
    fail(std::move(error));
}

void HttpRequest::finish_transport_error(std::string message) {
    if (done()) return;
    // An empty message would leave error() empty, which callers read as success.
    if (message.empty()) message = "request failed";
    // A leading digit would read as a status code to callers that test the error's start.
    if (message[0] >= '0' && message[0] <= '9') message = "transport error: " + message;
    fail(std::move(message));
}

RequestPtr Http::get(std::string_view url, Headers headers) {
    auto req = std::make_shared<HttpRequest>("GET", std::string(url), std::move(headers), std::vector<uint8_t>{});
    submit(req);
    return req;
}

RequestPtr Http::post(std::string_view url, std::vector<uint8_t> body, Headers headers) {
    auto req = std::make_shared<HttpRequest>("POST", std::string(url), std::move(headers), std::move(body));
    submit(req);
    return req;
}

RequestPtr Http::post(std::string_view url, std::string_view body, Headers headers) {
    // The text is copied into a byte vector, so the caller's buffer need not outlive the call. No
    // content type is added here; pass one in the headers if the server needs it.
    return post(url, std::vector<uint8_t>(body.begin(), body.end()), std::move(headers));
}

}  // namespace eng::net
