#pragma once
// Types the engine itself describes, registered by register_engine_types().
#include <string>

#include "engine/types/types.hpp"

namespace eng {

// A text or binary file under resources/ (.txt, .bytes), loadable as an asset like any other.
class TextAsset : public Asset {
public:
    std::string text;  // the file's bytes, unchanged
    bool binary = false;

    static void describe(TypeBuilder<TextAsset>& b) {
        b.field("text", &TextAsset::text).field("binary", &TextAsset::binary);
    }
};

}  // namespace eng
