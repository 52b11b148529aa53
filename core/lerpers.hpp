#pragma once
// Counters and multi-stage tweens driven by the caller's frame time: the integer counter behind
// money displays, and chains of float or vector stages for camera effects.
#include <vector>

#include "engine/core/maths.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// Counts from one integer to another over timeToLerp seconds.
struct IntLerper {
    float timeToLerp = 1;
    float currentTime = 0;
    int originInt = 0;
    int targetInt = 0;
    bool isCounting = false;

    void StartLerp(int from, int to);
    // Advances by deltaTime and gives the value to show; true on the call that reaches the
    // target (current is then exactly the target). Callers call it only while counting.
    bool DoLerp(float deltaTime, int& current);
    bool IsCounting() const { return isCounting; }
    // Makes the next DoLerp finish.
    void SkipToTheEnd() { currentTime += 2 * timeToLerp; }

    static void describe(eng::TypeBuilder<IntLerper>& b);
};

// A chain of stages, each from a start to a target value over a duration; each stage starts
// where the previous one ends.
class FloatStagesLerper {
public:
    struct Stage {
        float StartValue = 0;
        float TargetValue = 0;
        float Duration = 0;
    };
    using LerpFunction = float (*)(float start, float target, float fraction);
    static float Linear(float start, float target, float fraction) { return eng::lerp(start, target, fraction); }

    explicit FloatStagesLerper(int stageCount = 0, LerpFunction lerp = &Linear);

    // Appends a stage starting at the last stage's target (or at the current value when there
    // is no stage yet).
    void AddStage(float target, float duration);
    // Sets a stage's target and duration, and the next stage's start to the same target. An
    // index outside the chain changes nothing.
    void SetStage(int index, float target, float duration);
    // The value becomes the first stage's start, and the chain rewinds.
    void StartAt(float value);
    void StartAtCurrent() { StartAt(m_CurrentValue); }
    void Start();
    void Update(float deltaTime);

    float Value() const { return m_CurrentValue; }
    bool IsAtEnd() const { return m_CurrentStageIndex >= int(m_Stages.size()); }
    bool IsAtBeginning() const { return m_CurrentStageIndex == 0 && m_CurrentTimeInStage == 0; }

    int StageIndex() const { return m_CurrentStageIndex; }
    float TimeInStage() const { return m_CurrentTimeInStage; }
    const std::vector<Stage>& Stages() const { return m_Stages; }

private:
    std::vector<Stage> m_Stages;
    float m_CurrentValue = 0;
    float m_CurrentTimeInStage = 0;
    int m_CurrentStageIndex = 0;
    LerpFunction m_LerpFunction;
};

// Three float chains, one per axis.
class Vector3StagesLerper {
public:
    explicit Vector3StagesLerper(int stageCount = 0, FloatStagesLerper::LerpFunction lerp = &FloatStagesLerper::Linear)
        : X(stageCount, lerp), Y(stageCount, lerp), Z(stageCount, lerp) {}

    void AddStage(eng::Vec3 target, float duration);
    void SetStage(int index, eng::Vec3 target, float duration);
    void StartAt(eng::Vec3 value);
    void StartAtCurrent();
    void Start();
    void Update(float deltaTime);

    eng::Vec3 Value() const { return m_CurrentValue; }
    bool IsAtEnd() const { return X.IsAtEnd() && Y.IsAtEnd() && Z.IsAtEnd(); }
    bool IsAtBeginning() const { return X.IsAtBeginning() && Y.IsAtBeginning() && Z.IsAtBeginning(); }

    FloatStagesLerper X, Y, Z;

private:
    eng::Vec3 m_CurrentValue{};
};

}  // namespace qs
