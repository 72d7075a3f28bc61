#include "foldercache.h"

#include "common/hash64.h"
#include "common/mappedfile.h"
#include "common/wholefile.h"
#include "data/image.h"
#include "wordforms/wordforms.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace taksor::data {
namespace {

namespace fs = std::filesystem;

// A cache file: a header, then the positions image, the key image and the
// index of the positions' description words (wordforms::Index).
// All numbers little-endian:
//   8 bytes "TAKSORC\n", u32 layout of this file, u32 converter version,
//   u32 image layout version, u32 word index layout version,
//   u32 edition id length, the id,
//   per source file (the positions', then the key's): u32 path length, the
//   path (UTF-8), u64 size, i64 modification time, u64 hash of the contents,
//   u64 size and u64 hash of the positions image, the same of the key image
//   and of the word index, zeros to a multiple of 8 bytes.
// The file is exactly as long as its header and the three images. The header
// needs no hash of its own: each of its fields is compared with the value it
// must have, the zeros included, so that a damaged byte anywhere in it makes
// the file be made anew.
constexpr std::string_view kMagic = "TAKSORC\n";
constexpr std::uint32_t kCacheLayout = 3;

// What identifies a source file's contents.
struct SourceKey {
    std::string path; // absolute, UTF-8
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::uint64_t hash = 0;
    bool operator==(const SourceKey&) const = default;
};

std::string Utf8(const fs::path& p) {
    const std::u8string s = p.generic_u8string();
    return {s.begin(), s.end()};
}

fs::path AbsolutePath(const fs::path& p) {
    std::error_code ec;
    const fs::path a = fs::absolute(p, ec);
    return ec ? fs::path() : a.lexically_normal();
}

// Path, size and time of the file as it is now (its hash is left 0);
// nothing when it cannot be looked at.
std::optional<SourceKey> StatSource(const fs::path& path) {
    std::error_code ec;
    SourceKey k;
    const fs::path absolute = AbsolutePath(path);
    if (absolute.empty() || !fs::is_regular_file(absolute, ec)) return std::nullopt;
    k.path = Utf8(absolute);
    k.size = fs::file_size(absolute, ec);
    if (ec) return std::nullopt;
    const auto time = fs::last_write_time(absolute, ec);
    if (ec) return std::nullopt;
    k.modified = static_cast<std::int64_t>(time.time_since_epoch().count());
    return k;
}

class HeaderWriter {
public:
    void U32(std::uint32_t v) { Put(v, 4); }
    void U64(std::uint64_t v) { Put(v, 8); }
    void Text(std::string_view s) {
        U32(static_cast<std::uint32_t>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    void Raw(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    std::vector<unsigned char> Finish() && {
        while (bytes_.size() % 8) bytes_.push_back(0);
        return std::move(bytes_);
    }

private:
    void Put(std::uint64_t v, int width) {
        for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    std::vector<unsigned char> bytes_;
};

// Reads a header; any read past the end makes it fail, never throw.
class HeaderReader {
public:
    explicit HeaderReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    std::size_t Offset() const { return at_; }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Get(4)); }
    std::uint64_t U64() { return Get(8); }
    std::string_view Raw(std::size_t n) {
        if (!Have(n)) return {};
        std::string_view s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return s;
    }
    std::string_view Text() { return Raw(U32()); }
    // The zeros to a multiple of 8 bytes; anything else there fails.
    void Align8() {
        for (char c : Raw((8 - at_ % 8) % 8))
            if (c != 0) ok_ = false;
    }

private:
    bool Have(std::size_t n) {
        if (!ok_ || bytes_.size() - at_ < n) ok_ = false;
        return ok_;
    }
    std::uint64_t Get(int width) {
        if (!Have(static_cast<std::size_t>(width))) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i) v |= std::uint64_t(bytes_[at_ + i]) << (8 * i);
        at_ += static_cast<std::size_t>(width);
        return v;
    }
    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

std::vector<unsigned char> CacheHeader(const EditionInfo& edition, std::uint32_t converterVersion,
                                       const std::array<SourceKey, 2>& sources, const Images& images) {
    HeaderWriter w;
    w.Raw(kMagic);
    w.U32(kCacheLayout);
    w.U32(converterVersion);
    w.U32(kImageVersion);
    w.U32(wordforms::kIndexVersion);
    w.Text(edition.id);
    for (const SourceKey& s : sources) {
        w.Text(s.path);
        w.U64(s.size);
        w.U64(static_cast<std::uint64_t>(s.modified));
        w.U64(s.hash);
    }
    w.U64(images.positions.size());
    w.U64(Hash64(images.positions.data(), images.positions.size()));
    w.U64(images.key.size());
    w.U64(Hash64(images.key.data(), images.key.size()));
    w.U64(images.words.size());
    w.U64(Hash64(images.words.data(), images.words.size()));
    return std::move(w).Finish();
}

// The hash of the file's whole contents, or nothing when it cannot be read.
// The file is mapped rather than copied: the hash then costs no more than
// reading the bytes once.
std::optional<std::uint64_t> HashOfFile(const std::string& utf8Path) {
    const auto file = MappedFile::Open(fs::path(std::u8string(utf8Path.begin(), utf8Path.end())));
    if (!file) return std::nullopt;
    return Hash64(file->Bytes());
}

// Runs the task on a thread of its own where one can be had, else when its
// result is asked for.
template <class Task>
std::future<bool> Beside(Task task) {
    try {
        return std::async(std::launch::async, task);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, task);
    }
}

// What a look at the cache file found.
enum class Kept {
    None,     // no file, or not for these files as they are now
    Damaged,  // a file not whole: cut short, longer, or bytes changed
    Images,   // the images, whole, for the files as they are now
};

// The index of the positions' description words, made with the images; none
// for positions the tables refuse (they say why when they are filled).
std::vector<unsigned char> WordIndexOf(const Images& images) {
    try {
        return wordforms::MakePositionsIndex(images.positions, wordforms::BuiltinLexicon());
    } catch (const ImageError&) {
        return {};
    }
}

// Looks at the cache file; with Kept::Images, the images are in `loaded`.
//
// The file is mapped, not copied (a copy would cost a large folder's start
// about half as much again). A mapped file cut short in place by another
// program would end this run at the first read past its new end (a bus
// error), and one rewritten in place would change the images under it; the
// program itself never does either: every cache file is written as a new
// file that takes the old one's name, which leaves a running program's
// mapping of the old file as it was. Only a user's own tool writing into the
// cache folder could, and the next run then finds the file damaged and makes
// it anew. On Windows a mapped file cannot be cut short at all.
Kept ReadCached(const fs::path& cacheFile, const EditionFiles& files, std::uint32_t converterVersion,
                std::optional<LoadedEdition>& loaded) {
    std::array<std::optional<SourceKey>, 2> now = {StatSource(files.positions), StatSource(files.key)};
    if (!now[0] || !now[1]) return Kept::None;
    std::shared_ptr<const MappedFile> file = MappedFile::Open(cacheFile);
    if (!file) return Kept::None;
    const auto bytes = file->Bytes();
    // Whether the file is whole is told before whether it is for these
    // files: a file being written by another program (which it never is in
    // place) would show here as damaged.
    HeaderReader r(bytes);
    if (r.Raw(kMagic.size()) != kMagic) return Kept::Damaged;
    if (r.U32() != kCacheLayout) return r.ok() ? Kept::None : Kept::Damaged;
    const std::uint32_t keptConverter = r.U32(), keptImage = r.U32(), keptIndex = r.U32();
    const std::string_view keptId = r.Text();
    std::array<SourceKey, 2> kept;
    for (SourceKey& s : kept) {
        s.path = std::string(r.Text());
        s.size = r.U64();
        s.modified = static_cast<std::int64_t>(r.U64());
        s.hash = r.U64();
    }
    const std::uint64_t positionsSize = r.U64(), positionsHash = r.U64();
    const std::uint64_t keySize = r.U64(), keyHash = r.U64();
    const std::uint64_t wordsSize = r.U64(), wordsHash = r.U64();
    r.Align8();
    if (!r.ok()) return Kept::Damaged;
    const std::size_t start = r.Offset();
    const std::size_t rest = bytes.size() - start;
    if (positionsSize > rest || keySize > rest - positionsSize || wordsSize != rest - positionsSize - keySize)
        return Kept::Damaged;
    if (keptConverter != converterVersion || keptImage != kImageVersion || keptIndex != wordforms::kIndexVersion ||
        keptId != files.info->id)
        return Kept::None;
    // The files: the cheap checks first, then their contents.
    for (std::size_t i = 0; i < 2; ++i)
        if (kept[i].path != now[i]->path || kept[i].size != now[i]->size || kept[i].modified != now[i]->modified)
            return Kept::None;
    // The kept images are hashed beside the files, on threads of their own
    // where they can be had: the images, the word index's hash and its check
    // take about as long as the files. The word index is read in place by
    // every search, with nothing checked then: it is checked whole here (an
    // index that passes its hash but not the check is an older program's
    // fault or a forged file, and is made anew as a damaged one is).
    const auto positions = bytes.subspan(start, static_cast<std::size_t>(positionsSize));
    const auto key = bytes.subspan(start + positions.size(), static_cast<std::size_t>(keySize));
    const auto words = bytes.subspan(start + positions.size() + key.size());
    std::future<bool> imagesChecked = Beside([=] { return Hash64(positions) == positionsHash && Hash64(key) == keyHash; });
    std::future<bool> wordsHashed = Beside([=] { return Hash64(words) == wordsHash; });
    std::future<bool> wordsChecked = Beside([=] { return wordforms::Index::Check(words).empty(); });
    bool sourcesSame = true;
    for (std::size_t i = 0; i < 2 && sourcesSame; ++i) sourcesSame = HashOfFile(kept[i].path) == kept[i].hash;
    const bool imagesWhole = imagesChecked.get(), wordsWhole = wordsHashed.get() && wordsChecked.get();
    if (!imagesWhole || !wordsWhole) return Kept::Damaged;
    if (!sourcesSame) return Kept::None;
    loaded = LoadedEdition{files.info, {positions, key, words}, std::move(file), true};
    return Kept::Images;
}

// Writes the file whole or not at all: into a file of its own first, which
// then takes the cache file's name in one step, so that a program reading
// the cache at the same time sees the old file or the new one. Whatever
// stands under the cache file's name (a pipe, say) is replaced. Any failure
// leaves no cache. Not synced to the disk: a file lost to a power cut is
// told by its hashes and made anew.
bool WriteCacheFile(const fs::path& cacheFile, const std::vector<unsigned char>& header, const Images& images) {
    std::error_code ec;
    fs::create_directories(cacheFile.parent_path(), ec);
    if (!fs::is_directory(cacheFile.parent_path(), ec)) return false;
    FileReplacement::Options options;
    options.durable = false;
    options.replaceSpecialFiles = true;
    FileReplacement out;
    if (out.Begin(cacheFile, options)) return false;
    for (const auto* part : {&header, &images.positions, &images.key, &images.words})
        if (out.Write({reinterpret_cast<const char*>(part->data()), part->size()})) return false;
    return !out.Finish();
}

} // namespace

fs::path UserCacheFolder() {
#ifdef _WIN32
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local && *local) return fs::path(local) / L"Taksor" / L"cache";
    return {};
#else
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "taksor";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".cache" / "taksor";
    return {};
#endif
}

