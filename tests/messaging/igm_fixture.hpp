/*
 * Builds a main menu scene as JSON text, starts a simulation on it and lets a test read, click and
 * hide the message panels. Records made by the helper at the end go into the manager's scene data,
 * and what the shops are then asked to do is kept as text for comparison. The order of the set-up
 * matters: types are registered before the scene names them, saved text is stored before the
 * start, and the panels are handed over once the manager has been found.
 */
#pragma once
// A menu scene with the messaging manager, its two panel templates (registered by the fixture, as
// the GUI root does in the game) and a "CustomisationCentral" whose gear and supplies shops record
// what the messages ask of them; a "Shopless" scene without any of it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_gear_mediator.hpp"

namespace igm_test {

using qs::IGMManager;
using Response = IGMManager::ButtonResponse;

// Every call the shop interface took, as "Gift CAP", "Discount CAP 0.5 0.25", "Prompt CAP".
template <class Shop>
struct RecordingShop : Shop {
    // Oldest call first, and nothing clears it, so a test that checks a later step has to clear
    // the list or compare all of it.
    std::vector<std::string> calls;
    // The answer given for every item; the question itself is not recorded.
    bool discountValid = true;
    // The base method is not called, so a gift is only noted down and nothing is given.
    void GiftItem(std::string_view item) override { calls.push_back("Gift " + std::string(item)); }
    // Gold comes before coin. The discounts that Record writes, 0.5 gold and 0.25 coin, therefore
    // read "0.5 0.25" at the end of the entry.
    void ApplyDiscount(std::string_view item, float gold, float coin) override {
        calls.push_back("Discount " + std::string(item) + " " + Short(gold) + " " + Short(coin));
    }
    bool IsDiscountValid(std::string_view) override { return discountValid; }
    void PromptItem(std::string_view item) override { calls.push_back("Prompt " + std::string(item)); }
    // std::to_string writes six decimals: 0.5 gives "0.500000" and is cut to "0.5", and 1 gives
    // "1.000000", then "1.", then "1". The decimal point stops the cutting, so 10 keeps its own
    // zero.
    static std::string Short(float v) {
        std::string s = std::to_string(v);
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    }
    static void describe(eng::TypeBuilder<RecordingShop>& b) { b.template base<Shop>(); }
};
using RecordingGear = RecordingShop<qs::FrontendGearMediator>;
using RecordingSupplies = RecordingShop<qs::FrontendConsumablesMediator>;

// Two scene roots to be placed inside a "roots" array, so the text has no comma at either end.
// Both panels start inactive, which is why the lookups below ask for inactive objects too. Only
// the OK panel has a portrait and a fade.
inline const char* kTemplates = R"(
  {"name": "Panel_IGMTemplate_OK", "active": false, "components": [{"type": "ui.Panel"},
      {"type": "ui.AlphaTween", "enabled": false, "fields": {"from": 0, "to": 1, "duration": 0.25}}],
   "children": [
    {"name": "Label_TITLE", "components": [{"type": "ui.Label"}]},
    {"name": "Label_MESSAGE", "components": [{"type": "ui.Label"}]},
    {"name": "SPRITE_Portrait", "components": [{"type": "ui.Sprite"}]},
    {"name": "Button_OK", "children": [{"name": "Label_OK", "components": [{"type": "ui.Label"}]}]}]},
  {"name": "Panel_IGMTemplate_YesNo", "active": false, "components": [{"type": "ui.Panel"}], "children": [
    {"name": "Label_TITLE", "components": [{"type": "ui.Label"}]},
    {"name": "Label_MESSAGE", "components": [{"type": "ui.Label"}]},
    {"name": "Button_YES", "children": [{"name": "Label_YES", "components": [{"type": "ui.Label"}]}]},
    {"name": "Button_NO", "children": [{"name": "Label_NO", "components": [{"type": "ui.Label"}]}]}]})";

