#pragma once
// The pause-menu actions reported to analytics are the kinds of the front end's analytics button.
#include "frontend/frontend_send_analytics_event.hpp"
