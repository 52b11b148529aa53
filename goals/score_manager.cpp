#include "goals/score_manager.hpp"
#include "levels/level_flow_factory.hpp"

#include <any>
#include <cmath>

#include "core/event_distributor.hpp"
#include "engine/types/types.hpp"

namespace qs {

void ScoreManager::Bind(LevelFlowFactory& factory) {
    factory.FlowConstructed.add(eng::Event<LevelFlow*>::Handler::bind(this, &ScoreManager::OnFlowConstructed));
}

void ScoreManager::AddScore(float points) {
    const float gain = m_CurrentMultiplier * points;
    m_CurrentScore += gain;
    ScoreAdded.raise(m_CurrentScore);
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(
            std::make_shared<GameplayEvent>(GameplayEvent::Type::AddScore, std::any(std::floor(gain)), 0));
}

void ScoreManager::MoveToNextMultiplierLevel() {
    if (Multipliers.empty()) return;
    const int last = int(Multipliers.size()) - 1;
    if (m_NextMultiplierLevel < 0 || m_NextMultiplierLevel > last) m_NextMultiplierLevel = last;
    m_CurrentMultiplier = Multipliers[size_t(m_NextMultiplierLevel)].Multiplier;
    if (m_NextMultiplierLevel < last) ++m_NextMultiplierLevel;
    MultiplierIncreased.raise(m_CurrentMultiplier);
}

void ScoreManager::MultiplierLevel::describe(eng::TypeBuilder<MultiplierLevel>& b) {
    b.field("Time", &MultiplierLevel::Time)
        .field("Timeout", &MultiplierLevel::Timeout)
        .field("HitCount", &MultiplierLevel::HitCount)
        .field("Multiplier", &MultiplierLevel::Multiplier);
}

void ScoreManager::describe(eng::TypeBuilder<ScoreManager>& b) {
    b.field("Multipliers", &ScoreManager::Multipliers)
        .property("CurrentScore", &ScoreManager::CurrentScore)
        .property("CurrentMultiplier", &ScoreManager::CurrentMultiplier);
}

}  // namespace qs
