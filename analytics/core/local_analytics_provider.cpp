/*
 * Collects events in memory and writes them out in one go. SubmitEvent stamps each event with the
 * UTC time and appends it; Dispose then builds the whole text and writes it. The file name is
 * taken at that moment, so it carries the minute of the write and not of the session's start. The
 * collected events stay in memory after the write.
 */
#include "analytics/core/local_analytics_provider.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "analytics/core/analytics_event.hpp"
#include "engine/core/log.hpp"

namespace qs {

LocalAnalyticsProvider::LocalAnalyticsProvider(std::filesystem::path dataFolder, const eng::WallClock& clock)
    : dataFolder_(std::move(dataFolder)), clock_(&clock) {}

void LocalAnalyticsProvider::SubmitEvent(const IAnalyticsEvent& analyticsEvent) {
    std::string text = analyticsEvent.ToJson();
    // Braces go at any depth and inside values as well: {"a":{"b":1}} is kept as "a":"b":1.
    std::erase_if(text, [](char c) { return c == '{' || c == '}'; });
    cachedEvents_.push_back({clock_->utc_now(), {analyticsEvent.Name(), std::move(text)}, analyticsEvent.Tier()});
}

void LocalAnalyticsProvider::Dispose() { WriteCachedDataToDisk(); }

std::filesystem::path LocalAnalyticsProvider::FilePath() const {
    const eng::DateTime local = clock_->local_now();
    const eng::DateTime::Ymd day = local.ymd();
    return dataFolder_ / fmt::format("Analytics_{:04}-{:02}-{:02}_{:02}-{:02}.csv", day.year, day.month, day.day,
                                     local.hour(), local.minute());
}

void LocalAnalyticsProvider::WriteCachedDataToDisk() {
    const std::filesystem::path path = FilePath();
    std::string text;
    for (const CachedEvent& e : cachedEvents_) {
        const eng::DateTime::Ymd day = e.TimestampUtc.ymd();
        // The time separator is ":" whatever the culture: the file is read the same everywhere.
        fmt::format_to(std::back_inserter(text), "{:04}-{:02}-{:02} {:02}:{:02}:{:02}, {}, ", day.year, day.month,
                       day.day, e.TimestampUtc.hour(), e.TimestampUtc.minute(), e.TimestampUtc.second(),
                       e.Tier == StatTier::TierOne ? "TierOne" : "TierTwo");
        for (size_t i = 0; i < e.Input.size(); ++i) {
            if (i > 0) text += ", ";
            text += e.Input[i];
        }
        text += '\n';
    }
    // A stream failure need not set errno, so it is zeroed first; otherwise an error left by some
    // earlier call could be logged as the reason.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), std::streamsize(text.size()));
    // Closing flushes what the stream still buffers, so a late failure such as a full disk reaches
    // the check below. The destructor would close the file without reporting it.
    if (out) out.close();
    if (!out) {
        const int error = errno;
        eng::Log::error("analytics: cannot write " + path.string() + ": " +
                        (error != 0 ? std::strerror(error) : "the write failed"));
    }
}

}  // namespace qs
