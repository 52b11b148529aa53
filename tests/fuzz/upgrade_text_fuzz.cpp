// Stored save texts come from the device and may be anything: the cipher, the upgrade text
// readers and the value-form readers must answer every input without crashing or throwing.
// The first byte picks the reader; the rest is its input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "catalogue/rows.hpp"
#include "engine/core/log.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/save_load_encryption.hpp"
#include "profile/save_text.hpp"
#include "profile/upgrades.hpp"

namespace {

const std::string kPass = "seven copper lanterns drift over quiet harbours";

// One engine for the whole run, holding a small catalogue for the new-style reader.
struct World {
    std::unique_ptr<eng::Engine> engine;
    qs::CustomisationMgr* catalogue = nullptr;

    World() {
        eng::Log::set_sink([](const eng::LogRecord&) {});  // a catalogue without a source says so
        eng::register_engine_types();
        register_game_types();
        engine = std::make_unique<eng::Engine>();
        eng::Object* o = engine->world().create_object(std::string(qs::CustomisationMgr::ObjectName));
        catalogue = o->add<qs::CustomisationMgr>();
        using qs::catalogue::ConsumedEffect;
        struct Row {
            ConsumedEffect effect;
            const char* tag;
            float multiplier;
            int modifier;
        };
        for (const Row& r : {Row{ConsumedEffect::Multipler_XP, "XP_15", 1.5f, 0},
                             Row{ConsumedEffect::Modifer_Cooldown, "SU_WPN_COOLDOWN", 0, 5},
                             Row{ConsumedEffect::Multiplier_Defense_Triggered, "DEF", 0.5f, 0},
                             Row{ConsumedEffect::Modifer_Time, "TIME_30", 0, 30}}) {
            qs::catalogue::ConsumableRow row;
            row.effect = r.effect;
            row.analyticsId = r.tag;
            row.multiplierValue = r.multiplier;
            row.modifierValue = r.modifier;
            catalogue->AddConsumable(row);
        }
    }
};

World& world() {
    static World w;
    return w;
}

void exercise(const std::shared_ptr<qs::profile::BaseUpgrade>& u) {
    if (!u) return;
    // Whatever was read must write again and compare with itself.
    (void)u->GetSaveStr();
    (void)u->GetOldStyleSaveStr();
    (void)u->IsTheSameAs(u.get());
    (void)u->IsUpgradeTo(u.get());
    (void)qs::profile::TranslateGroupFromEffect(u.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    if (size == 0) return 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0: {
            auto r = qs::SaveLoadEncryption::Decrypt(text, kPass, true);
            if (r.ok()) (void)qs::SaveLoadEncryption::Encrypt(r.text, kPass, true);
            break;
        }
        case 1: exercise(qs::profile::UpgradeBase::ParseUpgrade(text)); break;
        case 2: exercise(qs::profile::UpgradeBase::ParseUpgradeWithUID(text, w.catalogue)); break;
        case 3:
            (void)qs::SaveText::ReadInt(text);
            (void)qs::SaveText::ReadBool(text);
            if (auto v = qs::SaveText::ReadNumber(text)) (void)qs::SaveText::Number(*v);
            if (auto d = qs::SaveText::ReadDate(text)) (void)qs::SaveText::Date(*d);
            break;
    }
    return 0;
}
