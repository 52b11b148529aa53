#pragma once
// The gameplay camera's building blocks: something that proposes one camera pose per frame, and
// the designer asset that builds one from the pose the engine camera starts in.
#include <memory>

#include "core/rv_maths.hpp"
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CameraTransformBase {
public:
    virtual ~CameraTransformBase() = default;
    virtual void Start() = 0;
    virtual CameraTransform Update(float deltaTime) = 0;
    // Its owner lets it go: whatever joined events on its behalf leaves them.
    virtual void Release() {}
};
using CameraTransformBasePtr = std::shared_ptr<CameraTransformBase>;

class CameraTransformBaseParameters : public eng::Asset {
public:
    // This kind has nothing to build.
    virtual CameraTransformBasePtr Construct(const CameraTransform& initial) const { return nullptr; }
    static void describe(eng::TypeBuilder<CameraTransformBaseParameters>&) {}
};

}  // namespace qs
