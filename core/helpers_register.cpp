/*
 * Registers each helper type with the engine under a fixed "core." name, leaving the country types
 * to their own function. The engine's types go in first, and the helpers follow in one flat list.
 */
#include "core/helpers_register.hpp"

#include "core/lerpers.hpp"
#include "core/localization.hpp"
#include "core/localization_actions.hpp"
#include "core/ramp_length_scale.hpp"
#include "core/rv_country.hpp"
#include "core/rv_maths.hpp"
#include "engine/types/types.hpp"

namespace qs {

void register_helpers_types() {
    // The state actions derive from the engine's action type; registering again is a no-op.
    eng::register_engine_types();
    eng::register_type<AspectRatioVector3>("core.AspectRatioVector3");
    eng::register_type<AspectRatioArrayVector3>("core.AspectRatioArrayVector3");
    eng::register_type<IntLerper>("core.IntLerper");
    eng::register_type<RampLengthScaleOverTime>("core.RampLengthScaleOverTime");
    register_country_types();
    eng::register_type<LocalisedURL>("core.LocalisedURL");
    eng::register_type<Localization>("core.Localization");
    // The entries from here on include the state actions, so the engine registration above must
    // stay ahead of them.
    eng::register_type<GetLocalisedString>("core.GetLocalisedString");
    eng::register_type<PushLocalisedStringToUILabel>("core.PushLocalisedStringToUILabel");
    eng::register_type<PushSpriteToUISprite>("core.PushSpriteToUISprite");
}

}  // namespace qs
