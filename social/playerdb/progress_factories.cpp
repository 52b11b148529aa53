/*
 * Builds the player database components: each creating method asks the owner object to add one,
 * passes it the asset's settings and returns it. A null answer from the owner is passed on, so
 * only a component that exists is configured. Amazon addresses are resolved at that moment, while
 * the Facebook products are given the asset itself.
 */
#include "social/playerdb/progress_factories.hpp"

#include <memory>

#include "core/build_publisher_settings.hpp"
#include "engine/types/types.hpp"
#include "engine/world/world.hpp"
#include "social/playerdb/progress_authenticator.hpp"
#include "social/playerdb/progress_loaders.hpp"
#include "social/playerdb/progress_savers.hpp"

namespace qs {

ProgressAuthenticatorInterface* ProgressAuthenticatorAmazonFactory::CreateProgressAuthenticator(
    eng::Object& owner) const {
    auto* authenticator = owner.add<ProgressAuthenticatorAmazon>();
    // The authenticator keeps its own resolved string, so a later change to the asset does not
    // reach it.
    if (authenticator) authenticator->BaseAmazonUrl = BuildPublisherSettings::GetAmazonUrl(AmazonAuthenticatorUrl);
    return authenticator;
}

void ProgressAuthenticatorAmazonFactory::describe(eng::TypeBuilder<ProgressAuthenticatorAmazonFactory>& b) {
    // The field name is plain text: renaming the member does not rename it.
    b.field("AmazonAuthenticatorUrl", &ProgressAuthenticatorAmazonFactory::AmazonAuthenticatorUrl);
}

ProgressLoaderInterface* ProgressLoaderAmazonFactory::CreateProgressLoader(eng::Object& owner) const {
    auto* loader = owner.add<ProgressLoaderAmazon>();
    if (!loader) return nullptr;
    // Stub mode leaves AmazonWebServerURL unread; the timeout applies to both kinds. The loader
    // shares ownership of the retriever factory, and without one its loads would end with no
    // callback.
    if (UseStubData)
        loader->SetFactory(std::make_shared<ProgressionRetrieverStubFactory>(AmazonWebServerTimeout));
    else
        loader->SetFactory(std::make_shared<ProgressionRetrieverFromWWWFactory>(
            BuildPublisherSettings::GetAmazonUrl(AmazonWebServerURL), AmazonWebServerTimeout));
    return loader;
}

void ProgressLoaderAmazonFactory::describe(eng::TypeBuilder<ProgressLoaderAmazonFactory>& b) {
    b.field("UseStubData", &ProgressLoaderAmazonFactory::UseStubData)
        .field("AmazonWebServerURL", &ProgressLoaderAmazonFactory::AmazonWebServerURL)
        .field("AmazonWebServerTimeout", &ProgressLoaderAmazonFactory::AmazonWebServerTimeout);
}

ProgressLoaderInterface* ProgressLoaderFacebookFactory::CreateProgressLoader(eng::Object& owner) const {
    auto* loader = owner.add<ProgressLoaderFacebook>();
    // The loader holds a plain pointer to this asset, which does not keep the asset alive, so the
    // asset must outlast any use of it.
    if (loader) loader->parameters = this;
    return loader;
}

namespace {
// Shared by the four savers that post to an address. It returns the concrete type so that the
// claim factory can hand out its own class while the others convert to ProgressSaverInterface.
template <class Saver>
Saver* AddPlayerDbSaver(eng::Object& owner, const std::string& address) {
    auto* saver = owner.add<Saver>();
    if (saver) saver->SetURL(BuildPublisherSettings::GetAmazonUrl(address));
    return saver;
}
}  // namespace

ProgressSaverInterface* ProgressSaverAmazonFactory::CreateProgressSaver(eng::Object& owner) const {
    return AddPlayerDbSaver<ProgressSaverAmazon>(owner, savePostURL);
}

void ProgressSaverAmazonFactory::describe(eng::TypeBuilder<ProgressSaverAmazonFactory>& b) {
    b.field("savePostURL", &ProgressSaverAmazonFactory::savePostURL);
}

ProgressSaverInterface* ProgressSaverWeeklyAmazonFactory::CreateProgressSaver(eng::Object& owner) const {
    return AddPlayerDbSaver<WeeklyProgressSaverAmazon>(owner, savePostURL);
}

void ProgressSaverWeeklyAmazonFactory::describe(eng::TypeBuilder<ProgressSaverWeeklyAmazonFactory>& b) {
    b.field("savePostURL", &ProgressSaverWeeklyAmazonFactory::savePostURL);
}

ProgressSaverInterface* GiftSendRequestSaverAmazonFactory::CreateProgressSaver(eng::Object& owner) const {
    return AddPlayerDbSaver<GiftSendRequestSaverAmazon>(owner, savePostURL);
}

void GiftSendRequestSaverAmazonFactory::describe(eng::TypeBuilder<GiftSendRequestSaverAmazonFactory>& b) {
    b.field("savePostURL", &GiftSendRequestSaverAmazonFactory::savePostURL);
}

GiftClaimRequestSaverAmazon* GiftClaimRequestSaverAmazonFactory::CreateGiftClaimSaver(eng::Object& owner) const {
    return AddPlayerDbSaver<GiftClaimRequestSaverAmazon>(owner, savePostURL);
}

void GiftClaimRequestSaverAmazonFactory::describe(eng::TypeBuilder<GiftClaimRequestSaverAmazonFactory>& b) {
    b.field("savePostURL", &GiftClaimRequestSaverAmazonFactory::savePostURL);
}

ProgressSaverInterface* ProgressSaverFacebookFactory::CreateProgressSaver(eng::Object& owner) const {
    auto* saver = owner.add<ProgressSaverFacebook>();
    if (saver) saver->parameters = this;
    return saver;
}

}  // namespace qs
