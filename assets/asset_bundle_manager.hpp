#pragma once
// The one queue through which the game fetches asset bundles: by URL and version, strictly one
// at a time, through the engine's versioned bundle cache. A bundle fetched once is kept and
// answers later requests at once; requests made while its fetch runs share that download.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/singleton.hpp"
#include "engine/sched/routine.hpp"

namespace eng {
class Bundle;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class AssetBundleData {
public:
    AssetBundleData() = default;
    AssetBundleData(std::string url, int version, std::shared_ptr<eng::Bundle> bundle)
        : url(std::move(url)), version(version), bundle(std::move(bundle)) {}

    const std::string& URL() const { return url; }
    int Version() const { return version; }
    const std::shared_ptr<eng::Bundle>& Bundle() const { return bundle; }
    void SetBundle(std::shared_ptr<eng::Bundle> b) { bundle = std::move(b); }
    void ClearData() {
        url.clear();
        bundle.reset();
        version = -1;
    }

    std::string url;
    int version = -1;
    std::shared_ptr<eng::Bundle> bundle;
};

class AssetBundleManager : public SingletonBehaviour<AssetBundleManager> {
public:
    // Called with the bundle, which is null when the data was not a readable bundle.
    using Callback = std::function<void(const std::shared_ptr<eng::Bundle>&)>;

    // The URL followed directly by the version; for log lines only, since two pairs can share
    // one text. Requests are keyed on the pair itself.
    static std::string GetKey(std::string_view url, int version);

    // A stored bundle answers before this returns; otherwise the request joins the key's fetch,
    // queuing one when there is none. A null callback still fetches and keeps the bundle.
    void DownloadBundle(const std::string& url, int version, Callback callback);
    std::shared_ptr<eng::Bundle> GetBundle(const std::string& url, int version) const;
    // Only a stored key: a fetch under way, or an unknown key, is left alone.
    void UnloadBundle(const std::string& url, int version, bool unloadAllObjects);
    void Log(std::string_view) {}

    // Fetches that succeeded and failed in this engine, the diagnostic log's caps.
    static int OkCount();
    static int FailCount();

    static void describe(eng::TypeBuilder<AssetBundleManager>& b);

private:
    using Key = std::pair<std::string, int>;
    std::map<Key, AssetBundleData> bundlesData;
    std::map<Key, std::vector<Callback>> downloadRequestDelegate;
    std::deque<AssetBundleData> downloadRequestQueue;
    // The routine ends on its own when the host object turns inactive, so only its handle tells
    // whether it still runs; a request made while it is ended starts it again.
    eng::RoutineHandle downloadRoutine_;
    // Set while start_routine runs the routine's first step, in which a callback may ask again.
    bool downloadStarting_ = false;

    void RunDownloadQueue();
    eng::Routine DownloadRoutine();
};

}  // namespace qs
