// Build step: converts the classification TSV files into the program's
// built-in table images. It writes the two images as binary files and a
// C++ source that takes them into the program as they are (the assembler's
// .incbin), so the compiler never sees the bytes as a list of numbers.
//   mkimages [--array] CLASSIFICATION.tsv CORRESPONDENCE.tsv OUTPUT.cpp
// The images go beside OUTPUT.cpp as vt1.img and vt2.img. The source names
// them without a folder: the build points the assembler at OUTPUT.cpp's
// folder (-Wa,-I), so the source holds no path of the machine that made it
// (an image maker run under Wine would write Z:/... paths). --array writes
// the bytes into the source as arrays instead, for compilers without an
// assembler that takes .incbin (MSVC).
#include "data/convert.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes beside the target and renames, so a failed write never leaves a
// half-written file behind.
bool WriteFile(const fs::path& path, const char* bytes, std::size_t size) {
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes, static_cast<std::streamsize>(size));
        if (!out.flush()) {
            std::cerr << tmp.string() << ": cannot write the file\n";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        std::cerr << path.string() << ": cannot write the file: " << ec.message() << '\n';
        return false;
    }
    return true;
}

// The file name as the text of an assembler string.
std::string AsmString(const fs::path& path) {
    std::string out = "\\\"";
    for (const char c : path.filename().generic_string()) {
        if (c == '"' || c == '\\') out += "\\\\\\";
        out += c;
    }
    return out + "\\\"";
}

std::string ImagesSource(const fs::path& vt1, std::size_t vt1Size, const fs::path& vt2, std::size_t vt2Size) {
    std::ostringstream out;
    out << "// Generated at build time from the classification data. Do not edit.\n"
           "#include <cstddef>\n\n"
           "#if defined(_MSC_VER) && !defined(__clang__)\n"
           "#error \"The built-in images are taken in with the assembler's .incbin: for MSVC make them with mkimages --array\"\n"
           "#endif\n\n"
           "#define TAKSOR_STR2(x) #x\n"
           "#define TAKSOR_STR(x) TAKSOR_STR2(x)\n"
           "#define TAKSOR_SYM(name) TAKSOR_STR(__USER_LABEL_PREFIX__) #name\n"
           "#if defined(_WIN32)\n"
           "#define TAKSOR_PUSH \".section .rdata,\\\"dr\\\"\"\n"
           "#define TAKSOR_POP \".text\"\n"
           "#elif defined(__APPLE__)\n"
           "#define TAKSOR_PUSH \".pushsection __TEXT,__const\"\n"
           "#define TAKSOR_POP \".popsection\"\n"
           "#else\n"
           "#define TAKSOR_PUSH \".pushsection .rodata\"\n"
           "#define TAKSOR_POP \".popsection\"\n"
           "#endif\n\n"
           "__asm__(TAKSOR_PUSH \"\\n\"\n";
    auto image = [&](const char* symbol, const fs::path& file) {
        out << "        \".balign 8\\n\"\n"
               "        \".globl \" TAKSOR_SYM("
            << symbol << ") \"\\n\"\n        TAKSOR_SYM(" << symbol << ") \":\\n\"\n"
            << "        \".incbin " << AsmString(file) << "\\n\"\n";
    };
    image("taksor_classification_image", vt1);
    image("taksor_correspondence_image", vt2);
    out << "        TAKSOR_POP \"\\n\");\n\n"
           "extern \"C\" const unsigned char taksor_classification_image[];\n"
           "extern \"C\" const unsigned char taksor_correspondence_image[];\n\n"
           "namespace taksor::data::generated {\n"
           "extern const unsigned char* const kClassificationImage;\n"
           "extern const std::size_t kClassificationImageSize;\n"
           "extern const unsigned char* const kCorrespondenceImage;\n"
           "extern const std::size_t kCorrespondenceImageSize;\n"
           "const unsigned char* const kClassificationImage = taksor_classification_image;\n"
           "const std::size_t kClassificationImageSize = "
        << vt1Size
        << ";\n"
           "const unsigned char* const kCorrespondenceImage = taksor_correspondence_image;\n"
           "const std::size_t kCorrespondenceImageSize = "
        << vt2Size << ";\n} // namespace taksor::data::generated\n";
    return out.str();
}

// The same definitions with the bytes as arrays of numbers.
std::string ArraySource(const std::vector<unsigned char>& vt1, const std::vector<unsigned char>& vt2) {
    std::ostringstream out;
    out << "// Generated at build time from the classification data. Do not edit.\n"
           "#include <cstddef>\n\n"
           "namespace taksor::data::generated {\n"
           "extern const unsigned char* const kClassificationImage;\n"
           "extern const std::size_t kClassificationImageSize;\n"
           "extern const unsigned char* const kCorrespondenceImage;\n"
           "extern const std::size_t kCorrespondenceImageSize;\n";
    auto image = [&](const char* name, const std::vector<unsigned char>& bytes) {
        // alignas(8): the image's records are read in place, as from .incbin's .balign 8.
        out << "alignas(8) static const unsigned char " << name << "Bytes[" << (bytes.empty() ? 1 : bytes.size())
            << "] = {";
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out << (i == 0 ? "\n" : i % 24 ? "," : ",\n") << unsigned{bytes[i]};
        if (bytes.empty()) out << '0';
        out << "};\nconst unsigned char* const k" << name << "Image = " << name << "Bytes;\n"
            << "const std::size_t k" << name << "ImageSize = " << bytes.size() << ";\n";
    };
    image("Classification", vt1);
    image("Correspondence", vt2);
    out << "} // namespace taksor::data::generated\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    const bool array = argc == 5 && std::string(argv[1]) == "--array";
    if (array) ++argv, --argc;
    if (argc != 4) {
        std::cerr << "usage: mkimages [--array] CLASSIFICATION.tsv CORRESPONDENCE.tsv OUTPUT.cpp\n";
        return 2;
    }
    try {
        const auto images = taksor::data::ConvertFiles(argv[1], argv[2]);
        const fs::path source = argv[3];
        const fs::path vt1 = source.parent_path() / "vt1.img", vt2 = source.parent_path() / "vt2.img";
        const auto& a = images.classification;
        const auto& b = images.correspondence;
        const std::string text = array ? ArraySource(a, b) : ImagesSource(vt1, a.size(), vt2, b.size());
        if (!WriteFile(vt1, reinterpret_cast<const char*>(a.data()), a.size()) ||
            !WriteFile(vt2, reinterpret_cast<const char*>(b.data()), b.size()) ||
            !WriteFile(source, text.data(), text.size()))
            return 1;
    } catch (const taksor::data::SourceError& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
