#pragma once
// The three state actions of node-graph messages: a condition node branches the graph on a
// condition asset, an action node runs a prompt and reports the popup, a save node counts the
// message seen and starts its panel's timing. Each works when its state is entered and finishes,
// or with everyFrame works again every frame while the state is active.
#include <string>

#include "engine/fsm/fsm.hpp"
#include "messaging/nodes/igm_action_event.hpp"
#include "messaging/nodes/igm_condition_event.hpp"

namespace qs {

// An owner reference that may be unset: absent in content it is unset, {} is the machine's own
// object, and otherwise a variable or a path as any target.
struct IGMOptionalTarget : eng::fsm::Target {
    bool isSet = false;

    eng::Object* resolve_if_set(const eng::fsm::Fsm& fsm) const { return isSet ? resolve(fsm) : nullptr; }
    static IGMOptionalTarget self() {
        IGMOptionalTarget t;
        t.isSet = true;
        return t;
    }
    static IGMOptionalTarget at(std::string path) {
        IGMOptionalTarget t = self();
        t.path = std::move(path);
        return t;
    }

    static void describe(eng::TypeBuilder<IGMOptionalTarget>& b);
};

class IGMConditionNode : public eng::fsm::Action {
public:
    eng::AssetRef<IGMConditionEvent> condition;
    eng::fsm::EventName isTrue;
    eng::fsm::EventName isFalse;
    bool everyFrame = false;
    eng::fsm::Target owner;  // handed to the condition; it may resolve to none

    void on_enter() override;
    void on_update() override { EvaluateCondition(); }
    void EvaluateCondition();

    static void describe(eng::TypeBuilder<IGMConditionNode>& b);
};

class IGMActionNode : public eng::fsm::Action {
public:
    eng::AssetRef<IGMActionEvent> action;
    eng::fsm::EventName onSuccess;
    eng::fsm::EventName onFail;
    bool everyFrame = false;
    std::string identifier;
    IGMOptionalTarget analyticsObject;  // carries the IGMAnalytics that reports the popup

    void on_enter() override;
    void on_update() override { ExecuteAction(); }
    void ExecuteAction();

    static void describe(eng::TypeBuilder<IGMActionNode>& b);
};

class IGMDoSave : public eng::fsm::Action {
public:
    std::string identifier;
    bool everyFrame = false;
    IGMOptionalTarget saveDataObject;   // carries the IGMSaveData
    IGMOptionalTarget analyticsObject;  // carries the IGMAnalytics that times the panel
    eng::fsm::AnyParam skipAnalyticsEvent;

    void on_enter() override;
    void on_update() override { ExecuteAction(); }
    void ExecuteAction();

    static void describe(eng::TypeBuilder<IGMDoSave>& b);
};

}  // namespace qs
