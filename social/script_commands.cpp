// The social widgets' commands for replay scripts.
#include <fmt/format.h>

#include "engine/app/script.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "social/friends/friend_progress_tower_populator.hpp"
#include "social/register.hpp"

namespace qs {

// Registers a check that passes when the first tower populator found in the world reports the
// expected friend count, and otherwise fails with a reason for the script.
void register_social_script_commands() {
    using eng::ScriptArgKind;
    // The friends the tower view's carousel shows beside the selected floor.
    eng::register_script_command("expect-tower-friends", {ScriptArgKind::Integer},
                                 [](const std::vector<eng::ScriptArg>& args, std::string& reason) {
                                     const FriendProgressTowerPopulator* populator =
                                         eng::Engine::current().world().find_first<FriendProgressTowerPopulator>();
                                     // A missing populator fails on its own, so a script expecting
                                     // 0 friends does not pass merely because no tower view is
                                     // open.
                                     if (!populator) {
                                         reason = "there is no tower view with friends";
                                         return false;
                                     }
                                     const int shown = populator->NumFriendsInActiveFloor();
                                     // The reason is filled in only on a mismatch; with 3 shown
                                     // and 5 expected it reads "the tower view shows 3 friends,
                                     // not 5".
                                     if (shown != args[0].integer)
                                         reason = fmt::format("the tower view shows {} friends, not {}", shown,
                                                              args[0].integer);
                                     return shown == args[0].integer;
                                 });
}

}  // namespace qs
