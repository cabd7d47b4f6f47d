#pragma once
#include <memory>

namespace eng {

/// Lives as long as an OpenGL renderer and its context. Resources on the graphics card hold
/// it weakly: once it is gone their names mean nothing (or something else in a newer context),
/// so they must neither use nor free them.
using GlContextToken = std::shared_ptr<int>;
using GlContextWatch = std::weak_ptr<int>;

/// True while the token lives, it is this one, and its context is current.
bool glContextIsLive(const GlContextWatch& watch, const void* expected = nullptr);

}  // namespace eng
