#pragma once
// Registers the state-machine types: the machine, its records and the built-in actions (engine
// types; call after register_engine_types, before game actions register).
#include "engine/fsm/fsm.hpp"

namespace eng {

void register_fsm_types();

namespace fsm {

// What graph checks need to know of a Param<T> record type.
struct ParamKind {
    VarType type = VarType::None;
    const ParamBase* (*base)(const void* self) = nullptr;
};
// None for types that are not parameters.
const ParamKind* param_kind(const TypeInfo* type);

namespace detail {
void add_param_kind(const TypeInfo* type, ParamKind kind);
}

// Registers Param<T> (for a game's own parameter types too) so checks see through it.
template <class T>
const TypeInfo* register_param(std::string_view qualified, VarType type) {
    const TypeInfo* info = register_type<Param<T>>(qualified);
    detail::add_param_kind(
        info, ParamKind{type, [](const void* p) -> const ParamBase* { return static_cast<const Param<T>*>(p); }});
    return info;
}

}  // namespace fsm
}  // namespace eng
