#pragma once
// The results of a wave between two sections: times taken and left, the longest hit streak and
// the highest multiplier, as the HUD hub hands them over.
#include <string>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class waveResultsNode : public eng::Behaviour {
public:
    // Objects carrying the labels.
    eng::Ref<eng::Object> m_timeElapsedLbl;
    eng::Ref<eng::Object> m_timeRemainingLbl;
    eng::Ref<eng::Object> m_maxHitsLbl;
    eng::Ref<eng::Object> m_maxMultiplierLbl;

    void updateData(float elapsed, float remaining, int maxHits, int maxMultiplier);
    // Minutes (hours dropped), seconds and milliseconds of the time rounded to whole
    // milliseconds, a negative time counting as 0: 65.5 gives "1:05:500", 5.05 "00:05:50".
    static std::string getTimeAsString(float seconds);

    static void describe(eng::TypeBuilder<waveResultsNode>& b);
};

}  // namespace qs
