#pragma once
// Reading a load reply into a progress record, in place. A reply or value that cannot be read
// leaves the record as it was; the decode always ends.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/time/wall_clock.hpp"
#include "social/friends/friend_progress_item.hpp"

namespace qs {

class IProgressResponseDecoder {
public:
    virtual ~IProgressResponseDecoder() = default;
    virtual void Decode(std::string_view response) = 0;
    virtual std::shared_ptr<FriendProgressItem> GetItem() const = 0;
};

// The section readers. Keys are matched exactly; a value of the wrong kind leaves its field.
struct AmazonProgressResponseSubdataDecoder {
    static void ReadLifetime(const nlohmann::json& section, FriendProgressItem& item);
    static void ReadWeekly(const nlohmann::json& section, FriendProgressItem& item);
    static void ReadDailyGifts(const nlohmann::json& section, FriendProgressItem& item);

    // A value's text form: a string's own text, the compact JSON of anything else.
    static std::string TextOf(const nlohmann::json& value);
    // Decimal int32 of the text form ("5.0", "1e3", "" or out of range: none).
    static std::optional<int> ReadInt(const nlohmann::json& value);
    // JSON true/false, or "True"/"False" in any letter case.
    static std::optional<bool> ReadBool(const nlohmann::json& value);
    static std::optional<eng::DateTime> ReadDate(const nlohmann::json& value);
};

class AmazonProgressResponseDecoder final : public IProgressResponseDecoder {
public:
    explicit AmazonProgressResponseDecoder(std::shared_ptr<FriendProgressItem> item) : progressItem(std::move(item)) {}

    void Decode(std::string_view response) override;
    std::shared_ptr<FriendProgressItem> GetItem() const override { return progressItem; }

    std::shared_ptr<FriendProgressItem> progressItem;
};

}  // namespace qs
