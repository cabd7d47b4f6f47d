#pragma once
#include <array>
#include <string_view>

#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "engine/serialize/asset_ref.h"

namespace eng {

class FieldVisitor;

/// How a surface mixes with what is behind it.
enum class RenderMode { Opaque, Transparent, Additive };
std::array<std::string_view, 3> enumNames(RenderMode);

/// The look of a mesh: a colour, an optional texture (PNG under content/) multiplied with it,
/// and the mesh's vertex colours multiplied in as well; an optional normal map (tangent space,
/// PNG) gives the surface its grain, and the roughness how sharp the sun's highlight is. A
/// transparent material uses the alpha of the product as opacity (skid marks fade by their
/// vertex alpha).
struct Material {
    Color color = Color::white();
    AssetRef<Texture> texture;
    RenderMode renderMode = RenderMode::Opaque;
    /// Light added regardless of lighting (lamps, brake lights), 0..1 per channel.
    Color emission = Color::black();
    /// Ignores lights and shadows: drawn in its own colour.
    bool unlit = false;
    /// Drawn from both sides (thin sheets, skid marks seen from below).
    bool doubleSided = false;
    /// Texture repeats across the surface (2 = twice in each direction).
    float tiling = 1;
    /// Lays the textures in the world's axes instead of the mesh's texture coordinates, seen
    /// along the axis the surface faces most: then tiling counts repeats per world unit, and
    /// boxes of every size show the texture at one scale.
    bool worldUv = false;
    /// Tangent-space normals (x right, y up the texture, z out of the surface), tiled as the
    /// texture is.
    AssetRef<Texture> normalMap;
    /// 0 a polished surface with a small bright highlight, 1 a matt one without any.
    float roughness = 0.5f;

    /// True when drawn after the opaque surfaces, sorted back to front.
    bool blended() const { return renderMode != RenderMode::Opaque || color.a < 0.999f; }

    void reflect(FieldVisitor& v);
};

}  // namespace eng
