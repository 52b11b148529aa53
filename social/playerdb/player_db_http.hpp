#pragma once
// The one way a request reaches the player database. The credentials travel in every request's
// headers, so only https:// addresses and loopback hosts are used; anything else makes no request.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/http.hpp"

namespace qs {

// The request started through the engine's web client; null when the address is refused (one
// warning naming the endpoint's path) or when there is no web client.
eng::net::RequestPtr SendPlayerDbRequest(std::string_view method, const std::string& address, std::vector<uint8_t> body,
                                         eng::net::Headers headers);

// The address's path without scheme, host or query ("/api/progress/load"), for log lines.
std::string PlayerDbEndpointPath(std::string_view address);

}  // namespace qs
