#pragma once
// An observable number shared by the code that knows a value and the widgets that show it. A
// read polls the provider, when there is one, and raises Changed when the value moved; a direct
// write changes the value silently.
#include <cmath>
#include <functional>

#include "catalogue/int_conversions.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class HUDNumber : public eng::Asset {
public:
    eng::Event<float> Changed;
    float Value = 0;
    std::function<float()> FloatProvider;

    void update() {
        if (!FloatProvider) return;
        const float v = FloatProvider();
        if (v == Value) return;
        Value = v;
        Changed.raise(v);
    }
    float FloatValue() {
        update();
        return Value;
    }
    void SetFloatValue(float v) { Value = v; }
    // Rounded to the nearest integer, a half to the even neighbour; saturated, so a value past
    // the int range (or NaN, read as 0) from a provider cannot make the read undefined.
    int IntValue() {
        update();
        return catalogue::SaturatedInt(std::nearbyint(double(Value)));
    }
    void SetIntValue(int v) { Value = float(v); }
    // An integer provider; none removes the provider.
    void SetIntProvider(std::function<int()> provider) {
        if (!provider) {
            FloatProvider = nullptr;
            return;
        }
        FloatProvider = [provider = std::move(provider)] { return float(provider()); };
    }

    static void describe(eng::TypeBuilder<HUDNumber>&) {}
};

}  // namespace qs
