/*
 * Moves values along by the time steps passed in, with no clock of its own. The integer counter
 * recomputes its value from both ends and the elapsed time on each call, so rounding does not
 * build up. A float chain keeps a stage index and the time spent in that stage, walks them
 * forward, then evaluates the stage it lands on. The vector version passes the same durations and
 * steps to three float chains, which keeps the axes in step.
 */
#include "core/lerpers.hpp"

#include <algorithm>
#include <cmath>

#include "engine/types/types.hpp"

namespace qs {

// Leaves timeToLerp alone, so the length set earlier applies to this count as well.
void IntLerper::StartLerp(int from, int to) {
    currentTime = 0;
    originInt = from;
    targetInt = to;
    isCounting = true;
}

bool IntLerper::DoLerp(float deltaTime, int& current) {
    currentTime += deltaTime;
    // A zero or negative length (or a time that is not a number) means there is nothing to
    // count through: finish with the target.
    float fraction = 1;
    if (timeToLerp > 0) {
        float f = currentTime / timeToLerp;
        if (!std::isnan(f)) fraction = std::clamp(f, 0.0f, 1.0f);
    }
    // Float from both ends, so target - origin cannot overflow; the floored value is kept between
    // the ends, so converting it back to int is always defined.
    float origin = float(originInt), target = float(targetInt);
    // Counting 0 to 10 over 2 seconds, 0.5 seconds gives 2.5 and shows 2. Counting down, the floor
    // reaches the target early: from 10 to 0 at fraction 0.95 the value 0.5 already shows 0 and
    // finishes.
    double value = std::floor((target - origin) * fraction + origin);
    // Double holds each int exactly, while float would round 2147483647 up to 2147483648, outside
    // int.
    double lo = std::min(originInt, targetInt), hi = std::max(originInt, targetInt);
    current = int(std::clamp(value, lo, hi));

    // Equal ends take the second test and finish on the first call.
    bool finished = originInt < targetInt ? current >= targetInt : current <= targetInt;
    if (!finished) return false;
    current = targetInt;
    isCounting = false;
    return true;
}

void IntLerper::describe(eng::TypeBuilder<IntLerper>& b) {
    b.field("timeToLerp", &IntLerper::timeToLerp)
        .field("currentTime", &IntLerper::currentTime)
        .field("originInt", &IntLerper::originInt)
        .field("targetInt", &IntLerper::targetInt)
        .field("isCounting", &IntLerper::isCounting);
}

// ---------------------------------------------------------------------------------------------
FloatStagesLerper::FloatStagesLerper(int stageCount, LerpFunction lerp)
    : m_Stages(size_t(std::max(stageCount, 0))), m_LerpFunction(lerp ? lerp : &Linear) {}

// A chain built with a stage count already holds that many zero-length stages, and this appends
// after them; use SetStage to fill those.
void FloatStagesLerper::AddStage(float target, float duration) {
    float start = m_Stages.empty() ? m_CurrentValue : m_Stages.back().TargetValue;
    m_Stages.push_back(Stage{start, target, duration});
}

void FloatStagesLerper::SetStage(int index, float target, float duration) {
    if (index < 0 || index >= int(m_Stages.size())) return;
    m_Stages[size_t(index)].TargetValue = target;
    m_Stages[size_t(index)].Duration = duration;
    if (size_t(index) + 1 < m_Stages.size()) m_Stages[size_t(index) + 1].StartValue = target;
}

void FloatStagesLerper::StartAt(float value) {
    m_CurrentValue = value;
    if (!m_Stages.empty()) m_Stages[0].StartValue = value;
    Start();
}

// Rewinds the position only; the value stays as it was until the next Update evaluates the first
// stage.
void FloatStagesLerper::Start() {
    m_CurrentStageIndex = 0;
    m_CurrentTimeInStage = 0;
}

void FloatStagesLerper::Update(float deltaTime) {
    const int count = int(m_Stages.size());
    while (deltaTime > 0 && m_CurrentStageIndex < count) {
        const Stage& s = m_Stages[size_t(m_CurrentStageIndex)];
        float t = m_CurrentTimeInStage + deltaTime;
        // With stages of 1 and 2 seconds, a step of 0.5 from 0.8 gives 1.3, so 0.3 carries over
        // and the second stage stands at fraction 0.15. Landing exactly on the end stays in the
        // stage at fraction 1, and IsAtEnd turns true only with a later positive step.
        if (t <= s.Duration) {
            m_CurrentTimeInStage = t;
            break;
        }
        // Passed this stage: carry what overshot it into the next.
        deltaTime = t - s.Duration;
        ++m_CurrentStageIndex;
        m_CurrentTimeInStage = 0;
    }
    if (m_CurrentStageIndex < count) {
        const Stage& s = m_Stages[size_t(m_CurrentStageIndex)];
        // A stage without length stands at its target rather than dividing by zero.
        float fraction = s.Duration > 0 ? m_CurrentTimeInStage / s.Duration : 1.0f;
        m_CurrentValue = m_LerpFunction(s.StartValue, s.TargetValue, fraction);
    } else if (count > 0) {
        m_CurrentValue = m_Stages.back().TargetValue;
    }
}

// ---------------------------------------------------------------------------------------------
void Vector3StagesLerper::AddStage(eng::Vec3 target, float duration) {
    X.AddStage(target.x, duration);
    Y.AddStage(target.y, duration);
    Z.AddStage(target.z, duration);
}

void Vector3StagesLerper::SetStage(int index, eng::Vec3 target, float duration) {
    X.SetStage(index, target.x, duration);
    Y.SetStage(index, target.y, duration);
    Z.SetStage(index, target.z, duration);
}

void Vector3StagesLerper::StartAt(eng::Vec3 value) {
    X.StartAt(value.x);
    Y.StartAt(value.y);
    Z.StartAt(value.z);
}

void Vector3StagesLerper::StartAtCurrent() {
    X.StartAtCurrent();
    Y.StartAtCurrent();
    Z.StartAtCurrent();
}

void Vector3StagesLerper::Start() {
    X.Start();
    Y.Start();
    Z.Start();
}

void Vector3StagesLerper::Update(float deltaTime) {
    X.Update(deltaTime);
    Y.Update(deltaTime);
    Z.Update(deltaTime);
    // The combined vector is refreshed in this step alone; the other methods change only the axes.
    m_CurrentValue = {X.Value(), Y.Value(), Z.Value()};
}

}  // namespace qs
