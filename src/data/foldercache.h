// A data folder's editions, read through a cache of their converted images:
// the first start with a folder converts its files, indexes the positions'
// description words, and keeps the images and the index in the user's cache
// folder; later starts map the kept images, after checking
// that the files are still the same (path, size, modification time and a
// hash of their whole contents) and that the kept bytes are whole.
#pragma once

#include "convert.h"
#include "edition.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace taksor::data {

// An edition of a data folder, as converted or as kept in the cache.
struct LoadedEdition {
    const EditionInfo* info;
    EditionImages images;
    std::shared_ptr<const void> storage; // holds the bytes the images point to
    bool fromCache = false;              // the images kept in the cache, not converted now
    EditionSource Source() const { return {info, images}; }
};

// What a LoadFolder did, edition by edition.
struct CacheUse {
    int read = 0;      // images taken from the cache
    int converted = 0; // editions converted from their files
    int written = 0;   // images written to the cache
    int damaged = 0;   // cache files found not whole (cut short, changed), made anew
    int refused = 0;   // kept images the tables refused, made anew (FillTables)
    bool operator==(const CacheUse&) const = default;
};

// The user's cache folder for Taksor: $XDG_CACHE_HOME/taksor or
// ~/.cache/taksor, on Windows %LOCALAPPDATA%\Taksor\cache; empty when the
// environment names none.
std::filesystem::path UserCacheFolder();

// The editions of the folder, as ConvertFolder gives them (with the same
// faults, thrown as SourceError), read through the cache in cacheFolder.
// An empty cacheFolder, or one that cannot be made or written, means no
// cache. Images are written to the cache only when every edition of the
// folder converted without a fault. The converter's version is part of each
// image's key (tests give another to stand for an older program).
//
// Editions whose kept images the tables refused (`refused`, as FillTables
// gives them) are converted from their files whatever the cache holds, and
// the new images tried by the check (by default the tables filled from
// them); when it refuses those too, SourceError names the cache file.
using ImageCheck = std::function<void(const EditionSource&)>; // throws ImageError
struct Refused {
    std::vector<const EditionInfo*> editions;
    ImageCheck check;
};
std::vector<LoadedEdition> LoadFolder(const std::filesystem::path& folder, const std::filesystem::path& cacheFolder,
                                      CacheUse* use = nullptr, std::uint32_t converterVersion = kConverterVersion,
                                      const Refused& refused = {});

// The tables of editions[index], filled from its images. When the tables
// refuse images that came from the cache (they passed its hashes: an older
// program's fault, or a forged file), the folder is loaded again with that
// edition converted from its files, once (editions and the cache file are
// replaced), and the tables filled from the new images; if those are
// refused as well, SourceError gives the tables' message and names the
// cache file. Images converted in this run and refused throw ImageError as
// the tables do. The check (tests) runs before each filling; `use` gets the
// second load's counts, when there is one.
std::unique_ptr<Edition> FillTables(std::vector<LoadedEdition>& editions, std::size_t index,
                                    const std::filesystem::path& folder, const std::filesystem::path& cacheFolder,
                                    CacheUse* use = nullptr, const ImageCheck& check = {});

// Whether the editions are all ones a folder's editions.ini adds (none of
// them built in): the built-in editions then stay offered beside them.
bool OnlyAddedEditions(const std::vector<LoadedEdition>& editions);

// The file in cacheFolder that keeps the images of that edition of the folder.
std::filesystem::path CacheFileFor(const std::filesystem::path& cacheFolder, const EditionFiles& files);

} // namespace taksor::data
