#pragma once
#include <array>
#include <string>
#include <unordered_map>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/render/gl_uniform.h"

namespace eng {

/// An OpenGL program built from a vertex and a fragment shader. Its uniforms are set by
/// GlUniform, found once when it is built, or by name (looked up on first use).
class GlShader {
  public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    /// Compiles and links; false with the compiler's log on failure.
    bool build(const std::string& vertexSource, const std::string& fragmentSource,
               std::string& error);
    void use() const;
    unsigned id() const { return program_; }

    void set(GlUniform uniform, int value);
    void set(GlUniform uniform, float value);
    void set(GlUniform uniform, float x, float y);
    void set(GlUniform uniform, Vector3 value);
    void set(GlUniform uniform, const Color& value);
    void set(GlUniform uniform, const Matrix4x4& value);
    /// An array of vec4 uniforms.
    void setVec4Array(GlUniform uniform, const float* values, int count);

    void set(const char* name, int value);
    void set(const char* name, float value);
    void set(const char* name, float x, float y);
    void set(const char* name, Vector3 value);
    void set(const char* name, const Color& value);
    void set(const char* name, const Matrix4x4& value);
    /// An array of vec4 uniforms.
    void setVec4Array(const char* name, const float* values, int count);

  private:
    int location(const char* name);
    int location(GlUniform uniform) const { return uniforms_[static_cast<std::size_t>(uniform)]; }

    unsigned program_ = 0;
    std::array<int, kGlUniformCount> uniforms_ = [] {
        std::array<int, kGlUniformCount> none;
        none.fill(-1);  // what the driver answers for a uniform the program lacks
        return none;
    }();
    std::unordered_map<std::string, int> locations_;
};

}  // namespace eng
