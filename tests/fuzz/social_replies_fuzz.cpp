// Any reply text the social network may send: the reader never throws, gives a discarded value
// for anything it refuses, and the permission test passes only on a reply whose "data" list
// starts with an object granting every permission asked with the integer 1. The friend-list
// reader reports only records with a plain numeric id, the "fb" provider, no picture and no
// progress, and never more than the reply's list holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "social/friends/friend_loaders.hpp"
#include "social/network/social_media_jobs.hpp"
#include "social/social_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json reply = qs::ParseReply(text);
    if (size > qs::kMaxReplyBytes && !reply.is_discarded()) __builtin_trap();
    const bool granted = qs::HasAcquiredAllPermissions(text, {"publish_actions", "user_friends"});
    if (granted) {
        if (!reply.is_object()) __builtin_trap();
        const nlohmann::json& first = reply.at("data").at(0);
        if (first.at("publish_actions") != 1 || first.at("user_friends") != 1) __builtin_trap();
    }
    // The profile reader's view: an object or nothing, and the same answer on a second read.
    if (reply.is_object() != qs::ParseReply(text).is_object()) __builtin_trap();

    const nlohmann::json* dict = reply.is_object() ? &reply : nullptr;
    const size_t listed = dict && dict->contains("data") && dict->at("data").is_array() ? dict->at("data").size() : 0;
    for (const bool useUninstalled : {false, true}) {
        int skipped = 0;
        const auto friends = qs::FriendLoaderFacebook::ReadFriendList(dict, useUninstalled, skipped);
        if (friends.size() + size_t(skipped) > listed) __builtin_trap();
        for (const auto& item : friends) {
            if (!item || !qs::SocialJobsIsUserId(item->playerID) || item->idProvider != "fb") __builtin_trap();
            if (item->ProfileImage || item->maxDistrict != -1 || item->maxEndless != -1 || item->weeklyEndless != -1)
                __builtin_trap();
        }
    }
    return 0;
}
