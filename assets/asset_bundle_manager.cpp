#include "assets/asset_bundle_manager.hpp"

#include <exception>

#include "engine/bundle/bundle.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/types/types.hpp"

namespace qs {

namespace {

struct AssetBundleFetchCounts {
    int ok = 0;
    int fail = 0;
};

AssetBundleFetchCounts& FetchCounts() { return eng::engine_local<AssetBundleFetchCounts>(); }

// The log's caps: the first six ordinary successes and the first twelve failures.
constexpr int kAssetBundleLoggedOk = 6;
constexpr int kAssetBundleLoggedFail = 12;

}  // namespace

void AssetBundleManager::describe(eng::TypeBuilder<AssetBundleManager>&) {}

std::string AssetBundleManager::GetKey(std::string_view url, int version) {
    return std::string(url) + std::to_string(version);
}

int AssetBundleManager::OkCount() { return FetchCounts().ok; }
int AssetBundleManager::FailCount() { return FetchCounts().fail; }

void AssetBundleManager::DownloadBundle(const std::string& url, int version, Callback callback) {
    Key key{url, version};
    if (auto stored = bundlesData.find(key); stored != bundlesData.end()) {
        if (callback) callback(stored->second.Bundle());
        RunDownloadQueue();
        return;
    }
    auto [waiting, queued] = downloadRequestDelegate.try_emplace(key);
    if (callback) waiting->second.push_back(std::move(callback));
    if (queued) downloadRequestQueue.emplace_back(url, version, nullptr);
    RunDownloadQueue();
}

void AssetBundleManager::RunDownloadQueue() {
    if (downloadRequestQueue.empty() || downloadStarting_ || eng::routine_running(downloadRoutine_)) return;
    downloadStarting_ = true;
    downloadRoutine_ = eng::start_routine(*this, DownloadRoutine());
    downloadStarting_ = false;
}

std::shared_ptr<eng::Bundle> AssetBundleManager::GetBundle(const std::string& url, int version) const {
    auto stored = bundlesData.find(Key{url, version});
    return stored == bundlesData.end() ? nullptr : stored->second.Bundle();
}

void AssetBundleManager::UnloadBundle(const std::string& url, int version, bool unloadAllObjects) {
    auto stored = bundlesData.find(Key{url, version});
    if (stored == bundlesData.end()) return;
    if (stored->second.Bundle()) stored->second.Bundle()->unload(unloadAllObjects);
    stored->second.ClearData();
    bundlesData.erase(stored);
}

// One record per pass, strictly in queue order; the next pass begins only once this one has
// stored or dropped its key. The record stays at the front while it is fetched, so a routine
// ended mid-fetch leaves it for the next one to fetch again.
eng::Routine AssetBundleManager::DownloadRoutine() {
    while (!downloadRequestQueue.empty()) {
        const Key key{downloadRequestQueue.front().URL(), downloadRequestQueue.front().Version()};

        std::string error;
        std::shared_ptr<eng::Bundle> bundle;
        eng::BundleCache* cache = eng::platform().bundles;
        if (!cache) {
            error = "no bundle cache";
        } else {
            std::shared_ptr<eng::BundleOp> op = cache->fetch(key.first, key.second);
            co_await *op;
            if (op->failed())
                error = op->error().empty() ? "unknown error" : op->error();
            else
                bundle = op->bundle();
        }

        AssetBundleData record = std::move(downloadRequestQueue.front());
        downloadRequestQueue.pop_front();

        // Taken out before anyone is called, so a callback that unloads and asks again queues a
        // fresh fetch rather than joining a list about to be dropped.
        std::vector<Callback> callbacks;
        if (auto waiting = downloadRequestDelegate.find(key); waiting != downloadRequestDelegate.end()) {
            callbacks = std::move(waiting->second);
            downloadRequestDelegate.erase(waiting);
        }

        if (!error.empty()) {
            const int failures = ++FetchCounts().fail;
            if (failures <= kAssetBundleLoggedFail)
                eng::Log::info("[QS-AB] FAILED " + record.URL() + " error=" + error);
            continue;
        }

        const int successes = ++FetchCounts().ok;
        if (successes <= kAssetBundleLoggedOk || !bundle)
            eng::Log::info("[QS-AB] loaded " + record.URL() +
                           " bundle=" + (bundle ? "ok" : "NULL (unsupported format?)"));
        record.SetBundle(bundle);
        bundlesData.insert_or_assign(key, std::move(record));
        for (Callback& callback : callbacks) {
            // Each on its own: one that fails must not keep the rest waiting, nor stall the queue.
            try {
                callback(bundle);
            } catch (const std::exception& e) {
                eng::Log::error("[QS-AB] callback for " + GetKey(key.first, key.second) + " failed: " + e.what());
            } catch (...) {
                eng::Log::error("[QS-AB] callback for " + GetKey(key.first, key.second) + " failed");
            }
        }
    }
}

}  // namespace qs
