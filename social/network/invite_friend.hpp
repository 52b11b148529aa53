#pragma once
// Inviting friends through the phone's e-mail and SMS composers (eng::platform().composer).
// InviteFriendProxy is the one entry point; its integration is made on first use.
#include <memory>
#include <string>
#include <string_view>

#include "engine/world/world.hpp"

namespace qs {

// Destroying it disposes it.
class IInviteFriendIntegration {
public:
    virtual ~IInviteFriendIntegration() = default;
    virtual bool IsEmailAvailable() const = 0;
    virtual bool IsSMSAvailable() const = 0;
    virtual void StartComposeEmail(const std::string& subject, const std::string& body, bool isHtml) = 0;
    virtual void StartComposeSMS(const std::string& message) = 0;
};

// The phone plugin's composers. Each composer is offered only when it says it can send: the
// desktop's cannot, so both invite buttons stay off there. Without a composer nothing is
// available and composing does nothing.
class InviteFriendIntegrationAndroid : public IInviteFriendIntegration {
public:
    bool IsEmailAvailable() const override;
    bool IsSMSAvailable() const override;
    // A message without a recipient, for the player to address.
    void StartComposeEmail(const std::string& subject, const std::string& body, bool isHtml) override;
    void StartComposeSMS(const std::string& message) override;
};

// Platforms without composers.
class InviteFriendIntegrationDefault : public IInviteFriendIntegration {
public:
    bool IsEmailAvailable() const override { return false; }
    bool IsSMSAvailable() const override { return false; }
    void StartComposeEmail(const std::string&, const std::string&, bool) override {}
    void StartComposeSMS(const std::string&) override {}
};

class InviteFriendProxy : public eng::Behaviour {
public:
    static constexpr std::string_view ObjectNamePattern = "_singleton_{0}";

    // The live proxy, else a new one on a persistent object of its own; null after quit.
    static InviteFriendProxy* Instance();

    bool IsEmailAvailable();
    bool IsSMSAvailable();
    void StartComposeEmail(const std::string& subject, const std::string& body, bool isHtml);
    void StartComposeSMS(const std::string& message);

    // Made on first use; always the phone plugin's.
    IInviteFriendIntegration& Integration();

private:
    std::unique_ptr<IInviteFriendIntegration> integration_;
};

}  // namespace qs
