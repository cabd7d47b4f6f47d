/*
 * Compiles pairs of GLSL texts into linked programs and sends uniform values to them. A build
 * swaps the new program in only once it has linked, then refreshes both ways of finding a uniform:
 * the table indexed by GlUniform, filled at once, and the name map, filled as names are asked for.
 * The setters go through glUniform calls, which act on the program in use, so use() has to come
 * before set(). All of it, the destructor included, needs the OpenGL context to be current.
 */
#include "engine/render/gl_shader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace eng {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero and is 0 when there is no log. One zeroed char at least
    // keeps the result a valid empty string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

// Returns 0 on failure, with the stage named before the driver's log; otherwise the caller owns
// the shader object.
GLuint compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
                infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::build(const std::string& vertexSource, const std::string& fragmentSource,
                     std::string& error) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return false;
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked here and go away with the program, so no later path has to
    // free them.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + infoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    // The old program survives until this point, so a failed rebuild leaves the shader usable as
    // it was.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    // Locations belong to one program, so those of the old one must not outlive it.
    locations_.clear();
    for (std::size_t i = 0; i < kGlUniformCount; ++i)
        uniforms_[i] = glGetUniformLocation(program_, kGlUniformNames[i]);
    return true;
}

void GlShader::use() const { glUseProgram(program_); }

// A missing uniform is remembered as -1 too, which glUniform calls ignore, so it costs one driver
// query per build.
int GlShader::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    locations_.emplace(name, loc);
    return loc;
}

void GlShader::set(GlUniform u, int value) { glUniform1i(location(u), value); }
void GlShader::set(GlUniform u, float value) { glUniform1f(location(u), value); }
void GlShader::set(GlUniform u, float x, float y) { glUniform2f(location(u), x, y); }
void GlShader::set(GlUniform u, Vector3 v) { glUniform3f(location(u), v.x, v.y, v.z); }
void GlShader::set(GlUniform u, const Color& c) { glUniform4f(location(u), c.r, c.g, c.b, c.a); }
void GlShader::set(GlUniform u, const Matrix4x4& m) {
    glUniformMatrix4fv(location(u), 1, GL_FALSE, m.data());
}
// The count is in vec4s: 8 lamps need 32 floats.
void GlShader::setVec4Array(GlUniform u, const float* values, int count) {
    glUniform4fv(location(u), count, values);
}

void GlShader::set(const char* name, int value) { glUniform1i(location(name), value); }
void GlShader::set(const char* name, float value) { glUniform1f(location(name), value); }
void GlShader::set(const char* name, float x, float y) { glUniform2f(location(name), x, y); }
void GlShader::set(const char* name, Vector3 v) { glUniform3f(location(name), v.x, v.y, v.z); }
void GlShader::set(const char* name, const Color& c) {
    glUniform4f(location(name), c.r, c.g, c.b, c.a);
}
void GlShader::set(const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(location(name), 1, GL_FALSE, m.data());
}
void GlShader::setVec4Array(const char* name, const float* values, int count) {
    glUniform4fv(location(name), count, values);
}

}  // namespace eng