bool OnlyAddedEditions(const std::vector<LoadedEdition>& editions) {
    if (editions.empty()) return false;
    for (const LoadedEdition& e : editions)
        for (const EditionInfo& builtin : KnownEditions())
            if (std::string_view(builtin.id) == e.info->id) return false;
    return true;
}

fs::path CacheFileFor(const fs::path& cacheFolder, const EditionFiles& files) {
    const std::string paths = Utf8(AbsolutePath(files.positions)) + '\n' + Utf8(AbsolutePath(files.key));
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%s.images", static_cast<unsigned long long>(Hash64(paths)),
                  files.info->id);
    return cacheFolder / name;
}

std::vector<LoadedEdition> LoadFolder(const fs::path& folder, const fs::path& cacheFolder, CacheUse* use,
                                      std::uint32_t converterVersion, const Refused& refused) {
    CacheUse counts;
    struct Pending {
        fs::path cacheFile;
        std::vector<unsigned char> header;
        std::shared_ptr<const Images> images;
    };
    std::vector<Pending> pending;
    std::vector<LoadedEdition> editions;
    for (const EditionFiles& files : FolderEditionFiles(folder)) {
        const fs::path cacheFile = cacheFolder.empty() ? fs::path() : CacheFileFor(cacheFolder, files);
        const bool wasRefused =
            std::find(refused.editions.begin(), refused.editions.end(), files.info) != refused.editions.end();
        if (wasRefused) {
            ++counts.refused;
        } else if (!cacheFile.empty()) {
            std::optional<LoadedEdition> cached;
            const Kept kept = ReadCached(cacheFile, files, converterVersion, cached);
            if (kept == Kept::Images) {
                editions.push_back(std::move(*cached));
                ++counts.read;
                continue;
            }
            if (kept == Kept::Damaged) ++counts.damaged;
        }
        // Converted as ConvertFiles does; each file's key is taken as it is
        // read, its time before its contents, so that a file changed
        // meanwhile is taken as changed the next time.
        std::array<std::optional<SourceKey>, 2> keys = {StatSource(files.positions), StatSource(files.key)};
        const std::string positionsTsv = ReadSourceFile(files.positions);
        const std::string keyTsv = ReadSourceFile(files.key);
        Images converted = ConvertEditionSources(*files.info, files.positions, positionsTsv, files.key, keyTsv);
        // The word index is made for the cache; without one it is made when
        // a search first needs it, as ever.
        if (!cacheFile.empty()) converted.words = WordIndexOf(converted);
        auto images = std::make_shared<const Images>(std::move(converted));
        ++counts.converted;
        // Made anew in place of images the tables refused: the new ones are
        // tried too, and if they fail as well the message says where the
        // first came from.
        if (wasRefused) {
            try {
                if (refused.check) refused.check({files.info, images->View()});
                else const Edition tables({files.info, images->View()});
            } catch (const ImageError& e) {
                throw SourceError(std::string(e.what()) + " (in the images converted from " + ShownPath(files.positions) +
                                  " after those kept in the cache file " + ShownPath(cacheFile) +
                                  " were refused as well)");
            }
        }
        editions.push_back({files.info, images->View(), images});
        if (cacheFile.empty() || !keys[0] || !keys[1] || images->words.empty()) continue;
        keys[0]->hash = Hash64(positionsTsv);
        keys[1]->hash = Hash64(keyTsv);
        pending.push_back({cacheFile, CacheHeader(*files.info, converterVersion, {*keys[0], *keys[1]}, *images), images});
    }
    // Every edition converted: the new images are kept.
    for (const Pending& p : pending)
        if (WriteCacheFile(p.cacheFile, p.header, *p.images)) ++counts.written;
    if (use) *use = counts;
    return editions;
}

std::unique_ptr<Edition> FillTables(std::vector<LoadedEdition>& editions, std::size_t index, const fs::path& folder,
                                    const fs::path& cacheFolder, CacheUse* use, const ImageCheck& check) {
    auto fill = [&check](const EditionSource& source) {
        if (check) check(source);
        return std::make_unique<Edition>(source);
    };
    const LoadedEdition& loaded = editions.at(index);
    if (!loaded.fromCache) return fill(loaded.Source());
    try {
        return fill(loaded.Source());
    } catch (const ImageError&) {
        // Kept images that pass their hashes but not the tables: made anew
        // from the files, once, in the cache too.
    }
    Refused refused{{loaded.info}, check};
    // Its kept images let go first: on Windows a mapped file cannot be
    // replaced.
    editions[index] = LoadedEdition{loaded.info, {}, nullptr, false};
    CacheUse again;
    editions = LoadFolder(folder, cacheFolder, &again, kConverterVersion, refused);
    if (use) *use = again;
    return fill(editions.at(index).Source());
}

} // namespace taksor::data
