/*
 * Tells the player about friends met during an endless run. The first component listens to the
 * level manager's WaveCompleted event, looks up a friend on the street in FriendTrackerProxy,
 * stores that friend's picture and first name, then sends an event to the state machine on the
 * same object, which can ask for the picture to be shown. The second switches marker sprites on
 * for streets near the player's own, once after waking and again whenever its refresh flag is set.
 * Both take the street from the level manager and read 0 when there is none.
 */
#include "social/friends/friend_run_widgets.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/material.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

// ---- Passed friend ------------------------------------------------------------------------------

void SendPassedFriendEventToStateMachine::on_create() {
    if (LevelManager* level = LevelManager::Instance()) {
        level->WaveCompleted.add(
            eng::Event<>::Handler::bind(this, &SendPassedFriendEventToStateMachine::ConditionalSendStateMachineEvent));
        // Set only when the handler was really added, so on_destroy knows whether there is
        // something to remove.
        subscribed_ = true;
    }
}

void SendPassedFriendEventToStateMachine::on_destroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (LevelManager* level = LevelManager::InstanceIfExists())
        level->WaveCompleted.remove(
            eng::Event<>::Handler::bind(this, &SendPassedFriendEventToStateMachine::ConditionalSendStateMachineEvent));
}

void SendPassedFriendEventToStateMachine::ConditionalSendStateMachineEvent() {
    LevelManager* level = LevelManager::InstanceIfExists();
    // Street 0 stands for no level manager; AnyFriendsOnStreet answers false for it, so no event
    // goes out.
    const int street = level ? level->GetWaveNumberFromBinder() : 0;
    LogFriends();
    const FriendTrackerProxy* friends = FriendTrackerProxy::Instance();
    // The first call guards the second: GetFriendOnStreet returns a placeholder record when nobody
    // matches, and that would otherwise be announced as a friend.
    if (friends && friends->AnyFriendsOnStreet(street)) SendEventToStateMachine(*friends->GetFriendOnStreet(street));
}

void SendPassedFriendEventToStateMachine::SendEventToStateMachine(const FriendProgressItem& record) {
    // Picture and name are stored before the event is sent, because the machine may read them
    // while it handles the event.
    lastProfileTexture = record.ProfileImage;
    // Cuts at the first space, so "Ann Lee" gives "Ann"; with no space, find returns npos and the
    // whole name is kept.
    if (!record.Name.empty()) lastProfileName = record.Name.substr(0, record.Name.find(' '));
    if (eng::fsm::Fsm* machine = object().get<eng::fsm::Fsm>()) machine->send_event(PassedFriendEvent);
}

void SendPassedFriendEventToStateMachine::LogFriends() const { eng::Log::info("Your friends progress", &object()); }

void SendPassedFriendEventToStateMachine::ShowLastProfilePicture(eng::Object* target) {
    eng::Texture2D* picture = lastProfileTexture.get();
    if (!target || !picture) return;
    // An image on the target itself wins; the child is searched only when the target has none.
    eng::ui::Image* image = target->get<eng::ui::Image>();
    if (!image)
        if (eng::Object* icon = target->find_child("IMG_FRIEND")) image = icon->get<eng::ui::Image>();
    if (!image) return;
    if (!pictureMaterial_) {
        // Only the shader is taken from the authored material, so writing the texture below leaves
        // that asset unchanged. The new material is kept and reused by later calls.
        const eng::Material* authored = image->material();
        pictureMaterial_ = eng::make_asset<eng::Material>(authored ? authored->shader() : nullptr);
    }
    pictureMaterial_->set_main_texture(picture);
    image->set_texture(picture);
    image->set_material(pictureMaterial_);
    image->mark_as_changed();
}

void SendPassedFriendEventToStateMachine::describe(eng::TypeBuilder<SendPassedFriendEventToStateMachine>& b) {
    using Self = SendPassedFriendEventToStateMachine;
    b.property("LastProfilePicture", [](const Self& s) { return s.lastProfileTexture; })
        .property("LastProfileName", [](const Self& s) { return s.lastProfileName; })
        .method("ConditionalSendStateMachineEvent", &Self::ConditionalSendStateMachineEvent)
        .method("LogFriends", [](Self& s) { s.LogFriends(); })
        .method("ShowLastProfilePicture",
                [](Self& s, const eng::Value& target) { s.ShowLastProfilePicture(target.as_object()); });
}

