// Build step: converts the TSV files of the built-in editions into the
// program's table images, and makes the index of each edition's description
// words with the word forms' lexicon. It writes each edition's three images
// as binary files and a C++ source that takes them into the program as they are (the
// assembler's .incbin), so the compiler never sees the bytes as a list of
// numbers.
//   mkimages [--array] OUTPUT.cpp DATA_DIR LEXICON [EDITION...]
// Each EDITION (an id: 2008; every edition the program knows when none is
// named) is read from its files in DATA_DIR (pkwiu2008.tsv,
// pkwiu2008-2004.tsv); its images go beside OUTPUT.cpp under the same names
// with .img for .tsv, its word index as the positions' name with .words.
// LEXICON is the word forms' lexicon (data/wordforms.txt). OUTPUT.cpp is always written anew. The source names
// the images without a folder: the build points the assembler at
// OUTPUT.cpp's folder (-Wa,-I), so the source holds no path of the machine
// that made it (an image maker run under Wine would write Z:/... paths).
// --array writes the bytes into the source as arrays instead, for compilers
// without an assembler that takes .incbin (MSVC).
#include "data/convert.h"
#include "wordforms/wordforms.h"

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

// The file's name as the text of an assembler string.
std::string AsmString(const fs::path& path) {
    std::string out = "\\\"";
    for (const char c : path.filename().generic_string()) {
        if (c == '"' || c == '\\') out += "\\\\\\";
        out += c;
    }
    return out + "\\\"";
}

// An edition's three image files and their bytes.
struct EditionFiles {
    std::string id;
    fs::path positions, key, words;
    std::vector<unsigned char> positionsBytes, keyBytes, wordsBytes;
};

// The table of the built-in editions' images that the program reads
// (data/builtin.cpp), its rows naming each edition's three images.
void WriteImageTable(std::ostream& out, const std::vector<EditionFiles>& editions, const char* positionsPrefix,
                     const char* keyPrefix, const char* wordsPrefix) {
    out << "\nnamespace taksor::data::generated {\n"
           "struct BuiltinImages {\n"
           "    const char* edition;\n"
           "    const unsigned char* positions;\n"
           "    std::size_t positionsSize;\n"
           "    const unsigned char* key;\n"
           "    std::size_t keySize;\n"
           "    const unsigned char* words;\n"
           "    std::size_t wordsSize;\n"
           "};\n"
           "extern const BuiltinImages kBuiltinImages[];\n"
           "extern const std::size_t kBuiltinImageCount;\n"
           "const BuiltinImages kBuiltinImages[] = {\n";
    for (const EditionFiles& e : editions)
        out << "    {\"" << e.id << "\", " << positionsPrefix << e.id << ", " << e.positionsBytes.size() << ", "
            << keyPrefix << e.id << ", " << e.keyBytes.size() << ", " << wordsPrefix << e.id << ", "
            << e.wordsBytes.size() << "},\n";
    out << "};\n"
           "const std::size_t kBuiltinImageCount = "
        << editions.size() << ";\n} // namespace taksor::data::generated\n";
}

std::string ImagesSource(const std::vector<EditionFiles>& editions) {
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
    auto image = [&](const std::string& symbol, const fs::path& file) {
        out << "        \".balign 8\\n\"\n"
               "        \".globl \" TAKSOR_SYM("
            << symbol << ") \"\\n\"\n        TAKSOR_SYM(" << symbol << ") \":\\n\"\n"
            << "        \".incbin " << AsmString(file) << "\\n\"\n";
    };
    for (const EditionFiles& e : editions) {
        image("taksor_positions_" + e.id, e.positions);
        image("taksor_key_" + e.id, e.key);
        image("taksor_words_" + e.id, e.words);
    }
    out << "        TAKSOR_POP \"\\n\");\n\n";
    for (const EditionFiles& e : editions)
        out << "extern \"C\" const unsigned char taksor_positions_" << e.id << "[];\n"
            << "extern \"C\" const unsigned char taksor_key_" << e.id << "[];\n"
            << "extern \"C\" const unsigned char taksor_words_" << e.id << "[];\n";
    WriteImageTable(out, editions, "taksor_positions_", "taksor_key_", "taksor_words_");
    return out.str();
}

