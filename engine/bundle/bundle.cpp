/*
 * Reads asset bundles from JSON and fetches them by URL and version through a cache folder on
 * disk. Bundle::parse turns each asset into an in-memory content file and lets Content read the
 * set, and later lookups go to that Content. BundleCache::fetch only queues an operation; pump,
 * which runs as a frame pump once attach is called, reads or collects the bytes, stores new ones,
 * parses them and completes the operation. A request or file that cannot be read fails its
 * operation, while unreadable bundle data completes it with a null bundle.
 */
#include "engine/bundle/bundle.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <optional>
#include <system_error>

#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/crypto/crypto.hpp"
#include "engine/json/reader.hpp"
#include "engine/world/engine.hpp"

namespace eng {

namespace {

using json = nlohmann::json;

// Asset names become paths inside an in-memory content folder; keep them to plain path pieces.
bool usable_name(const std::string& n) {
    if (n.empty() || n.size() > 200 || n.front() == '/' || n.back() == '/') return false;
    size_t start = 0;
    // Checks each piece between slashes: "a//b" has an empty piece and "ui/../x" a "..", so both
    // are refused, while "ui..x" passes.
    while (start <= n.size()) {
        size_t end = n.find('/', start);
        if (end == std::string::npos) end = n.size();
        std::string_view piece(n.data() + start, end - start);
        if (piece.empty() || piece == "." || piece == "..") return false;
        start = end + 1;
    }
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail the control
    // character test.
    for (unsigned char c : n)
        if (c < 0x20 || c == '\\') return false;
    return true;
}

// An empty file gives an empty vector; null means that it could not be opened or read.
std::optional<std::vector<uint8_t>> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool write_file(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // A failure here is not tested, because opening the temporary file below then fails too.
    std::filesystem::create_directories(p.parent_path(), ec);
    std::filesystem::path tmp = p;
    // The temporary file sits beside its target, so the rename stays within one folder.
    tmp += ".part";
    {
        // The inner scope closes the stream, writing out its buffer, before the file is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    std::filesystem::rename(tmp, p, ec);  // a half-written file never looks cached
    return !ec;
}

}  // namespace

// ---- Bundle

Bundle::~Bundle() = default;

std::unique_ptr<Bundle> Bundle::parse(std::span<const uint8_t> bytes, std::string& error) {
    // A bundle comes from anywhere, and its assets are serialised again and read as content
    // below, recursively: the depth is bounded here, before any of that.
    std::optional<json> parsed =
        parse_json(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
    if (!parsed) return nullptr;
    json& doc = *parsed;
    // contains() comes before each [] because, on a non-const json object, [] would insert a
    // missing key.
    if (!doc.is_object() || !doc.contains("bundle") || !doc["bundle"].is_string() || !doc.contains("assets") ||
        !doc["assets"].is_object()) {
        error = "expected {\"bundle\":name,\"assets\":{...}}";
        return nullptr;
    }
    std::unique_ptr<Bundle> b(new Bundle());
    b->name_ = doc["bundle"].get<std::string>();
    std::map<std::string, std::string> files;
    // The assets are handed to Content as a small project whose first scene has no roots.
    files["project.json"] = R"({"first_scene":"Bundle"})";
    files["scenes/Bundle.json"] = R"({"roots":[]})";
    for (const auto& [name, entry] : doc["assets"].items()) {
        if (!usable_name(name)) {
            error = "bad asset name \"" + name + "\"";
            return nullptr;
        }
        if (!entry.is_object()) {
            error = "asset \"" + name + "\" is not an object";
            return nullptr;
        }
        // The short forms need exactly one key. An object with "text" and further fields goes to
        // the last branch and is read as an ordinary asset.
        if (entry.contains("bytes") && entry.size() == 1) {
            if (!entry["bytes"].is_string()) {
                error = "asset \"" + name + "\": bytes must be Base64 text";
                return nullptr;
            }
            try {
                // Decodes straight into the new map entry: "icons/a" becomes
                // "resources/icons/a.bytes". On a format error the whole map is dropped with the
                // return, so a partial result goes nowhere.
                crypto::base64_decode(entry["bytes"].get_ref<const std::string&>(),
                                      files["resources/" + name + ".bytes"]);
            } catch (const crypto::FormatError& e) {
                error = "asset \"" + name + "\": " + e.what();
                return nullptr;
            }
        } else if (entry.contains("text") && entry.size() == 1) {
            if (!entry["text"].is_string()) {
                error = "asset \"" + name + "\": text must be a string";
                return nullptr;
            }
            files["resources/" + name + ".txt"] = entry["text"].get<std::string>();
        } else if (entry.contains("template") && entry.size() == 1) {
            if (!entry["template"].is_object()) {
                error = "asset \"" + name + "\": a template must be an object description";
                return nullptr;
            }
            // The content reader checks it like any designer template, names resolved in the
            // bundle's own assets.
            files["templates/" + name + ".json"] = entry["template"].dump();
        } else {
            files["assets/" + name + ".json"] = entry.dump();
        }
        // owns_live goes through these names to recognise the bundle's own assets and templates.
        b->names_.push_back(name);
    }
    std::vector<ContentError> errors;
    // Only the first of the reader's errors is passed on to the caller.
    b->content_ = Content::from_files(files, errors);
    if (!b->content_) {
        error = errors.empty() ? "unreadable assets" : errors.front().text();
        return nullptr;
    }
    return b;
}

Asset* Bundle::load(std::string_view asset_name) const {
    if (unloaded_ || !content_) return nullptr;
    // A name may have been filed under assets/ or resources/, so both are tried.
    if (Asset* a = content_->find_asset(asset_name)) return a;
    return content_->resource_asset(asset_name);
}

const Template* Bundle::load_template(std::string_view name) const {
    if (unloaded_ || !content_) return nullptr;
    return content_->find_template(name);
}

// Sets flags and frees nothing; content_ stays until the Bundle is destroyed. Loading stops in
// both cases, but owns_live turns false only with `all`, and a later unload(false) does not undo
// that.
void Bundle::unload(bool all) {
    unloaded_ = true;
    if (all) assets_gone_ = true;
}

// Compares addresses by looking up every name again, so the cost grows with the size of the
// bundle. It still answers true after unload(false).
bool Bundle::owns_live(const Asset* asset) const {
    if (!asset || assets_gone_ || !content_) return false;
    for (const std::string& n : names_) {
        if (content_->find_asset(n) == asset || content_->resource_asset(n) == asset) return true;
    }
    return false;
}

bool Bundle::owns_live(const Template* source) const {
    if (!source || assets_gone_ || !content_) return false;
    for (const std::string& n : names_)
        if (content_->find_template(n) == source) return true;
    return false;
}

// ---- BundleCache

BundleCache::BundleCache(net::Http& http, std::filesystem::path data_dir)
    : http_(http), folder_(std::move(data_dir) / "bundle-cache") {}

// The frame pump captures `this`, so it has to be removed before the cache goes away.
BundleCache::~BundleCache() { detach(); }

// Hashing gives a fixed-length name without the URL's slashes: version 3 is stored as 32 hex
// digits followed by "-3.bundle". remove_other_versions builds the same prefix, so change the two
// together.
std::filesystem::path BundleCache::cache_file(std::string_view url, int version) const {
    return folder_ / (crypto::to_hex(crypto::md5(url)) + "-" + std::to_string(version) + ".bundle");
}

bool BundleCache::is_cached(std::string_view url, int version) const {
    std::error_code ec;
    // An error while asking, such as a missing folder, counts as not cached.
    return std::filesystem::is_regular_file(cache_file(url, version), ec);
}

void BundleCache::remove_other_versions(std::string_view url) {
    std::string prefix = crypto::to_hex(crypto::md5(url)) + "-";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec)) return;
    // Paths are gathered first and removed afterwards, so the folder does not change while it is
    // being iterated.
    std::vector<std::filesystem::path> doomed;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        std::string f = entry.path().filename().string();
        // A starts-with test. It matches every version of the URL, and ".part" files left by a
        // broken write as well.
        if (f.rfind(prefix, 0) == 0) doomed.push_back(entry.path());
    }
    for (const auto& p : doomed) std::filesystem::remove(p, ec);
}