struct MessagingSim {
    // `records` is the manager's "eventSources" JSON array; the speakers are "mentor" (title key
    // IGM_CHAR_MENTOR, portrait "mentor_face", OK text "Got it") and "trainer". `stored` is the
    // saved message text the store holds when the game starts, if any.
    explicit MessagingSim(const std::string& records, bool shops = true,
                          const std::optional<std::string>& stored = std::nullopt) {
        // The scene refers to the recording shops by these registered names, so they have to be
        // known before it is loaded.
        register_game_types();
        eng::register_type<RecordingGear>("test.igm.RecordingGear");
        eng::register_type<RecordingSupplies>("test.igm.RecordingSupplies");
        // The records are pasted in as they are, so the caller supplies the whole array with its
        // brackets, and "[]" for no records.
        std::string menu = R"({"roots": [{"name": "InGameMessaging", "components": [{"type": "messaging.IGMManager",
            "fields": {"allInGameCharacters": [
              {"uniqueName": "Mentor", "displayNameLocKey": "IGM_CHAR_MENTOR", "portraitName": "mentor_face",
               "okButtonText": "Got it"},
              {"uniqueName": "trainer", "displayNameLocKey": "IGM_CHAR_TRAINER"}],
             "eventSources": )" +
                           records + R"(}}]},)" + kTemplates;
        // Without the shops there is no "CustomisationCentral" object, and Gear and Supplies
        // return null.
        if (shops)
            menu += R"(, {"name": "CustomisationCentral", "components": [{"type": "test.igm.RecordingGear"},
                {"type": "test.igm.RecordingSupplies"}]})";
        menu += "]}";
        eng::SimOptions o;
        o.files = {{"project.json", R"({"first_scene": "MainMenu", "tags": [], "layers": ["Default"]})"},
                   {"scenes/MainMenu.json", menu},
                   {"scenes/Shopless.json", R"({"roots": [{"name": "Nothing"}]})"}};
        sim = std::make_unique<eng::Sim>(std::move(o));
        // Has to come before the start, because the text stands for what an earlier session left
        // behind.
        if (stored) sim->prefs().set_string(IGMManager::SaveKey, *stored);
        sim->start();
        sim->step();
        manager = IGMManager::GetFromInGameMessaging();
        // The ASSERT macros return a value-less result and cannot be used in a constructor, so the
        // failure is added by hand. The manager stays null and no templates are registered.
        if (!manager) {
            ADD_FAILURE() << "no manager";
            return;
        }
        RegisterTemplates();
    }
    void RegisterTemplates() {
        manager->InitialiseTemplate(qs::IGMPanel::ButtonsType::OnlyOK, Panel("Panel_IGMTemplate_OK"));
        manager->InitialiseTemplate(qs::IGMPanel::ButtonsType::YesNoChoice, Panel("Panel_IGMTemplate_YesNo"));
    }
    // The second argument of find includes inactive objects; without it the hidden templates would
    // not be found.
    eng::ui::Panel* Panel(const char* name) const {
        eng::Object* o = sim->world().find(name, true);
        return o ? o->get<eng::ui::Panel>() : nullptr;
    }
    eng::Object* Find(const std::string& path) const { return sim->world().find(path, true); }
    std::string Text(const std::string& path) const {
        eng::Object* o = Find(path);
        auto* label = o ? o->get<eng::ui::Label>() : nullptr;
        // The marker tells a missing object or label from a label whose text is empty.
        return label ? label->text() : "<none>";
    }
    bool Shown(const char* panel) const {
        eng::Object* o = Find(panel);
        return o && o->active_self();
    }
    // Switches the panels off directly and presses no button, so no answer is sent.
    void Hide() {
        for (const char* name : {"Panel_IGMTemplate_OK", "Panel_IGMTemplate_YesNo"})
            if (eng::Object* o = Find(name)) o->set_active(false);
    }
    void Click(const std::string& button) {
        eng::Object* o = Find(button);
        // Ends only this method when the button is missing; the calling test records the failure
        // and carries on.
        ASSERT_NE(o, nullptr) << button;
        sim->world().send_message(o, "OnClick");
    }
    // Null when there is no such object, as in the "Shopless" scene, so check it before reading
    // the calls.
    RecordingGear* Gear() const {
        eng::Object* c = sim->world().find("CustomisationCentral");
        return c ? c->get<RecordingGear>() : nullptr;
    }
    RecordingSupplies* Supplies() const {
        eng::Object* c = sim->world().find("CustomisationCentral");
        return c ? c->get<RecordingSupplies>() : nullptr;
    }
    // An empty result means that no action is waiting for an answer. Needs a manager, so it cannot
    // be used after a failed set-up.
    std::string Awaiting() const {
        return manager->actionAwaitingResponse ? manager->actionAwaitingResponse->SwrveID : "";
    }

    std::unique_ptr<eng::Sim> sim;
    // Points into the world held by sim and does not own the manager.
    IGMManager* manager = nullptr;
};

// One record as JSON: id, condition, trigger, priority, then the action's name, menu and item.
inline std::string Record(const std::string& id, const std::string& condition, const std::string& trigger, int priority,
                          const std::string& action, const std::string& menu = "", const std::string& item = "",
                          bool okPanel = true, bool multiple = true, const std::string& speaker = "mentor") {
    // Values go in without escaping, so a quote or backslash in an argument would break the JSON.
    // The text key comes from the id: "A" gives "KEY_A". Note that yesNoButtons is written true
    // when the OK panel is wanted and false for the yes/no panel.
    return R"({"swrveID": ")" + id + R"(", "conditionName": ")" + condition + R"(", "priority": )" +
           std::to_string(priority) + R"(, "canFireMultiple": )" + (multiple ? "true" : "false") +
           R"(, "triggerPoint": ")" + trigger + R"(", "actionName": ")" + action + R"(", "characterID": ")" + speaker +
           R"(", "copyText": "KEY_)" + id + R"(", "itemReference": ")" + item + R"(", "guiMenu": ")" + menu +
           R"(", "goldDiscount": 0.5, "coinDiscount": 0.25, "yesNoButtons": )" + (okPanel ? "true" : "false") + "}";
}

}  // namespace igm_test
