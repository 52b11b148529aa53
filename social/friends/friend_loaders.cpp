/*
 * Delivers friend records to the hub through two callbacks, one for each friend and one at the
 * end. The network loader sends a single request, turns the reply into records with ReadFriendList
 * and reports them all in one go. The mock loader walks its factory's list by timer: LoadFriend
 * arms the timer, LoadComplete reports a record and calls LoadFriend again, until the list is used
 * up. In both, the callbacks are stored when loading starts and are copied before they are called.
 */
#include "social/friends/friend_loaders.hpp"

#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"
#include "social/friends/friend_avatar_loaders.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/network/social_media_jobs.hpp"

namespace qs {

// ---- FriendLoaderFacebook ----

void FriendLoaderFacebook::StartBackgroundLoading(FriendLoadedCallback inFriendLoaded,
                                                  CompleteCallback inProgressComplete) {
    FriendLoaded = std::move(inFriendLoaded);
    OnFriendsLoadComplete = std::move(inProgressComplete);
    LoadingActive = true;
    // With the request switched off neither callback is called, so the caller gets no completion.
    if (!RequestFriendList) return;
    // The reply comes from the social network's queue, which may outlive this loader.
    const eng::Ref<FriendLoaderFacebook> self(this);
    FacebookProxy::StartGetProfileData(std::string("friends"), {"id", "name", "installed"},
                                       [self](const nlohmann::json* dict) {
                                           if (FriendLoaderFacebook* loader = self.get())
                                               loader->OnGetProfileDataCompleted(dict);
                                       });
}

std::vector<std::shared_ptr<FriendProgressItem>> FriendLoaderFacebook::ReadFriendList(const nlohmann::json* dict,
                                                                                      bool useUninstalled,
                                                                                      int& skippedIds) {
    skippedIds = 0;
    std::vector<std::shared_ptr<FriendProgressItem>> friends;
    // A missing or malformed reply gives an empty list, the same as a player without friends.
    if (!dict || !dict->is_object()) return friends;
    const auto data = dict->find("data");
    if (data == dict->end() || !data->is_array()) return friends;
    for (const nlohmann::json& element : *data) {
        if (!element.is_object()) continue;
        // Tested before the id, so friends left out for not having the game are not counted in
        // skippedIds.
        if (!useUninstalled && !element.contains("installed")) continue;
        const auto id = element.find("id");
        // The order matters: get_ref throws on a value that is not a string, so the type is
        // checked before the text is read.
        if (id == element.end() || !id->is_string() || !SocialJobsIsUserId(id->get_ref<const std::string&>())) {
            ++skippedIds;
            continue;
        }
        const auto name = element.find("name");
        // A missing or non-text name does not cost the friend their place; the record just gets an
        // empty name.
        std::string nameText = name != element.end() && name->is_string() ? name->get<std::string>() : std::string();
        friends.push_back(std::make_shared<FriendProgressItem>(id->get<std::string>(), "fb", std::move(nameText)));
    }
    return friends;
}

// Completion is reported even for a null reply, after all the friends, so a failed request does
// not leave the caller waiting.
void FriendLoaderFacebook::OnGetProfileDataCompleted(const nlohmann::json* dict) {
    int skippedIds = 0;
    const std::vector<std::shared_ptr<FriendProgressItem>> friends =
        ReadFriendList(dict, useUninstalledFriends, skippedIds);
    if (skippedIds > 0)
        eng::Log::warning(fmt::format("Friend list: skipped {} friend(s) whose id is not a user id", skippedIds),
                          &object());
    // Copies: a callback may hand this loader new ones.
    const FriendLoadedCallback loaded = FriendLoaded;
    const CompleteCallback complete = OnFriendsLoadComplete;
    if (loaded)
        for (const std::shared_ptr<FriendProgressItem>& item : friends) loaded(item);
    if (complete) complete();
}

FriendLoaderInterface* FriendLoaderFacebookFactory::ConstructFriendLoader(FriendTrackerProxy& /*progressList*/,
                                                                          eng::Object& inOwner) const {
    auto* loader = inOwner.add<FriendLoaderFacebook>();
    if (loader) loader->Init(FriendPictureFromAsset(NoProfileSetImage.get()));
    return loader;
}

void FriendLoaderFacebookFactory::describe(eng::TypeBuilder<FriendLoaderFacebookFactory>& b) {
    b.field("NoProfileSetImage", &FriendLoaderFacebookFactory::NoProfileSetImage);
}

// ---- FriendLoaderMock ----

void FriendLoaderMockItem::describe(eng::TypeBuilder<FriendLoaderMockItem>& b) {
    b.field("TimeToLoad", &FriendLoaderMockItem::TimeToLoad)
        .field("FriendProgressItem", &FriendLoaderMockItem::FriendProgressItem);
}

void FriendLoaderMock::Init(const FriendLoaderMockFactory* factory) {
    parameters = factory;
    // The copies belong to the previous factory's list, so they are dropped and RecordAt makes new
    // ones from the new list.
    records_.clear();
}

size_t FriendLoaderMock::ItemCount() const { return parameters ? parameters->FriendItemList.size() : 0; }

// Copies are made in list order up to the index asked for, so position n in records_ matches item
// n of the factory. The caller must have checked the index against ItemCount, which also proves
// that parameters is set.
std::shared_ptr<FriendProgressItem> FriendLoaderMock::RecordAt(size_t index) {
    while (records_.size() <= index)
        records_.push_back(
            std::make_shared<FriendProgressItem>(parameters->FriendItemList[records_.size()].FriendProgressItem));
    return records_[index];
}

void FriendLoaderMock::StartBackgroundLoading(FriendLoadedCallback inFriendLoaded,
                                              CompleteCallback inProgressComplete) {
    LoadedFriend = std::move(inFriendLoaded);
    FriendLoadComplete = std::move(inProgressComplete);
    // An empty list or a missing factory ends up in the log branch, and the completion callback is
    // not called.
    if (FriendIndex >= 0 && static_cast<size_t>(FriendIndex) < ItemCount())
        LoadFriend();
    else
        eng::Log::info("Friend Load requests but we've already completed", &object());
}

// Either arms the timer for the next record or, past the last one, completes and rewinds. With
// delays of 1 and 2 seconds the records arrive at 1 and 3 seconds, and completion follows right
// after the second.
void FriendLoaderMock::LoadFriend() {
    if (FriendIndex >= 0 && static_cast<size_t>(FriendIndex) < ItemCount()) {
        invoke("LoadComplete", parameters->FriendItemList[static_cast<size_t>(FriendIndex)].TimeToLoad);
        return;
    }
    // The rewind comes after the callback, so while it runs FriendIndex still points past the last
    // record.
    if (const CompleteCallback complete = FriendLoadComplete) complete();
    StopBackgroundLoading();
}

// Runs when the timer fires. The index is checked again because FriendIndex is a public field and
// may have changed during the wait.
void FriendLoaderMock::LoadComplete() {
    if (FriendIndex >= 0 && static_cast<size_t>(FriendIndex) < ItemCount()) {
        const std::shared_ptr<FriendProgressItem> record = RecordAt(static_cast<size_t>(FriendIndex));
        // Without a picture the hub asks the avatar loader for one.
        record->ProfileImage = nullptr;
        // The same shared record is handed out on each pass through the list, so progress the
        // receiver writes into it is still there next time; only the picture is cleared.
        if (const FriendLoadedCallback loaded = LoadedFriend) loaded(record);
        ++FriendIndex;
    }
    LoadFriend();
}

void FriendLoaderMock::StopBackgroundLoading() {
    cancel_invoke("LoadComplete");
    FriendIndex = 0;
}

void FriendLoaderMock::describe(eng::TypeBuilder<FriendLoaderMock>& b) {
    // The timer calls use the string "LoadComplete", so this name has to stay the same as the one
    // in invoke and cancel_invoke.
    b.field("FriendIndex", &FriendLoaderMock::FriendIndex).method("LoadComplete", &FriendLoaderMock::LoadComplete);
}

FriendLoaderInterface* FriendLoaderMockFactory::ConstructFriendLoader(FriendTrackerProxy& /*progressList*/,
                                                                      eng::Object& inOwner) const {
    auto* loader = inOwner.add<FriendLoaderMock>();
    // The loader keeps a plain pointer to this factory and reads its list throughout loading, so
    // the factory must outlive it.
    if (loader) loader->Init(this);
    return loader;
}

void FriendLoaderMockFactory::describe(eng::TypeBuilder<FriendLoaderMockFactory>& b) {
    b.field("FriendItemList", &FriendLoaderMockFactory::FriendItemList);
}

}  // namespace qs