// The same definitions with the bytes as arrays of numbers.
std::string ArraySource(const std::vector<EditionFiles>& editions) {
    std::ostringstream out;
    out << "// Generated at build time from the classification data. Do not edit.\n"
           "#include <cstddef>\n\n";
    auto image = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        // alignas(8): the image's records are read in place, as from .incbin's .balign 8.
        out << "alignas(8) static const unsigned char " << name << "[" << (bytes.empty() ? 1 : bytes.size()) << "] = {";
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out << (i == 0 ? "\n" : i % 24 ? "," : ",\n") << unsigned{bytes[i]};
        if (bytes.empty()) out << '0';
        out << "};\n";
    };
    for (const EditionFiles& e : editions) {
        image("positions_" + e.id, e.positionsBytes);
        image("key_" + e.id, e.keyBytes);
        image("words_" + e.id, e.wordsBytes);
    }
    WriteImageTable(out, editions, "positions_", "key_", "words_");
    return out.str();
}

// The image file for a TSV file: its name with .img for .tsv.
fs::path ImageFile(const fs::path& folder, const char* tsvName, const char* extension = ".img") {
    return folder / fs::path(tsvName).replace_extension(extension);
}

// The index of the positions' description words, checked whole: a build
// that cannot read back what it made fails here rather than in the program.
std::vector<unsigned char> WordIndex(const std::vector<unsigned char>& positionsImage,
                                     const taksor::wordforms::Lexicon& lexicon) {
    std::vector<unsigned char> image = taksor::wordforms::MakePositionsIndex(positionsImage, lexicon);
    if (const std::string fault = taksor::wordforms::Index::Check(image); !fault.empty())
        throw std::runtime_error(fault);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    const bool array = argc > 1 && std::string(argv[1]) == "--array";
    if (array) ++argv, --argc;
    if (argc < 4) {
        std::cerr << "usage: mkimages [--array] OUTPUT.cpp DATA_DIR LEXICON [EDITION...]\n";
        return 2;
    }
    try {
        const fs::path source = argv[1], dataDir = argv[2], lexiconFile = argv[3];
        std::ifstream in(lexiconFile, std::ios::binary);
        std::ostringstream lexiconText;
        lexiconText << in.rdbuf();
        if (!in || lexiconText.str().empty()) {
            std::cerr << "error: " << lexiconFile.string() << ": cannot read the lexicon\n";
            return 1;
        }
        const std::string lexiconBytes = lexiconText.str();
        const taksor::wordforms::Lexicon lexicon(lexiconBytes);
        std::vector<const taksor::data::EditionInfo*> chosen;
        for (int i = 4; i < argc; ++i) {
            chosen.push_back(taksor::data::FindEdition(argv[i]));
            if (!chosen.back()) {
                std::cerr << "error: no edition " << argv[i] << '\n';
                return 2;
            }
        }
        if (chosen.empty())
            for (const taksor::data::EditionInfo& e : taksor::data::KnownEditions()) chosen.push_back(&e);
        std::vector<EditionFiles> editions;
        for (const taksor::data::EditionInfo* info : chosen) {
            auto images = taksor::data::ConvertFiles(dataDir / info->positionsFile, dataDir / info->keyFile, *info);
            std::vector<unsigned char> words = WordIndex(images.positions, lexicon);
            EditionFiles files{info->id,
                               ImageFile(source.parent_path(), info->positionsFile),
                               ImageFile(source.parent_path(), info->keyFile),
                               ImageFile(source.parent_path(), info->positionsFile, ".words"),
                               std::move(images.positions),
                               std::move(images.key),
                               std::move(words)};
            auto write = [](const fs::path& file, const std::vector<unsigned char>& bytes) {
                return WriteFile(file, reinterpret_cast<const char*>(bytes.data()), bytes.size());
            };
            if (!write(files.positions, files.positionsBytes) || !write(files.key, files.keyBytes) ||
                !write(files.words, files.wordsBytes))
                return 1;
            editions.push_back(std::move(files));
        }
        const std::string text = array ? ArraySource(editions) : ImagesSource(editions);
        if (!WriteFile(source, text.data(), text.size())) return 1;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
