// The cache of a data folder's converted images: whatever bytes stand in a
// cache file (arbitrary, or a real cache file with bytes changed, cut short
// or added), a load of the folder never throws and gives exactly the
// images the converter makes; a file it cannot take is made anew. The first
// input byte picks how the input makes the cache file.
#include "data/convert.h"
#include "data/foldercache.h"
#include "fuzz_check.h"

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
};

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
    switch (mode % 3) {
    case 0: file = rest; break; // any bytes
    case 1:                     // the real file, bytes changed from `at` on
        file = f.valid;
        for (std::size_t i = 0; i < rest.size() && at + i < file.size(); ++i) file[at + i] ^= rest[i];
        break;
    default: // the real file cut at `at`, the input after it
        file = f.valid.substr(0, at);
        file += rest;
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
    // Taken only when it is the real file byte for byte.
    FUZZ_CHECK(use.read == 0 || file == f.valid, "a changed cache file was taken");
    return 0;
}
