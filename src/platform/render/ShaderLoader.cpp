/*
 * Builds GL programs from a folder of shader files. Load comes first: it reads the files into
 * memory and fixes the dialect, and the later steps work from that copy, not the disk. Program
 * asks Source for each stage's full text, which is a prologue for the dialect, the defines, and
 * the file with its includes pasted in by Expand. The sources list filled on the way numbers the
 * files, so that compile errors can be traced back to them.
 */
#include "platform/render/ShaderLoader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace rifle {
namespace {

bool ShaderFileName(const std::filesystem::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".vert" || ext == ".frag" || ext == ".glsl";
}

// The name of an `#include "name"` line; empty when the line is not one.
std::string IncludeOf(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    // Only spaces and tabs may come before the directive. A line without both quotes counts as
    // ordinary text and goes on to the GLSL compiler.
    if (i == std::string::npos || line.compare(i, 8, "#include") != 0) return {};
    const size_t open = line.find('"', i + 8), close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

std::string DefinesText(const ShaderDefines& defines) {
    std::string s;
    // Two defines A=1 and B=2 read "A 1, B 2".
    for (const auto& [name, value] : defines) s += (s.empty() ? "" : ", ") + name + " " + value;
    return s;
}

std::string Log(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, since the driver may report a length of 0.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    // GL's length includes the terminating zero, so the text is cut there; with no zero found, min
    // keeps the whole string.
    log.resize(std::min(log.size(), log.find('\0')));
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
    return log;
}

}  // namespace

// Needs a current GL context, which epoxy queries for the answer.
GlslDialect ShaderLoader::CurrentDialect() { return epoxy_is_desktop_gl() ? GlslDialect::Gl33 : GlslDialect::Gles30; }

bool ShaderLoader::Load(const std::string& folder, GlslDialect dialect, std::string& error) {
    namespace fs = std::filesystem;
    folder_ = folder;
    dialect_ = dialect;
    files_.clear();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "no shader folder " + folder;
        return false;
    }
    // The error_code forms do not throw: a listing error ends the loop and is reported after it.
    // Subfolders are not entered.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!ShaderFileName(it->path())) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Copying an empty file sets the fail bit on text, not on in, so an empty shader file
        // loads as empty text.
        if (!in || in.bad()) {
            error = "cannot read shader file " + it->path().string();
            return false;
        }
        // Keyed by the bare file name, so an include names a file without its folder.
        files_[it->path().filename().string()] = text.str();
    }
    if (ec) {
        error = "cannot list shader folder " + folder + ": " + ec.message();
        return false;
    }
    return true;
}

bool ShaderLoader::Expand(const std::string& file, std::string& out, std::vector<std::string>& sources, std::vector<std::string>& stack,
                          std::string& error) const {
    auto it = files_.find(file);
    if (it == files_.end()) {
        error = stack.empty() ? "no shader file " + Path(file)
                              : Path(stack.back()) + " includes " + file + ", which is not a shader file of " + folder_;
        return false;
    }
    // The stack holds only the files still being expanded, so this catches cycles, while a file
    // included twice side by side is simply pasted twice.
    if (std::find(stack.begin(), stack.end(), file) != stack.end()) {
        error = Path(stack.back()) + " includes " + file + " inside itself";
        return false;
    }
    // A file's place in sources is its number in the #line directives; a repeated file keeps the
    // number it got first.
    const int self = static_cast<int>(std::find(sources.begin(), sources.end(), file) - sources.begin());
    if (self == static_cast<int>(sources.size())) sources.push_back(file);
    stack.push_back(file);
    std::istringstream in(it->second);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string include = IncludeOf(line);
        if (include.empty()) {
            out += line;
            out += '\n';
            continue;
        }
        const size_t known = static_cast<size_t>(std::find(sources.begin(), sources.end(), include) - sources.begin());
        out += "#line 1 " + std::to_string(known) + "\n";
        if (!Expand(include, out, sources, stack, error)) return false;
        // Back in this file, on the line after the include.
        out += "#line " + std::to_string(number + 1) + " " + std::to_string(self) + "\n";
    }
    stack.pop_back();
    return true;
}

bool ShaderLoader::Source(const std::string& file, const ShaderDefines& defines, std::string& text, std::vector<std::string>& sources,
                          std::string& error) const {
    // The version line must come before everything else, so the defines follow it. GLSL ES has no
    // default precision for floats in fragment shaders or for shadow samplers, hence the precision
    // lines.
    text = dialect_ == GlslDialect::Gles30 ? "#version 300 es\n"
                                             "precision highp float;\n"
                                             "precision highp int;\n"
                                             "precision highp sampler2D;\n"
                                             "precision highp sampler2DShadow;\n"
                                             "precision highp samplerCube;\n"
                                           : "#version 330 core\n";
    for (const auto& [name, value] : defines) text += "#define " + name + " " + value + "\n";
    // Restarts the count so the prologue does not shift reported lines; 0 is the main file, which
    // Expand enters first in the emptied list.
    text += "#line 1 0\n";
    sources.clear();
    std::vector<std::string> stack;
    return Expand(file, text, sources, stack, error);
}

// Needs a current GL context. The caller owns the program returned; 0 means failure, with the
// reason in error.
unsigned ShaderLoader::Program(const std::string& vertexFile, const std::string& fragmentFile, const ShaderDefines& defines,
                               std::string& error) const {
    // Counted before anything can fail, so failed builds count too.
    ++built_;
    const std::string variant = defines.empty() ? "" : " (" + DefinesText(defines) + ")";
    auto compile = [&](GLenum type, const std::string& file) -> GLuint {
        std::string text;
        std::vector<std::string> sources;
        if (!Source(file, defines, text, sources, error)) return 0;
        GLuint s = glCreateShader(type);
        const char* src = text.c_str();
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (ok) return s;
        error = Path(file) + variant + " does not compile: " + Log(s, false);
        // Starts at 1 because source 0 is the file already named at the front of the message.
        for (size_t i = 1; i < sources.size(); ++i) error += " [source " + std::to_string(i) + " is " + Path(sources[i]) + "]";
        glDeleteShader(s);
        return 0;
    };
    GLuint v = compile(GL_VERTEX_SHADER, vertexFile);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fragmentFile);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The linked program keeps working without them: GL only marks attached shaders and frees them
    // along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = Path(vertexFile) + " and " + fragmentFile + variant + " do not link: " + Log(p, true);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace rifle
