/*
 * Loads a prefab's text, proves that it builds, and builds it again for each instance. Only the
 * text and label are kept, so each instantiate parses the text anew through SceneBuild and reads
 * nested prefab files at that moment. A build that fails is discarded, so the caller gets nullptr
 * and no half-made instance.
 */
#include "engine/serialize/prefab.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/serialize/asset_ref.h"
#include "engine/serialize/scene_build.h"

namespace eng {

namespace {
// The bool exists only so that the loader is registered while statics are initialized.
[[maybe_unused]] const bool registered = [] {
    AssetLoaders::add(typeid(Prefab), [](const std::string& path, std::string& error) {
        return std::static_pointer_cast<void>(Prefab::load(path, error));
    });
    return true;
}();
}  // namespace

std::shared_ptr<Prefab> Prefab::load(const std::string& path, std::string& error) {
    std::string reason;
    auto text = Resources::readText(path, &reason);
    if (!text) {
        error = path + ": the prefab file " + reason;
        return nullptr;
    }
    return fromText(std::move(*text), path, error);
}

std::shared_ptr<Prefab> Prefab::fromText(std::string text, std::string label, std::string& error) {
    // Build it once into a scratch scene so that a bad file is reported when it is loaded.
    Scene scratch("prefab check", "", -1);
    SceneBuild check(scratch, text, label);
    if (!check.runPrefab(nullptr)) {
        error = check.error();
        check.discard();
        return nullptr;
    }
    // A successful check is thrown away too, without ever calling activate().
    check.discard();
    auto prefab = std::make_shared<Prefab>();
    prefab->text_ = std::move(text);
    prefab->label_ = std::move(label);
    return prefab;
}

GameObject* Prefab::instantiate(Transform* parent) const { return build(parent, nullptr); }

GameObject* Prefab::instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    Pose pose{position, rotation};
    return build(parent, &pose);
}

GameObject* Prefab::build(Transform* parent, const Pose* pose) const {
    SceneBuild build(Engine::current().activeScene(), text_, label_);
    GameObject* g = build.runPrefab(parent);
    if (!g) {
        Log::error(build.error());
        build.discard();
        return nullptr;
    }
    // Set before activate(), so activation callbacks already find the root at its place. This
    // replaces the position and rotation from the file; its scale stays.
    if (pose) g->transform().setPositionAndRotation(pose->position, pose->rotation);
    build.activate();
    return g;
}

}  // namespace eng
