#pragma once
// The results screen's XP bar, in its least form: the chain of reward animations reaches it
// through these two calls, which it counts until the bar itself is built.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendRewardXP : public eng::Behaviour {
public:
    void AwardXP() { ++awardCalls_; }
    void ForceSkipping() { ++skipCalls_; }

    int AwardCalls() const { return awardCalls_; }
    int SkipCalls() const { return skipCalls_; }

    static void describe(eng::TypeBuilder<FrontendRewardXP>& b);

private:
    int awardCalls_ = 0;
    int skipCalls_ = 0;
};

}  // namespace qs