void BundleCache::clear_cache() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

// Even a cached bundle is not completed here: the caller gets the operation back first, and pump
// finishes it.
std::shared_ptr<BundleOp> BundleCache::fetch(std::string_view url, int version) {
    auto op = std::make_shared<BundleOp>();
    op->url_ = std::string(url);
    op->version_ = version;
    Pending p;
    p.op = op;
    if (is_cached(url, version)) {
        op->from_cache_ = true;
        // `store` stays unset for a cached file, so finish does not delete and rewrite it.
        p.source = cache_file(url, version);
    } else if (url.rfind("file://", 0) == 0) {
        p.source = std::filesystem::path(std::string(url.substr(7)));
        p.store = true;
    } else {
        p.request = http_.get(url);
    }
    pending_.push_back(std::move(p));
    return op;
}

void BundleCache::finish(Pending& p, std::vector<uint8_t> bytes, bool store) {
    BundleOp& op = *p.op;
    if (store) {
        // Must run before write_file, since the prefix it removes also matches the file about to
        // be written.
        remove_other_versions(op.url_);
        // A failed store is only logged; the bundle is still parsed from the bytes in memory.
        if (!write_file(cache_file(op.url_, op.version_), bytes))
            Log::warning(fmt::format("bundle cache: could not store {} version {}", op.url_, op.version_));
    }
    std::string error;
    std::unique_ptr<Bundle> b = Bundle::parse(bytes, error);
    if (!b) Log::warning(fmt::format("bundle {}: not a readable bundle ({})", op.url_, error));
    // Set before complete(), because code resumed by it may read the bundle at once.
    op.bundle_ = std::move(b);
    op.complete();
}

void BundleCache::pump() {
    // Completing an op can resume code that fetches again: those fetches land in pending_ and
    // go after the ones still waiting, in the order asked.
    std::vector<Pending> work;
    work.swap(pending_);
    std::vector<Pending> waiting;
    for (Pending& p : work) {
        if (p.request) {
            if (!p.request->done()) {
                waiting.push_back(std::move(p));
                continue;
            }
            if (!p.request->error().empty()) {
                p.op->fail(p.request->error());
                continue;
            }
            finish(p, p.request->bytes(), true);
            continue;
        }
        // The file is read now, not at fetch time, so one deleted in between fails its operation.
        auto bytes = read_file(p.source);
        if (!bytes) {
            p.op->fail("cannot read " + p.source.string());
            continue;
        }
        finish(p, std::move(*bytes), p.store);
    }
    for (Pending& p : pending_) waiting.push_back(std::move(p));
    pending_.swap(waiting);
}

void BundleCache::attach(Engine& engine) {
    // Attaching again first removes the earlier pump, so one cache does not run two.
    detach();
    engine_ = &engine;
    pump_id_ = engine.add_frame_pump([this] { pump(); });
}

void BundleCache::detach() {
    // engine_ is compared by address before it is used: if it is no longer the current engine it
    // may be gone, and it is not touched.
    if (engine_ && Engine::current_or_null() == engine_) engine_->remove_frame_pump(pump_id_);
    engine_ = nullptr;
    pump_id_ = 0;
}

}  // namespace eng
