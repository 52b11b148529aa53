/*
 * Gives the state machine's enums, value structs, parameters, graph types and actions their "fsm."
 * names, the ones content writes, as in "$type":"fsm.Wait", so renaming one breaks content that
 * uses it. A separate table maps a parameter's TypeInfo to its ParamKind; add_param_kind fills it
 * and param_kind searches it.
 */
#include "engine/fsm/register_fsm.hpp"

#include <utility>
#include <vector>

#include "engine/fsm/actions.hpp"
#include "engine/fsm/event_on_click.hpp"

namespace eng {

namespace fsm {

namespace {
// Built on the first call, so it is ready however early a registration runs.
std::vector<std::pair<const TypeInfo*, ParamKind>>& kinds() {
    static std::vector<std::pair<const TypeInfo*, ParamKind>> k;
    return k;
}
}  // namespace

// Matches by TypeInfo address and gives null for a type that was never added. The result points
// into the vector, so a later add_param_kind may leave it dangling.
const ParamKind* param_kind(const TypeInfo* type) {
    for (const auto& [t, k] : kinds())
        if (t == type) return &k;
    return nullptr;
}

// The first kind added for a type stays; adding the type again changes nothing.
void detail::add_param_kind(const TypeInfo* type, ParamKind kind) {
    if (!param_kind(type)) kinds().emplace_back(type, kind);
}

}  // namespace fsm

void register_fsm_types() {
    using namespace fsm;
    // The numbers repeat VarType's declaration order by hand, so Colour, seventh in the enum, is
    // 6. Inserting an enumerator means renumbering here.
    register_enum<VarType>("fsm.VarType", {{"None", 0},
                                           {"Bool", 1},
                                           {"Int", 2},
                                           {"Float", 3},
                                           {"String", 4},
                                           {"Vector", 5},
                                           {"Colour", 6},
                                           {"Object", 7},
                                           {"Asset", 8}});
    register_enum<SendTo>("fsm.SendTo", {{"Self", 0}, {"Object", 1}, {"Broadcast", 2}});

    register_type<Literal>("fsm.Literal");
    register_type<Variable>("fsm.Variable");
    register_type<AnyParam>("fsm.AnyParam");
    register_type<Target>("fsm.Target");
    register_type<Transition>("fsm.Transition");
    // Object and Asset get no parameter type here; actions name an object variable through Target.
    register_param<bool>("fsm.BoolParam", VarType::Bool);
    register_param<int>("fsm.IntParam", VarType::Int);
    register_param<float>("fsm.FloatParam", VarType::Float);
    register_param<std::string>("fsm.StringParam", VarType::String);
    register_param<Vec3>("fsm.VectorParam", VarType::Vector);
    register_param<Color>("fsm.ColourParam", VarType::Colour);

    register_type<Action>("fsm.Action");
    register_type<State>("fsm.State");
    register_type<Fsm>("fsm.Fsm");

    register_type<SendEvent>("fsm.SendEvent");
    register_type<Wait>("fsm.Wait");
    register_type<SetActive>("fsm.SetActive");
    register_type<ReadProperty>("fsm.ReadProperty");
    register_type<WriteProperty>("fsm.WriteProperty");
    register_type<CallMethod>("fsm.CallMethod");
    register_type<SendMessage>("fsm.SendMessage");
    register_type<SetVariable>("fsm.SetVariable");
    register_type<TestBool>("fsm.TestBool");
    register_type<CompareInt>("fsm.CompareInt");
    register_type<LoadScene>("fsm.LoadScene");
    register_type<EventOnClick>("fsm.EventOnClick");
    register_type<ConvertIntToString>("fsm.ConvertIntToString");
}

}  // namespace eng
