/*
 * Checks a player database address, then starts a GET or POST through the current web client.
 */
#include "social/playerdb/player_db_http.hpp"

#include <utility>

#include "core/build_publisher_settings.hpp"
#include "engine/core/log.hpp"

namespace qs {

std::string PlayerDbEndpointPath(std::string_view address) {
    const size_t scheme = address.find("://");
    std::string_view rest = scheme == std::string_view::npos ? address : address.substr(scheme + 3);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return "/";
    rest = rest.substr(slash);
    return std::string(rest.substr(0, rest.find_first_of("?#")));
}

eng::net::RequestPtr SendPlayerDbRequest(std::string_view method, const std::string& address, std::vector<uint8_t> body,
                                         eng::net::Headers headers) {
    if (!BuildPublisherSettings::IsSecureOrLoopbackAddress(address)) {
        // Logs the path alone, which keeps the query's values out of the log.
        eng::Log::warning("Player database request refused: " + PlayerDbEndpointPath(address) +
                          " is neither https nor a loopback host");
        return nullptr;
    }
    eng::net::Http* http = eng::net::current_http();
    if (!http) return nullptr;
    // Any method other than exactly "GET" is sent as a POST; a GET drops the body.
    if (method == "GET") return http->get(address, std::move(headers));
    return http->post(address, std::move(body), std::move(headers));
}

}  // namespace qs
