// What the credentials send, and the addresses they may be sent to.
#include <gtest/gtest.h>

#include "core/build_publisher_settings.hpp"
#include "social/playerdb/player_db_http.hpp"
#include "social/playerdb/progress_credentials.hpp"

namespace {

// The secret is never set on amazon, yet its header is expected with an empty value: a field left
// empty does not drop its header.
TEST(ProgressCredentials, AmazonSendsTheFourHeadersAndThePcStubOnlyItsDebugKeyOnDesktopDebugCodes) {
    qs::ProgressCredentialsAmazon amazon;
    amazon.IdProvider = "fb";
    amazon.PlayerId = "7";
    amazon.AccessId = "id";
    const eng::net::Headers expected = {
        {"X-Auth-Prov", "fb"}, {"X-Auth-ID", "7"}, {"X-Auth-AID", "id"}, {"X-Auth-SKey", ""}};
    EXPECT_EQ(amazon.CreateHeaders(), expected);

    struct Row {
        eng::PlatformCode platform;
        const char* key;
        bool sent;
    };
    using P = eng::PlatformCode;
    // The first three platforms get the header when a key is given. The last row pairs one of them
    // with an empty key and expects no headers, so the platform alone does not decide.
    for (const Row& row :
         {Row{P::WindowsEditor, "k", true}, Row{P::WindowsPlayer, "k", true}, Row{P::DesktopDebug, "k", true},
          Row{P::LinuxPlayer, "k", false}, Row{P::Android, "k", false}, Row{P::WindowsEditor, "", false}}) {
        SCOPED_TRACE(int(row.platform));
        const eng::net::Headers headers = qs::ProgressCredentialsPcStub::CreateHeaders(row.platform, row.key);
        const eng::net::Headers want =
            row.sent ? eng::net::Headers{{"X-Auth-DebugOverrideKey", row.key}} : eng::net::Headers{};
        EXPECT_EQ(headers, want);
    }
}

TEST(ProgressCredentials, TravelOnlyToHttpsOrALoopbackHost) {
    struct Row {
        const char* address;
        bool allowed;
    };
    for (const Row& row :
         {Row{"https://playerdb.example/api/x", true}, Row{"HTTPS://playerdb.example", true},
          Row{"http://127.0.0.1:8080/api/x", true}, Row{"http://localhost/api", true}, Row{"http://[::1]:99/api", true},
          Row{"http://playerdb.example/api/x", false}, Row{"http://127.0.0.1.example/api", false},
          Row{"http://127.0.0.1@evil.example/", false}, Row{"http://localhost.evil/", false},
          Row{"ftp://127.0.0.1/", false}, Row{"https://", false}, Row{"", false}}) {
        SCOPED_TRACE(row.address);
        EXPECT_EQ(qs::BuildPublisherSettings::IsSecureOrLoopbackAddress(row.address), row.allowed);
    }
    // Scheme, host, port and query are all cut away; an address with no path gives "/", not an
    // empty string.
    EXPECT_EQ(qs::PlayerDbEndpointPath("http://host:1/api/progress/load?playerId=fb.1"), "/api/progress/load");
    EXPECT_EQ(qs::PlayerDbEndpointPath("http://host"), "/");
}

}  // namespace
