#pragma once
// The one reader of the social network's and the player database's replies.
#include <string_view>

#include <nlohmann/json.hpp>

namespace qs {

// The reply as JSON; a discarded value (is_discarded()) for text that is not JSON, is over
// kMaxReplyBytes, or nests deeper than kMaxReplyDepth. Never throws.
nlohmann::json ParseReply(std::string_view text);

inline constexpr size_t kMaxReplyBytes = size_t(1) << 20;
inline constexpr int kMaxReplyDepth = 64;

}  // namespace qs
