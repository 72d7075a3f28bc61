// The cache of a data folder's converted images: whatever bytes stand in a
// cache file (arbitrary, or a real cache file with bytes changed, cut short
// or added), a load of the folder never throws and gives exactly the
// images the converter makes, and the word index made from them; a file it
// cannot take is made anew. A word index taken passes its whole check, and
// searches over it read only inside it. The first input byte picks how the
// input makes the cache file; two of the ways change the word index and
// mend its hash, so that the index's own check is what refuses it.
#include "data/convert.h"
#include "data/foldercache.h"
#include "common/hash64.h"
#include "wordforms/wordforms.h"
#include "fuzz_check.h"

#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace taksor::data;

namespace {

struct Folder {
    fs::path data, cache, entry;
    std::vector<FolderEdition> converted;
    std::string valid; // the 2008 edition's cache file as the program writes it
    std::vector<unsigned char> words; // the word index it holds
    std::size_t wordsAt = 0;          // where the index starts in it
    std::size_t wordsField = 0;       // where the header keeps the index's size and hash
};

void Put64(std::string& bytes, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const Folder& TheFolder() {
    static const Folder folder = [] {
        Folder f;
        const fs::path root = fs::temp_directory_path() / ("taksor-fuzz-cache-" + std::to_string(getpid()));
        f.data = root / "data";
        f.cache = root / "cache";
        fs::remove_all(root);
        fs::create_directories(f.data);
        Write(f.data / "pkwiu2008.tsv", "symbol\tdesc\n01\tROŚLINY\n01.1\tZBOŻA\n01.11\tZboża\n01.11.1\tPszenica\n");
        Write(f.data / "pkwiu2008-2004.tsv", "n8\tn4\n01.11.1\t01.11.11*\n01.11.1\t01.11.12\n");
        f.converted = ConvertFolder(f.data);
        LoadFolder(f.data, f.cache);
        f.entry = CacheFileFor(f.cache, FolderEditionFiles(f.data).front());
        f.valid = Read(f.entry);
        FUZZ_CHECK(f.valid.size() > 64, "no cache file written");
        f.words = taksor::wordforms::MakePositionsIndex(f.converted[0].images.positions,
                                                         taksor::wordforms::BuiltinLexicon());
        FUZZ_CHECK(f.valid.size() > f.words.size(), "no word index kept");
        f.wordsAt = f.valid.size() - f.words.size();
        std::string field(16, '\0');
        Put64(field, 0, f.words.size());
        Put64(field, 8, taksor::Hash64(f.words.data(), f.words.size()));
        f.wordsField = f.valid.find(field);
        FUZZ_CHECK(f.wordsField < f.wordsAt, "the word index's hash not in the header");
        return f;
    }();
    return folder;
}

std::string Bytes(std::span<const unsigned char> s) { return {s.begin(), s.end()}; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Folder& f = TheFolder();
    taksor::fuzz::Input in(data, size);
    const std::uint8_t mode = in.Byte();
    const std::size_t at = (static_cast<std::size_t>(in.Byte()) << 8 | in.Byte()) % (f.valid.size() + 1);
    const std::string_view rest = in.Rest();
    std::string file;
    switch (mode % 5) {
    case 0: file = rest; break; // any bytes
    case 1:                     // the real file, bytes changed from `at` on
        file = f.valid;
        for (std::size_t i = 0; i < rest.size() && at + i < file.size(); ++i) file[at + i] ^= rest[i];
        break;
    case 2: // the real file cut at `at`, the input after it
        file = f.valid.substr(0, at);
        file += rest;
        break;
    case 3: // the real word index's bytes changed from `at` on, its hash mended
        file = f.valid;
        for (std::size_t i = 0; i < rest.size() && f.wordsAt + at % f.words.size() + i < file.size(); ++i)
            file[f.wordsAt + at % f.words.size() + i] ^= rest[i];
        Put64(file, f.wordsField + 8, taksor::Hash64(std::string_view(file).substr(f.wordsAt)));
        break;
    default: // the input as the word index, its size and hash mended
        file = f.valid.substr(0, f.wordsAt);
        file += rest;
        Put64(file, f.wordsField, rest.size());
        Put64(file, f.wordsField + 8, taksor::Hash64(rest));
        break;
    }
    Write(f.entry, file);
    CacheUse use;
    std::vector<LoadedEdition> loaded;
    try {
        loaded = LoadFolder(f.data, f.cache, &use);
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "the load threw: %s", e.what());
    }
    FUZZ_CHECK(loaded.size() == f.converted.size(), "%zu editions", loaded.size());
    FUZZ_CHECK(use.read + use.converted == 1, "read %d, converted %d", use.read, use.converted);
    FUZZ_CHECK(Bytes(loaded[0].images.positions) == Bytes(f.converted[0].images.positions), "other positions image");
    FUZZ_CHECK(Bytes(loaded[0].images.key) == Bytes(f.converted[0].images.key), "other key image");
    const std::span<const unsigned char> words = loaded[0].images.words;
    // Taken only when it is the real file byte for byte, or (its hash
    // mended) with a word index that passes its whole check.
    const bool forged = mode % 5 >= 3;
    FUZZ_CHECK(use.read == 0 || file == f.valid || forged, "a changed cache file was taken");
    FUZZ_CHECK(use.read == 0 || taksor::wordforms::Index::Check(words).empty(), "a word index taken that fails its check");
    if (use.read == 0)
        FUZZ_CHECK(Bytes(words) == Bytes(f.words), "other word index");
    // A search reads it as the program does, with its header checked only.
    const taksor::wordforms::Index index(words, taksor::wordforms::BuiltinLexicon(), false);
    for (const char* text : {"pszenica", "psenica", "zboza", "ROSLINY zboz", "zbo\xBF" "e"})
        for (const bool base : {false, true}) {
            taksor::wordforms::Options options;
            options.ignoreDiacritics = base;
            const auto found = index.Find(text, options);
            for (const auto& row : found.rows) {
                FUZZ_CHECK(row.row < index.RowCount(), "a row out of range");
                (void)index.Hint(found, row);
            }
        }
    return 0;
}
