#pragma once
#include <string>
#include <unordered_map>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace eng {

/// An OpenGL program built from a vertex and a fragment shader, with its uniforms by name.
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

    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace eng
