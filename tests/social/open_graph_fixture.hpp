#pragma once
// What the story tests of every folder share: the fake social network logged in with the publish
// permission already granted, and the graph posts it received.
#include <string>
#include <vector>

#include "engine/platform/fakes.hpp"

namespace open_graph_test {

inline constexpr const char* kPublishGranted = R"({"data":[{"basic_info":1,"publish_actions":1}]})";

// Logged in now; a story's permission check finds the permission, and an explicit share's login
// with the permission succeeds.
inline void LogInWithPublishPermission(eng::FakeSocialSdk& social) {
    social.log_in_now();
    social.script_login({eng::SocialResult{}});
    social.script_graph("/me/permissions", {eng::SocialResult{eng::SocialStatus::Ok, {}, kPublishGranted, {}}});
}

// Each graph POST as "path key=value ...", oldest first.
inline std::vector<std::string> Posts(const eng::FakeSocialSdk& social) {
    std::vector<std::string> posts;
    for (const eng::FakeSocialSdk::Call& call : social.calls())
        if (call.kind == "post") posts.push_back(call.detail);
    return posts;
}

}  // namespace open_graph_test
