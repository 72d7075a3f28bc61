#include "builtin.h"

#include <cstddef>

namespace taksor::data {
namespace generated {
extern const unsigned char kClassificationImage[];
extern const std::size_t kClassificationImageSize;
extern const unsigned char kCorrespondenceImage[];
extern const std::size_t kCorrespondenceImageSize;
} // namespace generated

std::span<const unsigned char> ClassificationImage() {
    return {generated::kClassificationImage, generated::kClassificationImageSize};
}

std::span<const unsigned char> CorrespondenceImage() {
    return {generated::kCorrespondenceImage, generated::kCorrespondenceImageSize};
}

BuiltinTables::BuiltinTables() {
    // The images are part of the program: the tables read their texts there.
    vt1.LoadFromImage(ClassificationImage(), Table::Storage::Borrow);
    vt2.LoadFromImage(CorrespondenceImage(), Table::Storage::Borrow);
}

} // namespace taksor::data
