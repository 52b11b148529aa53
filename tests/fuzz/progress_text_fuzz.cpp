// The campaign progress and its upgrade flag come back from the preferences file, so they may be
// anything: reading must never throw, crash or hang, what it writes must read back to exactly
// itself, and writing what was read must settle at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "levels/level_progression_data.hpp"
#include "profile/save_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using LPD = qs::LevelProgressionData;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string once = LPD::GetProgressionDataToSave(LPD::StaticLoad(text));
    bool readToEnd = false;
    const std::string twice = LPD::GetProgressionDataToSave(LPD::StaticLoad(once, &readToEnd));
    if (!readToEnd || twice != once) std::abort();

    if (std::optional<bool> flag = qs::SaveText::ReadBool(text))
        if (qs::SaveText::ReadBool(qs::SaveText::Bool(*flag)) != flag) std::abort();
    return 0;
}
