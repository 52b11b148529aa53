#pragma once
// Downloadable asset bundles and the versioned cache they come through.
//
// A bundle file is one JSON document:
//   {"bundle":"chars_hero","assets":{
//      "HeroBody":{"type":"eng.Material","fields":{...}},     an asset in the content format
//      "HeroSkin":{"bytes":"iVBORw0K..."},                   binary data, Base64 (a TextAsset)
//      "Notes":{"text":"..."},                               text (a TextAsset)
//      "HeroModel":{"template":{object description}}}}        an object template
// Assets of one bundle may name each other with {"$asset":"Name"}; a template's objects name
// them so too, and other templates of the bundle with {"$template":"Name"}. Object
// descriptions and field values are those of engine/content/content.hpp. A bad entry of any
// kind makes the whole bundle unreadable.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/net/http.hpp"
#include "engine/sched/routine.hpp"

namespace eng {

class Content;
class Engine;
class Template;

class Bundle {
public:
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // A bundle from its file's bytes; null, with the reason, when they are not a readable bundle.
    static std::unique_ptr<Bundle> parse(std::span<const uint8_t> bytes, std::string& error);

    const std::string& name() const { return name_; }
    const std::vector<std::string>& asset_names() const { return names_; }

    // None when the bundle has no such asset or was unloaded; templates are not assets.
    Asset* load(std::string_view asset_name) const;
    template <class T>
    T* load(std::string_view asset_name) const {
        return dynamic_cast<T*>(load(asset_name));
    }
    // The template entry of that name; none for another kind of entry, a missing name, or once
    // the bundle is unloaded.
    const Template* load_template(std::string_view name) const;

    // Unloads the bundle: nothing more loads from it. With all, the assets it gave out count as
    // gone too: owns_live() turns false for them and for its templates. Their memory stays
    // until the bundle itself goes, since asset references are plain pointers that cannot be
    // told.
    void unload(bool all);
    bool unloaded() const { return unloaded_; }
    bool assets_unloaded() const { return assets_gone_; }
    // Whether `asset` came from this bundle and is still to be used.
    bool owns_live(const Asset* asset) const;
    bool owns_live(const Template* source) const;

private:
    Bundle() = default;
    std::string name_;
    std::vector<std::string> names_;
    std::unique_ptr<Content> content_;
    bool unloaded_ = false;
    bool assets_gone_ = false;
};

// The answer to a fetch: done at a pump, failed with the download's error, or done with a
// bundle that is null when the data was not a readable bundle.
class BundleOp : public AsyncOp {
public:
    const std::shared_ptr<Bundle>& bundle() const { return bundle_; }
    const std::string& url() const { return url_; }
    int version() const { return version_; }
    bool from_cache() const { return from_cache_; }

private:
    friend class BundleCache;
    std::string url_;
    int version_ = 0;
    bool from_cache_ = false;
    std::shared_ptr<Bundle> bundle_;
};

class BundleCache {
public:
    // Cached files live in <data_dir>/bundle-cache/. Both `http` and the engine (when attached)
    // must outlive the cache.
    BundleCache(net::Http& http, std::filesystem::path data_dir);
    ~BundleCache();
    BundleCache(const BundleCache&) = delete;
    BundleCache& operator=(const BundleCache&) = delete;

    // A (url, version) fetched before answers from the cache without a download; otherwise the
    // data is downloaded ("file://" URLs are read directly) and stored under its version, in
    // place of any other version of that URL. A failed download stores nothing.
    std::shared_ptr<BundleOp> fetch(std::string_view url, int version);
    bool is_cached(std::string_view url, int version) const;
    // Empties the cache folder; later fetches download again.
    void clear_cache();
    const std::filesystem::path& folder() const { return folder_; }

    // Moves fetches on; runs in the engine's frame pumps once attached, after the HTTP pump that
    // was added before it.
    void pump();
    void attach(Engine& engine);
    void detach();
    size_t in_flight() const { return pending_.size(); }

private:
    struct Pending {
        std::shared_ptr<BundleOp> op;
        net::RequestPtr request;       // none for cache hits and file:// reads
        std::filesystem::path source;  // cache file or local file to read
        bool store = false;            // a local file read is stored like a download
    };
    std::filesystem::path cache_file(std::string_view url, int version) const;
    void remove_other_versions(std::string_view url);
    void finish(Pending& p, std::vector<uint8_t> bytes, bool store);

    net::Http& http_;
    std::filesystem::path folder_;
    std::vector<Pending> pending_;
    Engine* engine_ = nullptr;
    int pump_id_ = 0;
};

}  // namespace eng
