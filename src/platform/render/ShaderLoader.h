#pragma once
// The renderer's shader programs, from the GLSL files under
// assets/shaders/. Every file of the folder is read once, at start (Load);
// a program is then built from a vertex and a fragment file and the
// variant's #define lines. The lines before a file's text are the
// loader's: the version line (and, on OpenGL ES, the default precisions),
// then the defines, so one source serves OpenGL 3.3 core and OpenGL ES 3.0.
// A line `#include "name.glsl"` pulls in another file of the folder.
//
// In a compiler's log, "N:L" is line L of source N: 0 is the file built,
// 1, 2, ... the files it includes in the order first included (the error
// names each).

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rifle {

enum class GlslDialect { Gl33, Gles30 };

// Name and value of each #define line, in order.
using ShaderDefines = std::vector<std::pair<std::string, std::string>>;

class ShaderLoader {
public:
    // The dialect of the context current on this thread.
    static GlslDialect CurrentDialect();

    // Reads every .vert, .frag and .glsl file of `folder`. False with the
    // reason, naming the folder or the file, when one cannot be read.
    bool Load(const std::string& folder, GlslDialect dialect, std::string& error);

    // The file's text with its includes filled in, behind the loader's
    // header; `sources` gets the file names by source number. False naming
    // the file when it, or a file it includes, is not there (or includes
    // itself again).
    bool Source(const std::string& file, const ShaderDefines& defines, std::string& text, std::vector<std::string>& sources,
                std::string& error) const;

    // Compiles both files with `defines` and links them (the current
    // context's GL program name). 0 with an error that names the file, the
    // defines and the compiler's or linker's log.
    unsigned Program(const std::string& vertexFile, const std::string& fragmentFile, const ShaderDefines& defines,
                     std::string& error) const;

    // How many programs Program has built (or tried to) so far.
    int programsBuilt() const { return built_; }

    GlslDialect dialect() const { return dialect_; }
    const std::string& folder() const { return folder_; }
    bool Has(const std::string& file) const { return files_.count(file) > 0; }

private:
    bool Expand(const std::string& file, std::string& out, std::vector<std::string>& sources, std::vector<std::string>& stack,
                std::string& error) const;
    std::string Path(const std::string& file) const { return folder_ + "/" + file; }

    std::string folder_;
    GlslDialect dialect_ = GlslDialect::Gl33;
    std::map<std::string, std::string> files_;
    mutable int built_ = 0;
};

}  // namespace rifle
