/*
 * Keeps two maps for the whole program, one from C++ type to loader and one from type and path to
 * the asset already loaded, and answers a load from the second before it runs the first. Each map
 * is built on first use, so a registration during static initialisation finds it ready.
 */
#include "engine/serialize/asset_ref.h"

#include <map>

namespace eng {

namespace {
std::unordered_map<std::type_index, AssetLoaders::Loader>& loaders() {
    static std::unordered_map<std::type_index, AssetLoaders::Loader> map;
    return map;
}
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> map;
    return map;
}
}  // namespace

void AssetLoaders::add(std::type_index type, Loader loader) { loaders()[type] = std::move(loader); }

const AssetLoaders::Loader* AssetLoaders::find(std::type_index type) {
    auto it = loaders().find(type);
    return it == loaders().end() ? nullptr : &it->second;
}

std::shared_ptr<void> AssetLoaders::load(std::type_index type, const std::string& path,
                                         std::string& error) {
    auto key = std::make_pair(type, path);
    if (auto it = cache().find(key); it != cache().end()) return it->second;
    const Loader* loader = find(type);
    if (!loader) {
        error = "no loader for this kind of asset";
        return nullptr;
    }
    auto asset = (*loader)(path, error);
    // A failed load is not stored, so the next request for that path runs the loader again.
    if (asset) cache()[key] = asset;
    return asset;
}

// Drops only the cache's own references; an asset that an AssetRef still holds lives on.
void AssetLoaders::clearCache() { cache().clear(); }

}  // namespace eng
