// Converted packs come from a converter outside the game. The first byte picks a reader: the
// pack reader, the single-texture reader, the database splitter or the key of a bundle name. Each
// takes any bytes without a crash or a throw, and a read that stops says why.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "assets/qs_conv.hpp"
#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace {

// Shader choices and single-texture answers are kept per engine; a fresh one now and then keeps
// those caches from growing with every name the fuzzer invents.
struct QSConvFuzzWorld {
    eng::LogCapture quiet;
    std::unique_ptr<eng::Engine> engine;
    int runs = 0;
    std::string served;

    void Next() {
        if (!engine || ++runs % 4096 == 0) {
            engine.reset();
            engine = std::make_unique<eng::Engine>();
            eng::Shader::declare("Quellstar/WeaponLit", {"_MainTex", "_Color"});
            eng::Shader::declare("Quellstar/TattooSkin", {"_MainTex", "_TattooTex", "_Color"});
            qs::QSConv::SetSource(
                [this](std::string_view id) -> const std::string* { return id == "QSConv/db" ? &served : nullptr; });
        }
    }
};

bool QSConvFuzzKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QSConvFuzzWorld world;
    if (size == 0) return 0;
    world.Next();
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: {
            qs::QSConv::PackRead read = qs::QSConv::ReadPack(input);
            if (!read.pack) __builtin_trap();
            break;
        }
        case 1: {
            qs::QSConv::TextureRead read = qs::QSConv::ReadStoreTexture(input);
            if (!read.texture == read.error.empty()) __builtin_trap();  // a texture or a reason
            break;
        }
        case 2: {
            world.served.assign(input);
            for (const auto& line : qs::QSConv::GetDatabase("db")) {
                if (line.size() < 3) __builtin_trap();
                for (const std::string& field : line)
                    if (field.find('\n') != std::string::npos || field.find('\t') != std::string::npos)
                        __builtin_trap();
            }
            break;
        }
        default: {
            const std::string key = qs::QSConv::Key(input);
            if (key.size() > input.size()) __builtin_trap();
            for (char c : key)
                if (!QSConvFuzzKeyChar(c)) __builtin_trap();
            break;
        }
    }
    return 0;
}
