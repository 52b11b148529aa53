/*
 * Fills a table of challenges from parallel lists of widgets, where position i in each list
 * belongs to the manager's challenge i. Starting leads to Init, which subscribes to the manager,
 * gives the progress bars their challenges and draws the rows. From then on a swap or a completion
 * redraws all rows. The manager subscribed to is remembered, so that destruction unsubscribes from
 * that same one.
 */
#include "hud/hud_challenge_details_menu.hpp"

#include "core/locale_manager.hpp"
#include "core/text_case.hpp"
#include "engine/locale/locale.hpp"
#include "engine/locale/utf8.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_challenge_claim_button.hpp"
#include "goals/challenge.hpp"
#include "goals/challenge_mgr.hpp"
#include "hud/hud_progress_bar.hpp"

namespace qs {

namespace {

// The lists may differ in length; a row beyond the end of one gets null, and callers skip that
// widget.
template <class T>
T* DetailsMenuEntry(const std::vector<eng::Ref<T>>& entries, size_t i) {
    return i < entries.size() ? entries[i].get() : nullptr;
}

// Byte offset where the code point of that index starts, or the text's size when it has fewer.
size_t DetailsMenuCodePointOffset(std::string_view text, size_t index) {
    size_t seen = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        // Bytes of the form 10xxxxxx continue a code point and are not counted. In "éa", stored as
        // three bytes, index 1 gives offset 2 and index 2 gives the size, 3.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        if (seen++ == index) return at;
    }
    return text.size();
}

}  // namespace

void HUDChallengeDetailsMenu::describe(eng::TypeBuilder<HUDChallengeDetailsMenu>& b) {
    b.field("DescriptionLabels", &HUDChallengeDetailsMenu::DescriptionLabels)
        .field("TitleLabels", &HUDChallengeDetailsMenu::TitleLabels)
        .field("RewardLabels", &HUDChallengeDetailsMenu::RewardLabels)
        .field("progressBars", &HUDChallengeDetailsMenu::progressBars)
        .field("claimButtons", &HUDChallengeDetailsMenu::claimButtons)
        .method("RefreshDisplay", &HUDChallengeDetailsMenu::RefreshDisplay);
}

void HUDChallengeDetailsMenu::on_start() {
    if (DescriptionLabels.size() == TitleLabels.size() || DescriptionLabels.size() == progressBars.size()) Init();
}

void HUDChallengeDetailsMenu::on_destroy() {
    // Uses the remembered manager, not Instance(), which need not return the same one by now. If
    // it is gone, there is nothing to unsubscribe from.
    ChallengeMgr* manager = subscribedTo_.get();
    subscribedTo_ = {};
    if (!manager) return;
    manager->OnChallengeSwap.remove(
        ChallengeMgr::OnChallengeSwapDel::bind(this, &HUDChallengeDetailsMenu::OnChallengeSwap));
    manager->OnComplete.remove(
        Challenge::ChallengeEvent::Handler::bind(this, &HUDChallengeDetailsMenu::OnChallengeComplete));
}

void HUDChallengeDetailsMenu::Init() {
    ChallengeMgr* manager = ChallengeMgr::Instance();
    if (!manager) return;
    // Keeps a repeated Init from adding the handlers twice, yet subscribes again if the earlier
    // manager has gone.
    if (!subscribedTo_.get()) {
        manager->OnChallengeSwap.add(
            ChallengeMgr::OnChallengeSwapDel::bind(this, &HUDChallengeDetailsMenu::OnChallengeSwap));
        manager->OnComplete.add(
            Challenge::ChallengeEvent::Handler::bind(this, &HUDChallengeDetailsMenu::OnChallengeComplete));
        subscribedTo_ = eng::Ref<ChallengeMgr>(manager);
    }
    // The bars get their challenge only here; RefreshDisplay does not touch them.
    for (size_t i = 0; i < progressBars.size(); ++i)
        if (HUDChallengeProgressBar* bar = progressBars[i].get())
            bar->SetChallenge(manager->GetChallengeByIndex(int(i)));
    RefreshDisplay();
}

void HUDChallengeDetailsMenu::RefreshDisplay() {
    ChallengeMgr* manager = ChallengeMgr::Instance();
    // The description list sets the number of rows; entries beyond it in the other lists are not
    // filled.
    for (size_t i = 0; i < DescriptionLabels.size(); ++i) {
        const std::shared_ptr<Challenge> c = manager ? manager->GetChallengeByIndex(int(i)) : nullptr;
        eng::ui::Label* description = DescriptionLabels[i].get();
        eng::ui::Label* title = DetailsMenuEntry(TitleLabels, i);
        eng::ui::Label* reward = DetailsMenuEntry(RewardLabels, i);
        // Without a challenge, the texts are blanked so that a previous one does not linger.
        if (!c) {
            if (description) description->set_text({});
            if (title) title->set_text({});
            if (reward) reward->set_text({});
            continue;
        }
        if (description) description->set_text(ToUpperInCurrentLanguage(c->Description()));
        // Shortened before the case change, so TitleLength counts the code points of the name
        // itself.
        if (title) title->set_text(ToUpperInCurrentLanguage(Truncate(c->Name, TitleLength)));
        if (FrontendChallengeClaimButton* button = DetailsMenuEntry(claimButtons, i)) button->SetChallenge(c);
        if (reward) reward->set_text(FormatMoney(c->reward.rewardValue));
    }
}

void HUDChallengeDetailsMenu::OnChallengeSwap(std::shared_ptr<Challenge>, std::string) { RefreshDisplay(); }

void HUDChallengeDetailsMenu::OnChallengeComplete(std::shared_ptr<Challenge>) { RefreshDisplay(); }

// Counts code points, not bytes, so a cut never splits a character. With a length of 10, a name of
// 10 stays whole and one of 12 becomes its first 7 plus three dots. A longer text with a limit of
// 3 or less becomes the dots alone.
std::string HUDChallengeDetailsMenu::Truncate(std::string_view text, int length) {
    // Cleaned first, because the offset search relies on well-formed UTF-8.
    const std::string valid = eng::utf8::sanitize(text);
    const size_t limit = length > 0 ? size_t(length) : 0;
    if (DetailsMenuCodePointOffset(valid, limit) == valid.size()) return valid;
    const size_t keep = limit > 3 ? limit - 3 : 0;
    return valid.substr(0, DetailsMenuCodePointOffset(valid, keep)) + "...";
}

std::string HUDChallengeDetailsMenu::FormatMoney(int amount) {
    // N0 groups the digits and drops decimals, so 12500 reads 12,500 where the culture groups with
    // commas.
    return "[FFFFFF]{[-][D8D4D5]" + LocaleManager::FormattingCulture().format(amount, "N0") + "[-]";
}

}  // namespace qs
