// A data folder read through the cache of converted images: the first run
// converts and keeps the images, later runs take them from the cache, and
// any change to the files, the converter or the cache file itself makes the
// images anew from the files.
#include "data/foldercache.h"

#include "common/hash64.h"
#include "data/convert.h"
#include "data/edition.h"
#include "data/table.h"
#include "wordforms/wordforms.h"
#include "childprocess.h"
#include "forgedcache.h"
#include "scratchfiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using taksor::data::CacheUse;
using taksor::data::ConvertFolder;
using taksor::data::LoadFolder;
using taksor::data::EditionSource;
using taksor::data::ImageError;
using taksor::data::SourceError;
using taksor::testing::ReadBytes;
using taksor::testing::ScratchFolder;
using taksor::testing::WriteBytes;

namespace taksor::data {
void PrintTo(const CacheUse& u, std::ostream* os) {
    *os << "{read " << u.read << ", converted " << u.converted << ", written " << u.written << ", damaged "
        << u.damaged << ", refused " << u.refused << "}";
}
} // namespace taksor::data

namespace {

const std::string kPositions = "symbol\tdesc\n01\tROŚLINY\n01.1\tZBOŻA\n01.11\tZboża\n01.11.1\tPszenica\n02\tLASY\n";
const std::string kKey = "n8\tn4\n01.11.1\t01.11.11*\n01.11.1\t01.11.12\n";
// The 2015 edition has column names of its own in the key, n15 and n08 instead of n8 and n4.
const std::string kPositions2015 = "symbol\tdesc\n01\tUPRAWY\n01.1\tZIARNA\n";
const std::string kKey2015 = "n15\tn08\n01.1\t01.11\n";

std::string Bytes(std::span<const unsigned char> s) { return {s.begin(), s.end()}; }
std::string Bytes(const std::vector<unsigned char>& v) { return {v.begin(), v.end()}; }
// The word index a cache entry keeps with these images.
std::vector<unsigned char> WordsOf(const taksor::data::Images& images) {
    return taksor::wordforms::MakePositionsIndex(images.positions, taksor::wordforms::BuiltinLexicon());
}

// A data folder with both editions, and a cache folder beside it.
struct CacheFixture : ::testing::Test {
    ScratchFolder scratch{"taksor_cache_"};
    fs::path data = scratch.dir / "data";
    fs::path cache = scratch.dir / "cache";
    void SetUp() override {
        fs::create_directories(data);
        WriteBytes(data / "pkwiu2008.tsv", kPositions);
        WriteBytes(data / "pkwiu2008-2004.tsv", kKey);
        WriteBytes(data / "pkwiu2015.tsv", kPositions2015);
        WriteBytes(data / "pkwiu2015-2008.tsv", kKey2015);
    }
    CacheUse Load(std::uint32_t converterVersion = taksor::data::kConverterVersion) {
        CacheUse use;
        const auto loaded = LoadFolder(data, cache, &use, converterVersion);
        ExpectSameAsConverted(loaded);
        return use;
    }
    // The images loaded are byte for byte those the converter makes.
    void ExpectSameAsConverted(const std::vector<taksor::data::LoadedEdition>& loaded) {
        const auto converted = ConvertFolder(data);
        ASSERT_EQ(loaded.size(), converted.size());
        for (std::size_t i = 0; i < loaded.size(); ++i) {
            EXPECT_EQ(loaded[i].info, converted[i].info);
            EXPECT_EQ(Bytes(loaded[i].images.positions), Bytes(converted[i].images.positions));
            EXPECT_EQ(Bytes(loaded[i].images.key), Bytes(converted[i].images.key));
            // Made for a cache (without one, when a search first needs it).
            EXPECT_EQ(Bytes(loaded[i].images.words), cache.empty() ? "" : Bytes(WordsOf(converted[i].images)));
        }
    }
    std::vector<fs::path> CacheFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(cache, ec)) files.push_back(e.path());
        return files;
    }
    fs::path CacheFileOf2008() const {
        return taksor::data::CacheFileFor(cache, taksor::data::FolderEditionFiles(data).front());
    }
    // The size of the 2008 cache file's header: what comes before the images.
    std::size_t HeaderSizeOf2008() const {
        const auto images = ConvertFolder(data).front().images;
        return fs::file_size(CacheFileOf2008()) - images.positions.size() - images.key.size() - WordsOf(images).size();
    }
};

