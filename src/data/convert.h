// Turns the classification's UTF-8 TSV files into the two table images.
// The build uses it to make the built-in tables, and the program uses it to
// read a data folder given at run time: both apply the same rules.
#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace taksor::data {

// A fault in the source data; what() reads "FILE:LINE: reason" (or
// "FILE: reason" for a fault of the whole file).
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Images {
    std::vector<unsigned char> classification;  // vt1
    std::vector<unsigned char> correspondence;  // vt2
};

// The names of the two files in a data folder.
inline constexpr const char* kClassificationFile = "pkwiu2008.tsv";
inline constexpr const char* kCorrespondenceFile = "pkwiu2008-2004.tsv";

// Builds both images from the text of the two TSV files. The file names are
// used only in messages.
Images ConvertSources(const std::string& classificationTsv, const std::string& classificationName,
                      const std::string& correspondenceTsv, const std::string& correspondenceName);

// Reads the whole file; a missing file, a folder or a read error throws
// SourceError naming the file.
std::string ReadSourceFile(const std::filesystem::path& path);

// Reads and converts the two files.
Images ConvertFiles(const std::filesystem::path& classification, const std::filesystem::path& correspondence);

// Reads and converts kClassificationFile and kCorrespondenceFile of a folder.
Images ConvertFolder(const std::filesystem::path& folder);

} // namespace taksor::data
