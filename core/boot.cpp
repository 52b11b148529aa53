/*
 * Takes the game from the boot scene to the terms scene, sends that scene's state machine its
 * go-ahead, and reads the version text. The bridge's handlers are also registered by name, with
 * the engine value unpacked to a string.
 */
#include "core/boot.hpp"

#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void DownloadObb::on_start() { world().engine().load_scene(NextScene); }

void DownloadObb::describe(eng::TypeBuilder<DownloadObb>& b) { b.field("NextLevel", &DownloadObb::NextLevel); }

// Reached from on_start and from both terms results, so the machine may get the event more than
// once.
void TermsSDK_BridgeTrigger::ContinueIntoApp() {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("LoadSplashScreen");
}

void TermsSDK_BridgeTrigger::describe(eng::TypeBuilder<TermsSDK_BridgeTrigger>& b) {
    b.field("fsm", &TermsSDK_BridgeTrigger::fsm)
        .method("ContinueIntoApp", &TermsSDK_BridgeTrigger::ContinueIntoApp)
        .method("OnTermsCriteriaMet",
                [](TermsSDK_BridgeTrigger& t, const eng::Value& v) { t.OnTermsCriteriaMet(v.as_string()); })
        .method("OnTermsCriteriaNotMet",
                [](TermsSDK_BridgeTrigger& t, const eng::Value& v) { t.OnTermsCriteriaNotMet(v.as_string()); })
        .method("OnTermsPendingDialogDisplay",
                [](TermsSDK_BridgeTrigger& t, const eng::Value& v) { t.OnTermsPendingDialogDisplay(v.as_string()); });
}

ApplicationInfo::ApplicationInfo() {
    // Passing the current AppVersion as fallback keeps "1.0" when the resource holds nothing but
    // line breaks.
    if (const std::string* text = eng::Resources::load_text(ResourceName)) AppVersion = FirstLine(*text, AppVersion);
}

// For "\r\n2.3\r\nx", start is 2 and end is 5, giving "2.3".
std::string ApplicationInfo::FirstLine(std::string_view text, std::string_view fallback) {
    size_t start = text.find_first_not_of("\r\n");
    if (start == std::string_view::npos) return std::string(fallback);
    size_t end = text.find_first_of("\r\n", start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace qs
