#include "social/friends/friend_progress_button.hpp"
