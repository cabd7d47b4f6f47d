#pragma once

namespace eng {
class RenderSystem;
}

namespace tj {

/// Makes the renderer draw rigid bodies, and everything they carry, at their pose between the
/// last two physics steps, so that slow motion looks smooth instead of stepping.
void installPhysicsInterpolation(eng::RenderSystem& render);

}  // namespace tj
