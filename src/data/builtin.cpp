#include "builtin.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace taksor::data {
namespace generated {
// One per built-in edition, written by the image maker (tools/mkimages.cpp).
struct BuiltinImages {
    const char* edition;
    const unsigned char* positions;
    std::size_t positionsSize;
    const unsigned char* key;
    std::size_t keySize;
    const unsigned char* words;
    std::size_t wordsSize;
};
extern const BuiltinImages kBuiltinImages[];
extern const std::size_t kBuiltinImageCount;
} // namespace generated

std::vector<EditionSource> BuiltinEditions() {
    std::vector<EditionSource> editions;
    for (const EditionInfo& info : KnownEditions())
        for (std::size_t i = 0; i < generated::kBuiltinImageCount; ++i) {
            const auto& g = generated::kBuiltinImages[i];
            if (std::string_view(g.edition) == info.id)
                editions.push_back({&info, {{g.positions, g.positionsSize}, {g.key, g.keySize}, {g.words, g.wordsSize}}});
        }
    return editions;
}

std::vector<EditionSource> BuiltinEditions(std::string_view classification) {
    std::vector<EditionSource> editions;
    for (const EditionSource& e : BuiltinEditions())
        if (classification == e.info->classification) editions.push_back(e);
    return editions;
}

EditionSource BuiltinSource(std::string_view id) {
    for (const EditionSource& e : BuiltinEditions())
        if (id == e.info->id) return e;
    throw std::out_of_range("no built-in edition " + std::string(id));
}

} // namespace taksor::data
