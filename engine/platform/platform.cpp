/*
 * Wires a Platform's service pointers to members of one shared fakes object by plain address,
 * without allocating or copying, and hands out the instance that belongs to the current engine.
 */
#include "engine/platform/platform.hpp"

#include "engine/platform/fakes.hpp"
#include "engine/world/engine.hpp"

namespace eng {

void Platform::use_fakes(PlatformFakes& fakes) {
    movie = &fakes.movie;
    notifications = &fakes.notifications;
    billing = &fakes.billing;
    social = &fakes.social;
    analytics = &fakes.analytics;
    review = &fakes.review;
    composer = &fakes.composer;
    achievements = &fakes.achievements;
    gestures = &fakes.gestures;
}

Platform& platform() { return engine_local<Platform>(); }

}  // namespace eng
