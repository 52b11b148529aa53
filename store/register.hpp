#pragma once

namespace qs {

void register_store_types();

}  // namespace qs