constexpr CacheUse kWrote{0, 2, 2};
constexpr CacheUse kReadBoth{2, 0, 0};
constexpr CacheUse kRebuilt2008{1, 1, 1};
constexpr CacheUse kDamaged2008{1, 1, 1, 1, 0};
constexpr CacheUse kRefused2008{1, 1, 1, 0, 1};

} // namespace

TEST(Hash64, KnownValues) {
    // XXH64 with seed 0; lengths around each of its steps (8-byte words,
    // a 4-byte word, single bytes, 32-byte stripes).
    const std::pair<std::string, std::uint64_t> cases[] = {
        {"", 0xEF46DB3751D8E999u},
        {"a", 0xD24EC4F1A98C6E5Bu},
        {"abc", 0x44BC2CF5AD770999u},
        {"Nobody inspects the spammish repetition", 0xFBCEA83C8A378BF1u},
        {"The quick brown fox jumps over the lazy dog", 0x0B242D361FDA71BCu},
    };
    for (const auto& [text, hash] : cases) EXPECT_EQ(taksor::Hash64(text), hash) << '"' << text << '"';
}

TEST_F(CacheFixture, FirstRunWritesTheCacheAndTheNextReadsIt) {
    EXPECT_EQ(Load(), kWrote);
    // One cache file for each edition.
    EXPECT_EQ(CacheFiles().size(), 2u);
    EXPECT_EQ(Load(), kReadBoth);
    EXPECT_EQ(Load(), kReadBoth);
    EXPECT_EQ(CacheFiles().size(), 2u); // no file left behind
}

TEST_F(CacheFixture, ImagesFromTheCacheOutliveTheCacheFile) {
    Load();
    // The call before this filled the cache, so these images come from it. They have to stay
    // readable after the files are gone, which means the loaded editions must keep hold of their
    // memory.
    const auto loaded = LoadFolder(data, cache);
    std::error_code ec; // a mapped file cannot be removed on Windows
    fs::remove_all(cache, ec);
    ExpectSameAsConverted(loaded);
}

