// Kept apart from the client so that code using Http alone does not pull in the engine.
#include "engine/net/http.hpp"
#include "engine/world/engine.hpp"

namespace eng::net {
namespace {
struct CurrentHttp {
    Http* http = nullptr;
};
}  // namespace

HttpFramePump::HttpFramePump(Engine& engine, Http& http) : engine_(engine) {
    Http* h = &http;
    id_ = engine_.add_frame_pump([h] { h->pump(); });
    CurrentHttp& slot = engine_.local<CurrentHttp>();
    previous_ = slot.http;
    slot.http = h;
}

HttpFramePump::~HttpFramePump() {
    engine_.remove_frame_pump(id_);
    engine_.local<CurrentHttp>().http = previous_;
}

Http* current_http() {
    Engine* e = Engine::current_or_null();
    return e ? e->local<CurrentHttp>().http : nullptr;
}

}  // namespace eng::net