// ---- Street markers -----------------------------------------------------------------------------

void FriendProgressTrialsTracker::on_create() {
    const eng::ui::Atlas* markers = atlas.get();
    const eng::Material* material = markers ? markers->material.get() : nullptr;
    replacementTexture = BuildTexture2D(material ? material->main_texture() : nullptr);
    shouldRefresh = true;
}

void FriendProgressTrialsTracker::on_update() {
    if (!shouldRefresh) return;
    // Cleared before the work, so one request gives one refresh; setting refreshNow asks for
    // another at the next update.
    shouldRefresh = false;
    Refresh();
}

void FriendProgressTrialsTracker::Refresh() {
    const FriendTrackerProxy* hub = FriendTrackerProxy::Instance();
    const FriendTrackerProxy::RecordList friends = hub ? hub->FriendsWithEndless() : FriendTrackerProxy::RecordList{};
    LevelManager* level = LevelManager::InstanceIfExists();
    const int street = level ? level->GetWaveNumberFromBinder() : 0;
    for (size_t i = 0; i < profileSprites.size(); ++i) {
        eng::ui::Sprite* slot = profileSprites[i].get();
        if (!slot) continue;
        slot->set_enabled(false);
        // With the player on street 10 and firstStreetRelativeToPlayer at 2, slot 0 stands for
        // street 8, slot 2 for 10 and slot 3 for 11.
        const int wanted = street + int(i) - firstStreetRelativeToPlayer;
        const bool shown = std::any_of(friends.begin(), friends.end(), [&](const auto& f) {
            return f && f->maxEndless == wanted && f->ProfileImage.get() != nullptr;
        });
        if (shown) slot->set_enabled(true);
    }
}

eng::Texture2D* FriendProgressTrialsTracker::BuildTexture2D(const eng::Texture* image) {
    if (!image) return nullptr;
    const auto* source = dynamic_cast<const eng::Texture2D*>(image);
    const eng::TextureFormat format = source ? source->format() : eng::TextureFormat::RGBA32;
    auto* copy = eng::make_asset<eng::Texture2D>(image->width(), image->height(), format, true);
    copy->name = image->name;
    // Pixels that cannot be read on the CPU are not copied; the caller still gets a texture of the
    // right size and format.
    if (!source || !source->readable()) return copy;
    // The top level holds the pixels; the smaller levels are the device's to make when applied.
    const size_t top = eng::mip_level_size(format, copy->width(), copy->height());
    // Guards the memcpy below, which would read past the source if it held fewer bytes than the
    // top level needs.
    if (copy->width() != source->width() || copy->height() != source->height() || source->raw_data().size() < top)
        return copy;
    // Sized for the whole mip chain, as load_raw_data gets the full buffer; the top level goes at
    // the front and the rest stays zero.
    std::vector<uint8_t> bytes(copy->data_size(), 0);
    std::memcpy(bytes.data(), source->raw_data().data(), top);
    copy->load_raw_data(bytes);
    copy->apply();
    return copy;
}

eng::ui::Atlas* FriendProgressTrialsTracker::BuildAtlas(const eng::ui::Atlas* /*atlas*/,
                                                        const eng::Texture* /*image*/) {
    return eng::make_asset<eng::ui::Atlas>();
}

void FriendProgressTrialsTracker::describe(eng::TypeBuilder<FriendProgressTrialsTracker>& b) {
    using Self = FriendProgressTrialsTracker;
    b.field("atlas", &Self::atlas)
        .field("profileSprites", &Self::profileSprites)
        .field("playerProfileSprite", &Self::playerProfileSprite)
        .field("firstStreetRelativeToPlayer", &Self::firstStreetRelativeToPlayer)
        .property(
            "refreshNow", [](const Self& s) { return s.shouldRefresh; }, [](Self& s, bool on) { s.shouldRefresh = on; })
        .method("Refresh", &Self::Refresh);
}

}  // namespace qs
