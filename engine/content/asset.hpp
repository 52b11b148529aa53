#pragma once
// Data assets and the typed references that game fields hold to them.
//
// Assets from content live as long as their Content; run-time assets made with make_asset<T>()
// live as long as their Engine. Both are compared by identity, never by value.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/types/type_info.hpp"

namespace eng {

class Content;
class Template;
struct AssetAccess;

class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset();

    const TypeInfo& type() const { return *type_; }
    // Identity within content ("combat/attacks/jab"); "<file>#<pointer>" for an inline asset;
    // empty for a run-time asset.
    const std::string& path() const { return path_; }

private:
    friend struct AssetAccess;
    const TypeInfo* type_ = nullptr;
    std::string path_;
};

// The loader's and make_asset's way to stamp an asset with what it is.
struct AssetAccess {
    static void stamp(Asset& a, const TypeInfo* type, std::string path) {
        a.type_ = type;
        a.path_ = std::move(path);
    }
};

// A typed reference. Built from an Asset of another kind it reads as none.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    AssetRef(T* asset) : ptr_(asset) {}
    static AssetRef from(Asset* asset) {
        static_assert(std::is_base_of_v<Asset, T>, "AssetRef<T> needs an Asset type");
        return AssetRef(dynamic_cast<T*>(asset));
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    Asset* asset() const { return ptr_; }

    bool operator==(const AssetRef& o) const { return ptr_ == o.ptr_; }
    bool operator==(const T* o) const { return ptr_ == o; }

private:
    T* ptr_ = nullptr;
};

// A reference to a template (an object description that instantiate copies).
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::nullptr_t) {}
    explicit TemplateRef(const Template* t) : ptr_(t) {}

    const Template* get() const { return ptr_; }
    const Template* operator->() const { return ptr_; }
    const Template& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const TemplateRef& o) const { return ptr_ == o.ptr_; }

private:
    const Template* ptr_ = nullptr;
};

// Owner of run-time assets, one per Engine (see make_asset in engine/content/make_asset.hpp).
class AssetArena {
public:
    AssetArena() = default;
    AssetArena(const AssetArena&) = delete;
    AssetArena& operator=(const AssetArena&) = delete;

    template <class T>
    T* adopt(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        assets_.push_back(std::move(asset));
        return raw;
    }
    size_t size() const { return assets_.size(); }

private:
    std::vector<std::unique_ptr<Asset>> assets_;
};

}  // namespace eng
