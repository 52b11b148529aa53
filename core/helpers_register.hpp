#pragma once

namespace qs {

// Describes the shared helpers' types (maths tables, lerpers, the trail ramp, countries,
// localisation and its state-machine actions) to the engine; idempotent.
void register_helpers_types();

}  // namespace qs
