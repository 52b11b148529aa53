#pragma once
// The social profile's gender as analytics carries it; registered with its value names, which
// are also its stored text.
#include <optional>
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"

namespace qs {

struct FacebookGender {
    // The attribute family's enumeration, registered once with it.
    using EFacebookGender = AnalyticsAttributes::FacebookGender::EFacebookGender;

    // The value's name, letter for letter.
    static std::string_view Name(EFacebookGender value) {
        switch (value) {
            case EFacebookGender::Male: return "Male";
            case EFacebookGender::Female: return "Female";
            default: return "Unknown";
        }
    }
    // The value whose name is exactly `text`; none for any other text.
    static std::optional<EFacebookGender> FromName(std::string_view text) {
        if (text == "Unknown") return EFacebookGender::Unknown;
        if (text == "Male") return EFacebookGender::Male;
        if (text == "Female") return EFacebookGender::Female;
        return std::nullopt;
    }
};

}  // namespace qs
