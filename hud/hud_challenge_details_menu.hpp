#pragma once
// The pause menu's rolling challenges: line i shows the set's challenge i (description, title,
// reward, progress bar and claim button) and is empty past the set. The title, reward and claim
// button arrays may be shorter than the lines; a line without its entry skips that part.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class Challenge;
class ChallengeMgr;
class FrontendChallengeClaimButton;
class HUDChallengeProgressBar;

class HUDChallengeDetailsMenu : public eng::Behaviour {
public:
    static constexpr int TitleLength = 16;

    std::vector<eng::Ref<eng::ui::Label>> DescriptionLabels;
    std::vector<eng::Ref<eng::ui::Label>> TitleLabels;
    std::vector<eng::Ref<eng::ui::Label>> RewardLabels;
    std::vector<eng::Ref<HUDChallengeProgressBar>> progressBars;
    std::vector<eng::Ref<FrontendChallengeClaimButton>> claimButtons;

    void Init();
    void RefreshDisplay();
    void OnChallengeSwap(std::shared_ptr<Challenge> challenge, std::string oldReference);
    void OnChallengeComplete(std::shared_ptr<Challenge> challenge);

    // Counted in code points, so a character is never cut: the text itself when it fits, else
    // its first length - 3 characters and "...".
    static std::string Truncate(std::string_view text, int length);
    static std::string FormatMoney(int amount);

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDChallengeDetailsMenu>& b);

private:
    eng::Ref<ChallengeMgr> subscribedTo_;
};

}  // namespace qs
