// "SlotMachineData" comes from the device and may be anything. Reading it must never crash; what
// the handler then writes must read back to the same values; and a stored value that did not
// read, or named no version this build reads, must be kept under "SlotMachineData.unreadable"
// exactly, while a readable one is never copied. The first byte says what the rest is: the text
// handed straight to LoadV1, the text stored enciphered with the game's pass phrase, or raw bytes
// stored after "Encrypted|".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "frontend/slot_machine_state.hpp"
#include "profile/save_load_encryption.hpp"

namespace {

using Handler = qs::SlotMachineSaveLoadHandler;

void slot_fuzz_check(bool ok) {
    if (!ok) std::abort();
}

// Whether the save text reads through to a version-1 state, judged by a handler of its own.
bool SlotTextReads(eng::MemoryPrefs& prefs, std::string_view text) {
    Handler probe(prefs);
    return probe.LoadV1(text) && probe.version == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const bool quiet = (eng::Log::set_sink([](const eng::LogRecord&) {}), true);
    (void)quiet;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    eng::MemoryPrefs prefs;
    Handler state(prefs);
    const int mode = data[0] % 3;
    if (mode == 0) {
        state.LoadV1(rest);
    } else {
        const std::string stored = mode == 1
                                       ? "Encrypted|" + qs::SaveLoadEncryption::Encrypt(rest, Handler::secretKey, true)
                                       : "Encrypted|" + rest;
        prefs.set_string(Handler::saveLoadKey, stored);
        state.Load();
        // What the stored value holds, found apart from the handler.
        bool bad = false;
        if (rest.find('|') != std::string::npos && mode == 2) {
            bad = !SlotTextReads(prefs, stored);
        } else {
            const auto plain =
                qs::SaveLoadEncryption::Decrypt(std::string_view(stored).substr(10), Handler::secretKey, true);
            bad = !plain.ok() || (!plain.text.empty() && !SlotTextReads(prefs, plain.text));
        }
        slot_fuzz_check(prefs.has(Handler::unreadableKey) == bad);
        if (bad) slot_fuzz_check(prefs.get_string(Handler::unreadableKey) == stored);
    }

    // Whatever was read, the writer's text reads back to the same values and writes itself.
    const std::string written = state.SaveV1();
    Handler again(prefs);
    slot_fuzz_check(again.LoadV1(written));
    slot_fuzz_check(again.SaveV1() == written);
    slot_fuzz_check(again.version == state.version && again.attemptsLeft == state.attemptsLeft &&
                    again.AccumulatedTimeOpenWithMultiplier == state.AccumulatedTimeOpenWithMultiplier &&
                    again.RewardMultiplier == state.RewardMultiplier);

    // And through the cipher: a saved state loads as it was, with nothing kept aside.
    if (state.version == 1) {
        eng::MemoryPrefs clean;
        Handler saver(clean);
        slot_fuzz_check(saver.LoadV1(written));
        saver.Save();
        Handler loaded(clean);
        loaded.Load();
        slot_fuzz_check(loaded.SaveV1() == written);
        slot_fuzz_check(!clean.has(Handler::unreadableKey));
    }
    return 0;
}
