#pragma once
// A Sim whose web client is a real CurlHttp (2 s limit) pumped from its frames, the player
// database's test server, a logged-in local player "10000000001" and a hub object holding an
// authenticator pointed at the server. No log line may hold the token or the credentials.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/net/curl_http.hpp"
#include "engine/testkit/sim.hpp"
#include "social/friends/social_user_identifier.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/playerdb/progress_authenticator.hpp"
#include "social/register.hpp"
#include "tests/social/player_db_test_server.hpp"

namespace qs::test {

class PlayerDbFixture : public ::testing::Test {
protected:
    static constexpr const char* kUser = "10000000001";

    explicit PlayerDbFixture(std::string token = "tok-7") : token_(std::move(token)) {
        register_social_types();
        server.AddLogin(kUser, token_);
        sim.fakes().social.set_account(kUser, token_);
        sim.fakes().social.script_login({eng::SocialResult{}});
        FacebookProxy::StartExplicitLogin({});
        sim.steps(4);
        local = std::make_shared<SocialUserIdentifier>(std::make_shared<FriendProgressItem>(kUser, "fb", "Me"));
        hub = sim.world().create_object("Hub");
        auth = hub->add<ProgressAuthenticatorAmazon>();
        auth->BaseAmazonUrl = server.Url(PlayerDbTestServer::kExchange);
    }

    void TearDown() override {
        for (const eng::LogRecord& line : sim.log())
            for (const std::string& secret : {token_, std::string("A1"), std::string("S1"), std::string("X-Auth")})
                EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }

    // Frames until `done` holds, waiting on the sockets between them; false after the bound.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            curl.wait(10);
            sim.step();
        }
        return done();
    }
    // Frames until nothing is in flight, then one more so owners see the completion.
    void Settle() {
        RunUntil([this] { return curl.in_flight() == 0; });
        sim.step();
        sim.step();
    }

    std::string token_;
    PlayerDbTestServer server;
    eng::Sim sim;
    eng::net::CurlHttp curl{eng::net::CurlOptions{.timeout_seconds = 2}};
    eng::net::HttpFramePump pump{sim.engine(), curl};
    std::shared_ptr<SocialUserIdentifier> local;
    eng::Object* hub = nullptr;
    ProgressAuthenticatorAmazon* auth = nullptr;
};

}  // namespace qs::test
