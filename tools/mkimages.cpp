// Build step: converts the classification TSV files into the program's
// built-in table images. It writes the two images as binary files and a
// C++ source that takes them into the program as they are (the assembler's
// .incbin), so the compiler never sees the bytes as a list of numbers.
//   mkimages CLASSIFICATION.tsv CORRESPONDENCE.tsv OUTPUT.cpp
// The images go beside OUTPUT.cpp as vt1.img and vt2.img.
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

// The path as the text of an assembler string.
std::string AsmString(const fs::path& path) {
    std::string out = "\\\"";
    for (const char c : fs::absolute(path).generic_string()) {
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
           "#error \"The built-in images are taken in with the assembler's .incbin: build with GCC or Clang (MinGW on Windows)\"\n"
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: mkimages CLASSIFICATION.tsv CORRESPONDENCE.tsv OUTPUT.cpp\n";
        return 2;
    }
    try {
        const auto images = taksor::data::ConvertFiles(argv[1], argv[2]);
        const fs::path source = argv[3];
        const fs::path vt1 = source.parent_path() / "vt1.img", vt2 = source.parent_path() / "vt2.img";
        const auto& a = images.classification;
        const auto& b = images.correspondence;
        const std::string text = ImagesSource(vt1, a.size(), vt2, b.size());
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
