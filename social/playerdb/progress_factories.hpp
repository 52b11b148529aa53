/*
 * Separates the choice of a player database backend from its use: callers can hold an abstract
 * asset type and get back an interface pointer, while the concrete asset decides which component
 * is made and carries its settings. Creation is const, so an asset is not changed by it and can
 * serve several owners. The product types are only declared here, so code that calls methods on a
 * product must include the header that defines it.
 */
#pragma once
// The editor-set data assets from which the friends hub builds its player-database services.
// Each adds its product as a component to the owner object and returns it; every address passes
// through BuildPublisherSettings::GetAmazonUrl.
#include <string>

#include "engine/content/asset.hpp"

namespace eng {
class Object;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class ProgressAuthenticatorInterface;
class ProgressLoaderInterface;
class ProgressSaverInterface;
class GiftClaimRequestSaverAmazon;

class ProgressAuthenticatorFactoryInterface : public eng::Asset {
public:
    // The component belongs to the owner object; the caller gets a plain pointer and must not
    // delete it. Null when the component could not be added.
    virtual ProgressAuthenticatorInterface* CreateProgressAuthenticator(eng::Object& owner) const = 0;
};

class ProgressLoaderFactoryInterface : public eng::Asset {
public:
    virtual ProgressLoaderInterface* CreateProgressLoader(eng::Object& owner) const = 0;
};

class ProgressSaverFactoryInterface : public eng::Asset {
public:
    virtual ProgressSaverInterface* CreateProgressSaver(eng::Object& owner) const = 0;
};

class ProgressAuthenticatorAmazonFactory : public ProgressAuthenticatorFactoryInterface {
public:
    std::string AmazonAuthenticatorUrl;

    ProgressAuthenticatorInterface* CreateProgressAuthenticator(eng::Object& owner) const override;
    // Static because it registers the type's fields with the builder and needs no instance.
    static void describe(eng::TypeBuilder<ProgressAuthenticatorAmazonFactory>& b);
};

class ProgressLoaderAmazonFactory : public ProgressLoaderFactoryInterface {
public:
    // When true the address below is not used, but the timeout still is.
    bool UseStubData = false;
    std::string AmazonWebServerURL;
    float AmazonWebServerTimeout = 10;  // seconds

    ProgressLoaderInterface* CreateProgressLoader(eng::Object& owner) const override;
    static void describe(eng::TypeBuilder<ProgressLoaderAmazonFactory>& b);
};

// Has no settings of its own, hence no describe.
class ProgressLoaderFacebookFactory : public ProgressLoaderFactoryInterface {
public:
    ProgressLoaderInterface* CreateProgressLoader(eng::Object& owner) const override;
};

class ProgressSaverAmazonFactory : public ProgressSaverFactoryInterface {
public:
    std::string savePostURL;

    ProgressSaverInterface* CreateProgressSaver(eng::Object& owner) const override;
    static void describe(eng::TypeBuilder<ProgressSaverAmazonFactory>& b);
};

class ProgressSaverWeeklyAmazonFactory : public ProgressSaverFactoryInterface {
public:
    std::string savePostURL;

    ProgressSaverInterface* CreateProgressSaver(eng::Object& owner) const override;
    static void describe(eng::TypeBuilder<ProgressSaverWeeklyAmazonFactory>& b);
};

// Also a saver factory, so it fits wherever a progress saver factory is accepted.
class GiftSendRequestSaverAmazonFactory : public ProgressSaverFactoryInterface {
public:
    std::string savePostURL;

    ProgressSaverInterface* CreateProgressSaver(eng::Object& owner) const override;
    static void describe(eng::TypeBuilder<GiftSendRequestSaverAmazonFactory>& b);
};

// Outside the saver family: it returns the claim saver itself.
class GiftClaimRequestSaverAmazonFactory : public eng::Asset {
public:
    std::string savePostURL;

    GiftClaimRequestSaverAmazon* CreateGiftClaimSaver(eng::Object& owner) const;
    static void describe(eng::TypeBuilder<GiftClaimRequestSaverAmazonFactory>& b);
};

class ProgressSaverFacebookFactory : public ProgressSaverFactoryInterface {
public:
    ProgressSaverInterface* CreateProgressSaver(eng::Object& owner) const override;
};

}  // namespace qs
