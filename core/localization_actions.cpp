/*
 * Fetches the pattern for a tag, puts the machine's current values into its placeholders and
 * writes the result to a machine variable or a label; a third action sets a sprite name without
 * localisation. The actions share one shape: on_enter calls run() and finishes unless everyFrame
 * is set, and on_update repeats run(). An unset variable or a target without the widget makes
 * run() do nothing.
 */
#include "core/localization_actions.hpp"

#include "core/localization.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"

namespace qs {

// Goes over the pattern once; inserted substrings are not scanned again, so braces inside a value
// stay as they are.
std::string FormatLocalised(std::string_view pattern, const std::vector<std::string>& substrings) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        // Doubled braces are tested before placeholders: "{{0}}" gives "{0}" whatever the
        // substrings, and "{{{0}}}" with "a" gives "{a}".
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out.push_back(c);
            i += 2;
            continue;
        }
        if (c == '{') {
            // "{digits}" naming an existing substring. Once the number reaches the count it can
            // only grow, so it stops being read (and cannot overflow).
            size_t j = i + 1;
            size_t n = 0;
            bool fits = true;
            for (; j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9'; ++j) {
                if (!fits) continue;
                n = n * 10 + size_t(pattern[j] - '0');
                fits = n < substrings.size();
            }
            // With three substrings "{2}" is replaced, while "{12}" stops fitting at its second
            // digit and is copied as written. So are "{}", "{1" and "{0:N2}", which lack a digit
            // or a brace right after the digits.
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && fits) {
                out += substrings[n];
                i = j + 1;
                continue;
            }
        }
        // Just one character is copied, so a placeholder behind a stray brace still counts:
        // "{x{0}" with "a" gives "{xa".
        out.push_back(c);
        ++i;
    }
    return out;
}

// Parameters are read from the machine on each call, so an everyFrame action follows changing
// variables. The error text for a missing key, or the key itself without a Localization, goes
// through the same formatting.
std::string LocalisedWithSubstrings(const eng::fsm::Fsm& fsm, const eng::fsm::Param<std::string>& tag,
                                    const std::vector<eng::fsm::Param<std::string>>& substrings) {
    std::vector<std::string> values;
    values.reserve(substrings.size());
    for (const auto& s : substrings) values.push_back(s.get(fsm));
    return FormatLocalised(Localization::Localize(tag.get(fsm)), values);
}

// ---------------------------------------------------------------------------------------------
void GetLocalisedString::on_enter() {
    run();
    // finish() stands outside run(), so an early return there does not keep the action from
    // finishing.
    if (!everyFrame) finish();
}
void GetLocalisedString::on_update() { run(); }

void GetLocalisedString::run() {
    if (storeResult.empty()) return;
    fsm().set(storeResult, eng::Value(LocalisedWithSubstrings(fsm(), localisationTag, substrings)));
}

void GetLocalisedString::describe(eng::TypeBuilder<GetLocalisedString>& b) {
    b.base<eng::fsm::Action>()
        .field("localisationTag", &GetLocalisedString::localisationTag)
        .field("substrings", &GetLocalisedString::substrings)
        .field("storeResult", &GetLocalisedString::storeResult)
        .field("everyFrame", &GetLocalisedString::everyFrame);
}

// ---------------------------------------------------------------------------------------------
void PushLocalisedStringToUILabel::on_enter() {
    run();
    if (!everyFrame) finish();
}
void PushLocalisedStringToUILabel::on_update() { run(); }

void PushLocalisedStringToUILabel::run() {
    // Resolved on each run, so with everyFrame a label that appears later is still filled.
    eng::Object* o = storeLabel.resolve(fsm());
    eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
    if (!label) return;
    label->set_text(LocalisedWithSubstrings(fsm(), localisationTag, substrings));
    label->mark_as_changed();
}

void PushLocalisedStringToUILabel::describe(eng::TypeBuilder<PushLocalisedStringToUILabel>& b) {
    b.base<eng::fsm::Action>()
        .field("localisationTag", &PushLocalisedStringToUILabel::localisationTag)
        .field("substrings", &PushLocalisedStringToUILabel::substrings)
        .field("storeLabel", &PushLocalisedStringToUILabel::storeLabel)
        .field("everyFrame", &PushLocalisedStringToUILabel::everyFrame);
}

// ---------------------------------------------------------------------------------------------
void PushSpriteToUISprite::on_enter() {
    run();
    if (!everyFrame) finish();
}
void PushSpriteToUISprite::on_update() { run(); }

void PushSpriteToUISprite::run() {
    eng::Object* o = storeSprite.resolve(fsm());
    eng::ui::Sprite* sprite = o ? o->get<eng::ui::Sprite>() : nullptr;
    if (!sprite) return;
    sprite->set_sprite_name(spriteName.get(fsm()));
    sprite->mark_as_changed();
}

void PushSpriteToUISprite::describe(eng::TypeBuilder<PushSpriteToUISprite>& b) {
    b.base<eng::fsm::Action>()
        .field("spriteName", &PushSpriteToUISprite::spriteName)
        .field("storeSprite", &PushSpriteToUISprite::storeSprite)
        .field("everyFrame", &PushSpriteToUISprite::everyFrame);
}

}  // namespace qs
