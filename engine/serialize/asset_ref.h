#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace eng {

/// Loaders of asset types by C++ type, registered by the module that owns the type.
class AssetLoaders {
  public:
    using Loader =
        std::function<std::shared_ptr<void>(const std::string& path, std::string& error)>;
    static void add(std::type_index type, Loader loader);
    static const Loader* find(std::type_index type);
    /// Loads through the registered loader, caching by type and path.
    static std::shared_ptr<void> load(std::type_index type, const std::string& path,
                                      std::string& error);
    static void clearCache();
};

/// A reference to an asset file under content/ (a clip, a texture, a prefab...).
template <class T>
class AssetRef {
  public:
    AssetRef() = default;
    AssetRef(std::string path, std::shared_ptr<T> asset)
        : path_(std::move(path)), asset_(std::move(asset)) {}
    /// Loads the asset at path now; false with a reason.
    bool load(const std::string& path, std::string& error) {
        auto loaded = AssetLoaders::load(typeid(T), path, error);
        if (!loaded) return false;
        path_ = path;
        asset_ = std::static_pointer_cast<T>(loaded);
        return true;
    }
    static AssetRef fromPath(const std::string& path) {
        AssetRef ref;
        std::string error;
        ref.load(path, error);
        return ref;
    }
    T* get() const { return asset_.get(); }
    T* operator->() const { return asset_.get(); }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::string& path() const { return path_; }
    std::string& pathRef() { return path_; }
    const std::shared_ptr<T>& shared() const { return asset_; }
    void reset() {
        path_.clear();
        asset_.reset();
    }

  private:
    std::string path_;
    std::shared_ptr<T> asset_;
};

}  // namespace eng
