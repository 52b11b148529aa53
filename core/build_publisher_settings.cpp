/*
 * Works out the service addresses, application identifier and service keys of this build, taking
 * the values from BuildSettings. The player database base can be overridden through the
 * environment, but only by an address that passes IsSecureOrLoopbackAddress. GetAmazonUrl then
 * puts that base in front of the "/api/" part of an address. The one piece of state kept is the
 * last refused override, held per engine.
 */
#include "core/build_publisher_settings.hpp"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "core/build_settings.hpp"
#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct PlayerDbBaseWarnings {
    std::string lastRefused;
};

// Only the text is lowered, so the prefix must be given in lower case.
bool PublisherStartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

std::string BuildPublisherSettings::AmazonUrlBaseName() {
    const char* fromEnvironment = std::getenv("QS_PLAYER_DB_BASE_URL");
    if (!fromEnvironment) return std::string(BuildSettings::PlayerDatabaseBaseUrl());
    std::string base(fromEnvironment);
    if (IsSecureOrLoopbackAddress(base)) return base;
    // Every factory reads the base; one warning per refused value is enough.
    eng::Engine* engine = eng::Engine::current_or_null();
    // With no engine running there is nowhere to remember the value, so each refusal logs again.
    std::string* last = engine ? &eng::engine_local<PlayerDbBaseWarnings>().lastRefused : nullptr;
    if (!last || *last != base) {
        eng::Log::warning("QS_PLAYER_DB_BASE_URL ignored: only https:// or a loopback host may be used");
        if (last) *last = base;
    }
    return std::string(BuildSettings::PlayerDatabaseBaseUrl());
}

bool BuildPublisherSettings::IsSecureOrLoopbackAddress(std::string_view address) {
    if (PublisherStartsWithNoCase(address, "https://")) return address.size() > 8;
    if (!PublisherStartsWithNoCase(address, "http://")) return false;
    std::string_view authority = address.substr(7);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // A user part could make "127.0.0.1@elsewhere" look local.
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    // A bracketed host contains colons itself, so it is cut at the bracket: "[::1]:80" gives
    // "[::1]". Only a port may follow.
    if (host.starts_with('[')) {
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) return false;
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    std::string lower;
    for (char c : host) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    // The whole host must match, so "localhost.example" is refused.
    return lower == "127.0.0.1" || lower == "localhost" || lower == "[::1]";
}

std::string BuildPublisherSettings::GetIdentifierName() {
    return GetIdentifierName(Publisher::Tessavane, "EBO", AndroidIAPProvider::GooglePlay);
}

// The suffix applies only to Tessavane with edition "EBO" or "PUX"; another edition gets the bare
// publisher identifier. Every store except Amazon takes the Google Play form.
std::string BuildPublisherSettings::GetIdentifierName(Publisher publisher, std::string_view editionCode,
                                                      AndroidIAPProvider store) {
    if (publisher != Publisher::Tessavane) return std::string(BuildSettings::DeveloperIdentifier());
    std::string id(BuildSettings::PublisherIdentifier());
    const bool kindle = store == AndroidIAPProvider::Amazon;
    if (editionCode == "EBO") return id + (kindle ? ".android.ebokindle" : ".android.ebogplay");
    if (editionCode == "PUX") return id + (kindle ? ".android.puxkindle" : ".android.puxplay");
    return id;
}

void BuildPublisherSettings::GetSwrveKey(int& gameId, std::string& apiKey) {
    std::string_view text = BuildSettings::SwrveGameId();
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int: "12a", an empty text or an overflow gives
    // 0.
    gameId = ec == std::errc() && end == text.data() + text.size() ? value : 0;
    apiKey = std::string(BuildSettings::SwrveApiKey());
}

void BuildPublisherSettings::GetSwrveKeyForResourceUpdates(std::string& apiKey, std::string& personalKey) {
    // Both outputs are emptied so that the caller's earlier contents do not survive.
    apiKey.clear();
    personalKey.clear();
}

std::string BuildPublisherSettings::GetFlurryIOSKey() { return std::string(BuildSettings::FlurryIOSKey()); }
std::string BuildPublisherSettings::GetFlurryAndroidKey() { return std::string(BuildSettings::FlurryAndroidKey()); }
std::string BuildPublisherSettings::GetFacebookAppId(bool) { return std::string(BuildSettings::FacebookAppId()); }

std::string BuildPublisherSettings::GetAmazonUrl(std::string_view address) {
    return GetAmazonUrl(address, AmazonUrlBaseName());
}

// Matched by hand rather than with a regular expression: the standard library's engine recurses
// once per character, so a long address could exhaust the stack.
std::string BuildPublisherSettings::GetAmazonUrl(std::string_view address, std::string_view base) {
    if (base.empty()) return std::string(address);

    size_t scheme = 0;
    if (address.starts_with("http://"))
        scheme = 7;
    else if (address.starts_with("https://"))
        scheme = 8;
    else
        return std::string(address);
    // Neither part of the pattern crosses a line break.
    if (address.find_first_of("\r\n") != std::string_view::npos) return std::string(address);

    // The host part is greedy, so the split falls at the last "/api/" that leaves at least one
    // character after it; at least one character must stand between the scheme and it.
    constexpr std::string_view api = "/api/";
    if (address.size() < scheme + 1 + api.size() + 1) return std::string(address);
    for (size_t at = address.size() - api.size() - 1;; --at) {
        if (address.compare(at, api.size(), api) == 0) {
            std::string out(base);
            out.append(address.substr(at));
            return out;
        }
        // Tested before the decrement, so the search ends with one host character still left after
        // the scheme.
        if (at == scheme + 1) break;
    }
    return std::string(address);
}

}  // namespace qs
