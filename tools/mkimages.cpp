// Build step: converts the classification TSV files into the program's
// built-in table images, written as a C++ source file.
//   mkimages CLASSIFICATION.tsv CORRESPONDENCE.tsv OUTPUT.cpp
#include "convert.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

bool ReadFile(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: mkimages CLASSIFICATION.tsv CORRESPONDENCE.tsv OUTPUT.cpp\n";
        return 2;
    }
    std::string vt1, vt2;
    for (int i = 1; i <= 2; ++i) {
        if (!ReadFile(argv[i], i == 1 ? vt1 : vt2)) {
            std::cerr << argv[i] << ": cannot read the file\n";
            return 1;
        }
    }
    try {
        const auto images = taksor::tools::ConvertSources(vt1, argv[1], vt2, argv[2]);
        // Write beside the target and rename, so a failed write never leaves
        // a half-written source behind.
        const std::string tmp = std::string(argv[3]) + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << taksor::tools::ImagesAsCpp(images);
            if (!out.flush()) {
                std::cerr << tmp << ": cannot write the file\n";
                return 1;
            }
        }
        std::remove(argv[3]);
        if (std::rename(tmp.c_str(), argv[3]) != 0) {
            std::cerr << argv[3] << ": cannot write the file\n";
            return 1;
        }
    } catch (const taksor::tools::SourceError& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
