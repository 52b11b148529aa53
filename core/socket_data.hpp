#pragma once
// Attachment points of a character: the kind of socket (an asset compared by identity, such as
// the left or right hand) and where it sits in the skeleton, with the offset of whatever is put
// there.
#include <string>

#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class SocketType : public eng::Asset {};

struct SocketData {
    eng::AssetRef<SocketType> socketType;
    std::string ChildName;       // the skeleton node the socket sits on
    eng::Vec3 LocationOffset{};  // from the node
    eng::Vec3 RotationOffset{};  // Euler degrees

    static void describe(eng::TypeBuilder<SocketData>& b);
};

}  // namespace qs
