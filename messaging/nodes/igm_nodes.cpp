/*
 * Runs message-graph states by turning asset results into state machine events. In the three nodes
 * on_enter does the work once and then finishes, unless everyFrame keeps the node active for
 * on_update to repeat it. Targets are resolved against the running machine each time the work is
 * done, so a changed variable is picked up on the next pass.
 */
#include "messaging/nodes/igm_nodes.hpp"

#include "engine/types/types.hpp"
#include "messaging/nodes/igm_analytics.hpp"
#include "messaging/nodes/igm_save_data.hpp"

namespace qs {

// The hook runs for a target that appears in content and sets isSet whatever was read for it, so
// even an empty {} counts as set and means the machine's own object.
void IGMOptionalTarget::describe(eng::TypeBuilder<IGMOptionalTarget>& b) {
    b.base<eng::fsm::Target>()
        .field("isSet", &IGMOptionalTarget::isSet)
        .after_read([](IGMOptionalTarget& t, const std::vector<std::string>&) { t.isSet = true; });
}

// ---------------------------------------------------------------------------------------------
void IGMConditionNode::on_enter() {
    EvaluateCondition();
    if (!everyFrame) finish();
}

// A missing condition asset counts as false, so the graph still gets an event and can move on. The
// resolved object may be null and is handed to the condition as it is.
void IGMConditionNode::EvaluateCondition() {
    eng::Object* resolved = owner.resolve(fsm());
    const IGMConditionEvent* asset = condition.get();
    const bool result = asset && asset->Evaluate(resolved);
    send_event(result ? isTrue : isFalse);
}

void IGMConditionNode::describe(eng::TypeBuilder<IGMConditionNode>& b) {
    b.base<eng::fsm::Action>()
        .field("condition", &IGMConditionNode::condition)
        .field("isTrue", &IGMConditionNode::isTrue)
        .field("isFalse", &IGMConditionNode::isFalse)
        .field("everyFrame", &IGMConditionNode::everyFrame)
        .field("owner", &IGMConditionNode::owner);
}

// ---------------------------------------------------------------------------------------------
void IGMActionNode::on_enter() {
    ExecuteAction();
    if (!everyFrame) finish();
}

// Without an asset onFail is sent and nothing is reported. Otherwise the outcome event goes first
// and the popup is reported after it, on failure as well as success: an Execute that gives false
// sends onFail and still submits the identifier.
void IGMActionNode::ExecuteAction() {
    const IGMActionEvent* asset = action.get();
    if (!asset) {
        send_event(onFail);
        return;
    }
    send_event(asset->Execute() ? onSuccess : onFail);
    eng::Object* reporter = analyticsObject.resolve_if_set(fsm());
    if (IGMAnalytics* analytics = reporter ? reporter->get<IGMAnalytics>() : nullptr)
        analytics->SubmitAnalyticsEvent(identifier);
}

void IGMActionNode::describe(eng::TypeBuilder<IGMActionNode>& b) {
    b.base<eng::fsm::Action>()
        .field("action", &IGMActionNode::action)
        .field("onSuccess", &IGMActionNode::onSuccess)
        .field("onFail", &IGMActionNode::onFail)
        .field("everyFrame", &IGMActionNode::everyFrame)
        .field("identifier", &IGMActionNode::identifier)
        .field("analyticsObject", &IGMActionNode::analyticsObject);
}

// ---------------------------------------------------------------------------------------------
void IGMDoSave::on_enter() {
    ExecuteAction();
    if (!everyFrame) finish();
}

// The visit is counted before any analytics check, so skipping analytics never loses a visit. With
// everyFrame each update adds another visit.
void IGMDoSave::ExecuteAction() {
    eng::Object* store = saveDataObject.resolve_if_set(fsm());
    if (IGMSaveData* saveData = store ? store->get<IGMSaveData>() : nullptr) saveData->VisitIGMNode(identifier, 1);
    if (!analyticsObject.isSet) return;
    // Only a bool holding true skips the panel timing; an unset parameter or a value of another
    // type lets it start. The value is kept in a local because get_if points into it.
    if (skipAnalyticsEvent.is_set()) {
        const eng::Value skip = skipAnalyticsEvent.get(fsm());
        if (const bool* value = skip.get_if<bool>(); value && *value) return;
    }
    eng::Object* reporter = analyticsObject.resolve(fsm());
    if (IGMAnalytics* analytics = reporter ? reporter->get<IGMAnalytics>() : nullptr)
        analytics->StartIGMPanel(identifier);
}

void IGMDoSave::describe(eng::TypeBuilder<IGMDoSave>& b) {
    b.base<eng::fsm::Action>()
        .field("identifier", &IGMDoSave::identifier)
        .field("everyFrame", &IGMDoSave::everyFrame)
        .field("saveDataObject", &IGMDoSave::saveDataObject)
        .field("analyticsObject", &IGMDoSave::analyticsObject)
        .field("skipAnalyticsEvent", &IGMDoSave::skipAnalyticsEvent);
}

}  // namespace qs
