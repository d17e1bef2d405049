#pragma once

#include <memory>
#include <string>

namespace engine {

// A linked pair of GLSL ES 3 shaders. Needs the renderer's GL context to be current.
class GLProgram {
  public:
    // None, with the compiler's or linker's message logged under `name`, when it does not build.
    static std::unique_ptr<GLProgram> Build(const std::string& name, const char* vertexSource,
                                            const char* fragmentSource);
    ~GLProgram();
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    unsigned id() const { return id_; }
    // -1 for a uniform the program does not use.
    int Uniform(const char* uniformName) const;
    void Use() const;

  private:
    explicit GLProgram(unsigned id) : id_(id) {}
    unsigned id_;
};

} // namespace engine
