#pragma once
#include <string>

#include "engine/render/texture.h"
#include "engine/serialize/asset_ref.h"
#include "engine/serialize/fields.h"

/// One reason for losing a level, shown on the failure panel; the reason index of a loss selects
/// the entry.
struct GameOver {
    /// Shown in the failure panel's logo image.
    eng::AssetRef<eng::Texture> Icon;
    /// Shown in the failure panel's reason text.
    std::string Reason;

    void reflect(eng::FieldVisitor& v) {
        TJ_FIELD(v, Icon);
        TJ_FIELD(v, Reason);
    }
};
