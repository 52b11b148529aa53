// Kept apart from the client so that code using Http alone does not pull in the engine.
#include "engine/net/http.hpp"
#include "engine/world/engine.hpp"

namespace eng::net {

HttpFramePump::HttpFramePump(Engine& engine, Http& http) : engine_(engine) {
    Http* h = &http;
    id_ = engine_.add_frame_pump([h] { h->pump(); });
}

HttpFramePump::~HttpFramePump() { engine_.remove_frame_pump(id_); }

}  // namespace eng::net