TEST_F(CacheFixture, ChangedSourcesAreConvertedAgain) {
    struct Case {
        const char* what;
        std::string positions;
        bool keepTime; // the change keeps the file's size and time: only its contents tell
    };
    // "MORZ" is as long as "LASY", and the last case changes a single letter, so neither alters
    // the file's size. With the time put back too, a check of size and time alone would take the
    // old images.
    const Case cases[] = {
        {"a row more", kPositions + "02.1\tDrzewa\n", false},
        {"same size and time, other text", std::string(kPositions).replace(kPositions.find("LASY"), 4, "MORZ"), true},
        {"same size and time, one letter", std::string(kPositions).replace(kPositions.find("Pszenica"), 1, "p"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the cache in line with the good files again, since the case before left it
        // holding the changed text.
        Load();
        const fs::path file = data / "pkwiu2008.tsv";
        const auto time = fs::last_write_time(file);
        WriteBytes(file, c.positions);
        if (c.keepTime) {
            // Guards the case itself: if the size differed, it would no longer show that the
            // contents are compared.
            ASSERT_EQ(fs::file_size(file), kPositions.size());
            fs::last_write_time(file, time);
        }
        // The unchanged edition must not be converted along with the changed one.
        EXPECT_EQ(Load(), kRebuilt2008);
        EXPECT_EQ(Load(), kReadBoth);
        WriteBytes(file, kPositions); // back for the next case
    }
}

TEST_F(CacheFixture, DamagedCacheFilesAreRebuilt) {
    // Where the images start in the file, and where it ends.
    struct Parts {
        std::size_t positions, key, words, end;
    };
    struct Case {
        const char* what;
        void (*damage)(std::string&, const Parts&);
        CacheUse use = kDamaged2008;
    };
    const Case cases[] = {
        {"empty", [](std::string& b, const Parts&) { b.clear(); }},
        {"cut in the header", [](std::string& b, const Parts&) { b.resize(20); }},
        {"cut in the images", [](std::string& b, const Parts&) { b.resize(b.size() - 3); }},
        {"one byte more", [](std::string& b, const Parts&) { b.push_back('x'); }},
        {"a byte of the key image changed", [](std::string& b, const Parts& p) { b[p.words - 1] ^= 1; }},
        {"a byte of the header changed", [](std::string& b, const Parts&) { b[12] ^= 1; }, kRebuilt2008}, // another converter's
        {"a byte of the positions image changed",
         [](std::string& b, const Parts& p) { b[p.positions + (p.key - p.positions) * 2 / 3] ^= 0x40; }},
        {"a byte of the word index changed", [](std::string& b, const Parts& p) { b[(p.words + p.end) / 2] ^= 0x40; }},
        {"the word index's last byte changed", [](std::string& b, const Parts&) { b.back() ^= 1; }},
        {"not a cache file", [](std::string& b, const Parts&) { b = "symbol\tdesc\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        const fs::path file = CacheFileOf2008();
        std::string bytes = ReadBytes(file);
        ASSERT_GT(bytes.size(), 100u);
        const auto images = ConvertFolder(data).front().images;
        const std::size_t start = HeaderSizeOf2008();
        const Parts parts{start, start + images.positions.size(), start + images.positions.size() + images.key.size(),
                          bytes.size()};
        ASSERT_LT(parts.words, parts.end);
        c.damage(bytes, parts);
        WriteBytes(file, bytes);
        EXPECT_EQ(Load(), c.use);
        EXPECT_EQ(Load(), kReadBoth);
    }
}

// A word index that passes its hash but not its own check (an older
// program's fault, or a forged file) is made anew as a damaged file is,
// and the new one is read the next time.
TEST_F(CacheFixture, AWordIndexThatPassesItsHashButNotItsCheckIsMadeAnew) {
    struct Case {
        const char* what;
        std::size_t at; // from the index's start; past its end: from its end
        unsigned char byte;
    };
    const Case cases[] = {
        {"its first byte", 0, 'X'},
        {"its layout", 8, 99},
        {"its count of rows", 16, 0xFF},
        {"a word of its last stem key", ~std::size_t{0}, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        const fs::path file = CacheFileOf2008();
        std::string bytes = ReadBytes(file);
        const auto images = ConvertFolder(data).front().images;
        const std::vector<unsigned char> words = WordsOf(images);
        const std::size_t start = HeaderSizeOf2008() + images.positions.size() + images.key.size();
        ASSERT_EQ(start + words.size(), bytes.size());
        // The header's size and hash of the word index, found by value.
        std::string field(16, '\0');
        const std::uint64_t size = words.size(), hash = taksor::Hash64(words.data(), words.size());
        std::memcpy(field.data(), &size, 8); // little-endian machines only, as the test data
        std::memcpy(field.data() + 8, &hash, 8);
        const std::size_t at = bytes.find(field);
        ASSERT_LT(at, HeaderSizeOf2008());
        bytes[c.at < words.size() ? start + c.at : bytes.size() - 1] = static_cast<char>(c.byte);
        const std::uint64_t forged = taksor::Hash64(bytes.data() + start, words.size());
        std::memcpy(bytes.data() + at + 8, &forged, 8);
        WriteBytes(file, bytes);
        EXPECT_EQ(Load(), kDamaged2008);
        EXPECT_EQ(Load(), kReadBoth);
    }
}

// A file not whole is told as damaged before it is told to be for another
// converter: a run finds a file another program is writing (were it
// written in place) damaged, whatever that program's version.
TEST_F(CacheFixture, ACacheFileNotWholeIsDamagedWhateverItsVersion) {
    const std::uint32_t version = taksor::data::kConverterVersion;
    EXPECT_EQ(Load(version + 1), kWrote);
    const fs::path file = CacheFileOf2008();
    std::string bytes = ReadBytes(file);
    bytes.resize(bytes.size() - 10);
    WriteBytes(file, bytes);
    EXPECT_EQ(Load(version), (CacheUse{0, 2, 2, 1, 0}));
}

TEST_F(CacheFixture, ACacheOfAnotherConverterVersionIsRebuilt) {
    const std::uint32_t version = taksor::data::kConverterVersion;
    // Fills the cache as another converter version would. The next load then finds files for both
    // editions but may use neither, although the sources are the same.
    EXPECT_EQ(Load(version + 1), kWrote);
    EXPECT_EQ(Load(version), kWrote);
    EXPECT_EQ(Load(version), kReadBoth);
}

TEST_F(CacheFixture, FilesOfAnotherFolderHaveCachesOfTheirOwn) {
    Load();
    const fs::path other = scratch.dir / "other";
    // The copy has the same file names, so the names alone must not decide which cache file is
    // used.
    fs::copy(data, other);
    WriteBytes(other / "pkwiu2008.tsv", kPositions + "03\tRYBY\n");
    CacheUse use;
    // LoadFolder is called directly because Load reads the fixture's own folder.
    const auto loaded = LoadFolder(other, cache, &use);
    EXPECT_EQ(use, kWrote);
    EXPECT_EQ(Bytes(loaded[0].images.positions), Bytes(ConvertFolder(other)[0].images.positions));
    // Caching the other folder must not have replaced the files of the first; two folders with two
    // editions each make four.
    EXPECT_EQ(Load(), kReadBoth);
    EXPECT_EQ(CacheFiles().size(), 4u);
}

TEST_F(CacheFixture, WithoutAWritableCacheFolderThereIsNoCache) {
    WriteBytes(scratch.dir / "file", "x");
    // A plain file in place of the folder, a folder below a plain file, and an empty path.
    const fs::path unusable[] = {scratch.dir / "file", scratch.dir / "file" / "cache", fs::path()};
    for (const fs::path& folder : unusable) {
        SCOPED_TRACE(folder.string());
        cache = folder;
        // Both editions are converted and none is written, without an error. The second load gives
        // the same result because the first could leave nothing behind.
        EXPECT_EQ(Load(), (CacheUse{0, 2, 0}));
        EXPECT_EQ(Load(), (CacheUse{0, 2, 0}));
    }
    // The file standing in the folder's place must not be overwritten.
    EXPECT_EQ(ReadBytes(scratch.dir / "file"), "x");
}

TEST_F(CacheFixture, SourceFaultsAreReportedAndNothingIsCached) {
    struct Case {
        const char* file;
        std::string text;
        std::string message; // after the folder
    };
    const Case cases[] = {
        {"pkwiu2008.tsv", kPositions + "02.11\tx\n", "pkwiu2008.tsv:7: the parent \"02.1\" of symbol \"02.11\" is missing"},
        {"pkwiu2008-2004.tsv", kKey + "09.1\t01\n", "pkwiu2008-2004.tsv:4: the 2008 code \"09.1\" is not a symbol of the classification"},
        {"pkwiu2015-2008.tsv", "n15\tn08\n", "pkwiu2015-2008.tsv:1: the file has a header but no rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string good = ReadBytes(data / c.file);
        WriteBytes(data / c.file, c.text);
        std::string message = "no error";
        try {
            LoadFolder(data, cache);
        } catch (const SourceError& e) {
            message = e.what();
        }
        // Joining the folder with the message puts the path in front, as the converter reports it.
        EXPECT_EQ(message, (data / c.message).string());
        // In the last case the 2008 edition is good and only the 2015 key is at fault; even then
        // no cache file may be left for 2008.
        EXPECT_TRUE(CacheFiles().empty());
        WriteBytes(data / c.file, good);
    }
    // A fault found after an edition came from the cache is reported all the same.
    EXPECT_EQ(Load(), kWrote);
    // Only the 2015 source is spoiled, so the 2008 edition can still come from the cache when the
    // fault is met.
    WriteBytes(data / "pkwiu2015.tsv", "symbol\tdesc\n01\t\n");
    try {
        LoadFolder(data, cache);
        // Reached only when LoadFolder did not throw.
        ADD_FAILURE() << "no error";
    } catch (const SourceError& e) {
        EXPECT_EQ(std::string(e.what()), (data / "pkwiu2015.tsv").string() + ":2: the description of symbol \"01\" is empty");
    }
}

TEST_F(CacheFixture, FolderFaultsAreThoseOfTheConverter) {
    auto message = [&](const fs::path& folder) {
        try {
            LoadFolder(folder, cache);
        } catch (const SourceError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message(scratch.dir / "none"), (scratch.dir / "none").string() + ": no such folder");
    EXPECT_EQ(message(data / "pkwiu2008.tsv"), (data / "pkwiu2008.tsv").string() + ": not a folder");
    // An edition with just one of its two files is a fault, whereas one with neither file is
    // simply left out, as the converter's folder test shows.
    fs::remove(data / "pkwiu2015-2008.tsv");
    EXPECT_EQ(message(data), (data / "pkwiu2015-2008.tsv").string() + ": no such file");
    EXPECT_TRUE(CacheFiles().empty());
}

#ifndef _WIN32
TEST(UserCacheFolder, FollowsTheEnvironment) {
    // Each case sets XDG_CACHE_HOME and HOME (nullptr: unset).
    struct Case {
        const char* xdg;
        const char* home;
        fs::path folder;
    };
    // XDG_CACHE_HOME wins when it is absolute; unset, empty or relative it gives way to .cache
    // below HOME. With neither variable the result is an empty path, which LoadFolder takes as no
    // cache.
    const Case cases[] = {
        {"/var/cache/u", "/home/u", "/var/cache/u/taksor"},
        {nullptr, "/home/u", "/home/u/.cache/taksor"},
        {"", "/home/u", "/home/u/.cache/taksor"},
        {"relative/cache", "/home/u", "/home/u/.cache/taksor"}, // only an absolute path counts
        {nullptr, nullptr, fs::path()},
    };
    const char* const names[] = {"XDG_CACHE_HOME", "HOME"};
    // An optional keeps an unset variable apart from an empty one. The values are copied, as the
    // pointer from getenv may not outlast the setenv calls below.
    std::optional<std::string> saved[2];
    for (int i = 0; i < 2; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    for (const Case& c : cases) {
        const char* values[] = {c.xdg, c.home};
        for (int i = 0; i < 2; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(taksor::data::UserCacheFolder(), c.folder) << (c.xdg ? c.xdg : "(unset)");
    }
    // Puts the environment back for the other tests in this process, removing the variables that
    // were not set before.
    for (int i = 0; i < 2; ++i) saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}
#endif

// Every byte of a cache file's header is compared with what it must be (its
// fields with the values they stand for, the zeros that fill it to a
// multiple of 8 with zeros): a change to any one of them makes the images
// anew. This is why the header carries no hash of its own.
TEST_F(CacheFixture, AChangeToAnyByteOfTheHeaderMakesTheImagesAnew) {
    Load();
    const std::size_t header = HeaderSizeOf2008();
    ASSERT_GT(header, 100u);
    ASSERT_EQ(header % 8, 0u);
    for (std::size_t at = 0; at < header; ++at) {
        SCOPED_TRACE("byte " + std::to_string(at));
        const fs::path file = CacheFileOf2008();
        std::string bytes = ReadBytes(file);
        bytes[at] ^= 0x04;
        WriteBytes(file, bytes);
        const CacheUse use = Load();
        EXPECT_EQ(use.read, 1);
        EXPECT_EQ(use.converted, 1);
        if (HasFailure()) break;
    }
    EXPECT_EQ(Load(), kReadBoth);
}

// A cache file that passes its hashes but whose positions image the tables
// refuse (here forged: the image's layout version changed, and its hash in
// the header made to match): filling the tables makes the images anew from
// the files at once and without a message, and the next run reads the new
// file.
TEST_F(CacheFixture, ImagesTheTablesRefuseAreMadeAnewOnce) {
    Load();
    const fs::path file = CacheFileOf2008();
    const std::string bytes = taksor::testing::ForgeKeptPositions(file, ConvertFolder(data).front().images.View());
    ASSERT_FALSE(bytes.empty());

    CacheUse use;
    auto loaded = LoadFolder(data, cache, &use);
    EXPECT_EQ(use, kReadBoth); // its hashes pass
    ASSERT_TRUE(loaded[0].fromCache);
    EXPECT_THROW(taksor::data::Edition{loaded[0].Source()}, ImageError);
    const auto tables = taksor::data::FillTables(loaded, 0, data, cache, &use);
    EXPECT_EQ(use, kRefused2008);
    EXPECT_EQ(tables->positions.RowCount(), 5u);
    EXPECT_FALSE(loaded[0].fromCache);
    ExpectSameAsConverted(loaded);
    EXPECT_EQ(Load(), kReadBoth);
    EXPECT_NE(ReadBytes(file), bytes);
}

// When the images made anew are refused too, the message names the cache
// file the first came from. Images converted in this run and refused are
// the tables' fault as ever, with their own message.
TEST_F(CacheFixture, ImagesRefusedAgainAfterTheyWereMadeAnewNameTheCache) {
    int tried = 0;
    auto refuse = [&tried](const EditionSource&) {
        ++tried;
        throw ImageError("vt1: damaged image at byte offset 6: test");
    };
    CacheUse use;
    auto converted = LoadFolder(data, cache, &use);
    EXPECT_EQ(use, kWrote);
    EXPECT_THROW(taksor::data::FillTables(converted, 0, data, cache, &use, refuse), ImageError);
    EXPECT_EQ(tried, 1);
    auto loaded = LoadFolder(data, cache, &use);
    EXPECT_EQ(use, kReadBoth);
    try {
        taksor::data::FillTables(loaded, 0, data, cache, &use, refuse);
        ADD_FAILURE() << "no error";
    } catch (const SourceError& e) {
        EXPECT_EQ(std::string(e.what()), "vt1: damaged image at byte offset 6: test (in the images converted from " +
                                             (data / "pkwiu2008.tsv").string() +
                                             " after those kept in the cache file " + CacheFileOf2008().string() +
                                             " were refused as well)");
    }
    EXPECT_EQ(tried, 3); // the images converted, those kept, those made anew
    // Refused only as kept: made anew without a message.
    loaded = LoadFolder(data, cache, &use);
    bool refusedOnce = false;
    auto once = [&refusedOnce](const EditionSource&) {
        if (!refusedOnce) {
            refusedOnce = true;
            throw ImageError("refused");
        }
    };
    EXPECT_NO_THROW(taksor::data::FillTables(loaded, 0, data, cache, &use, once));
    EXPECT_EQ(use, kRefused2008);
    EXPECT_EQ(Load(), kReadBoth);
}

// Two runs at once, each of which finds the other's images (another
// converter version) and writes its own over them: neither ever reads a
// cache file that is not whole (a file written in place would be seen half
// written), and each gets the images the converter makes.
TEST_F(CacheFixture, RunsReadingWhileOthersWriteNeverSeeAHalfFile) {
    // A larger folder, whose images take many writes.
    std::string positions = "symbol\tdesc\n";
    for (int a = 1; a <= 30; ++a) {
        char s[16];
        std::snprintf(s, sizeof s, "%02d", a);
        positions += std::string(s) + "\tSekcja " + s + " " + std::string(60, 'x') + "\n";
        for (int b = 1; b <= 6; ++b) {
            const std::string l2 = std::string(s) + "." + std::to_string(b);
            positions += l2 + "\tDzia\xC5\x82 " + l2 + " " + std::string(80, 'y') + "\n";
            for (int c = 1; c <= 6; ++c) {
                const std::string l3 = l2 + std::to_string(c);
                positions += l3 + "\tGrupa " + l3 + " " + std::string(100, 'z') + "\n";
            }
        }
    }
    WriteBytes(data / "pkwiu2008.tsv", positions);
    WriteBytes(data / "pkwiu2008-2004.tsv", "n8\tn4\n01.1\t01.11\n");
    const auto converted = ConvertFolder(data);
    const std::uint32_t version = taksor::data::kConverterVersion;
    constexpr int kRounds = 60;
    std::atomic<int> damaged{0}, differ{0}, faults{0};
    auto run = [&](std::uint32_t converterVersion) {
        for (int r = 0; r < kRounds; ++r) {
            try {
                CacheUse use;
                const auto loaded = LoadFolder(data, cache, &use, converterVersion);
                damaged += use.damaged;
                for (std::size_t i = 0; i < loaded.size(); ++i)
                    if (Bytes(loaded[i].images.positions) != Bytes(converted[i].images.positions) ||
                        Bytes(loaded[i].images.key) != Bytes(converted[i].images.key))
                        ++differ;
            } catch (const std::exception&) {
                ++faults;
            }
        }
    };
    std::thread other(run, version + 1);
    run(version);
    other.join();
    EXPECT_EQ(damaged.load(), 0);
    EXPECT_EQ(differ.load(), 0);
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(CacheFiles().size(), 2u); // no new file left behind
}

// A run holds the images it took from the cache (mapped) while another run
// writes new ones: the new file takes the old one's name, and the first
// run's images stay as they were (on Windows a mapped file cannot be
// replaced, and stays). The program never cuts a cache file short or
// writes one in place (which would end a run holding it with a bus error):
// the test above shows a run never sees such a file.
TEST_F(CacheFixture, ImagesHeldWhileTheCacheIsWrittenAnewStayAsTheyWere) {
    Load();
    CacheUse use;
    const auto held = LoadFolder(data, cache, &use);
    EXPECT_EQ(use, kReadBoth);
#ifdef _WIN32
    EXPECT_EQ(Load(taksor::data::kConverterVersion + 1), (CacheUse{0, 2, 0}));
    ExpectSameAsConverted(held);
    EXPECT_EQ(Load(), kReadBoth);
#else
    EXPECT_EQ(Load(taksor::data::kConverterVersion + 1), kWrote);
    ExpectSameAsConverted(held);
    EXPECT_EQ(Load(), kWrote);
#endif
}

#ifndef _WIN32
// Named pipes where a cache file or a data file should be are never waited
// on: a pipe in the cache is replaced by the images, a data file that is a
// pipe is refused with a message.
TEST_F(CacheFixture, NamedPipesAreNotWaitedOn) {
    Load();
    const fs::path entry = CacheFileOf2008();
    fs::remove(entry);
    ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
    auto outcome = taksor::testing::RunInChild([&] {
        CacheUse use;
        LoadFolder(data, cache, &use);
        return use == kRebuilt2008 ? 0 : 2;
    });
    ASSERT_TRUE(outcome.finished) << "waited on the pipe in the cache";
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(fs::is_regular_file(entry));
    EXPECT_EQ(Load(), kReadBoth);

    const fs::path source = data / "pkwiu2015.tsv";
    fs::remove(source);
    ASSERT_EQ(mkfifo(source.c_str(), 0600), 0);
    outcome = taksor::testing::RunInChild([&] {
        try {
            LoadFolder(data, cache);
        } catch (const SourceError& e) {
            return std::string(e.what()) == source.string() + ": not a regular file (a named pipe or a device); "
                                                              "the data must be plain files" ? 0 : 3;
        }
        return 2;
    });
    ASSERT_TRUE(outcome.finished) << "waited on the pipe in the data folder";
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(fs::is_fifo(source));
}
#endif
