// Turns the classification's UTF-8 TSV files into the two table images.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace taksor::tools {

// A fault in the source data; what() reads "FILE:LINE: reason".
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Images {
    std::vector<unsigned char> classification;  // vt1
    std::vector<unsigned char> correspondence;  // vt2
};

// Builds both images from the text of the two TSV files. The file names are
// used only in messages.
Images ConvertSources(const std::string& classificationTsv, const std::string& classificationName,
                      const std::string& correspondenceTsv, const std::string& correspondenceName);

// C++ source that defines both images as byte arrays.
std::string ImagesAsCpp(const Images& images);

} // namespace taksor::tools
