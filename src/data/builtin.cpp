#include "builtin.h"

#include <cstddef>

namespace taksor::data {
namespace generated {
extern const unsigned char* const kClassificationImage;
extern const std::size_t kClassificationImageSize;
extern const unsigned char* const kCorrespondenceImage;
extern const std::size_t kCorrespondenceImageSize;
} // namespace generated

std::span<const unsigned char> ClassificationImage() {
    return {generated::kClassificationImage, generated::kClassificationImageSize};
}

std::span<const unsigned char> CorrespondenceImage() {
    return {generated::kCorrespondenceImage, generated::kCorrespondenceImageSize};
}

TableImages BuiltinImages() { return {ClassificationImage(), CorrespondenceImage()}; }

BuiltinTables::BuiltinTables() : BuiltinTables(BuiltinImages()) {}

} // namespace taksor::data
