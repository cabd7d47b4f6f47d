/*
 * Tests the token first, then its identity if asked, then that some context is current.
 */
#include "engine/render/gl_context_token.h"

#include <SDL.h>

namespace eng {

bool glContextIsLive(const GlContextWatch& watch, const void* expected) {
    GlContextToken token = watch.lock();
    if (!token) return false;
    if (expected && token.get() != expected) return false;
    return SDL_GL_GetCurrentContext() != nullptr;
}

}  // namespace eng
