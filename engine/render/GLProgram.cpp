/*
 * Compiles a vertex and a fragment shader, links them and hands the program to a GLProgram that
 * deletes it when destroyed. Failures are logged with the driver's message, and the GL objects
 * made so far are deleted before null is returned. Use must come before setting uniforms with
 * glUniform calls, which act on the program in use.
 */
#include "engine/render/GLProgram.h"

#include "engine/core/Debug.h"

#include <GLES3/gl3.h>
#include <vector>

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero. With no log, the one zeroed character makes
    // an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum kind, const char* source, const std::string& name) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Debug::LogError("shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                        " does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::unique_ptr<GLProgram> GLProgram::Build(const std::string& name, const char* vertexSource,
                                            const char* fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    // Both stages are compiled before this check, so one run logs the errors of both. Deleting
    // shader 0 is ignored by GL, so the failed one needs no test.
    if (!vertex || !fragment) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Debug::LogError("shader " + name + " does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<GLProgram>(new GLProgram(program));
}

GLProgram::~GLProgram() {
    glDeleteProgram(id_);
}

int GLProgram::Uniform(const char* uniformName) const {
    // Asks GL on each call, as nothing is cached here.
    return glGetUniformLocation(id_, uniformName);
}

void GLProgram::Use() const {
    glUseProgram(id_);
}

} // namespace engine
