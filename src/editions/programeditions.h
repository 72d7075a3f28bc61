// The editions the program shows: those of the data folder it was given,
// else the built-in ones; a folder that only adds editions of its own
// (editions.ini) adds them to the built-in ones. For the window and the
// command line alike.
#pragma once

#include "data/builtin.h"
#include "data/foldercache.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

namespace taksor::editions {

// The same with the built-in editions given (the window's library is handed
// them by the program).
inline std::vector<data::EditionSource> ProgramEditions(const std::vector<data::LoadedEdition>& folderEditions,
                                                        std::span<const data::EditionSource> builtin) {
    std::vector<data::EditionSource> sources;
    for (const data::LoadedEdition& e : folderEditions) sources.push_back(e.Source());
    if (sources.empty() || data::OnlyAddedEditions(folderEditions))
        for (const data::EditionSource& e : builtin) sources.push_back(e);
    return sources;
}

inline std::vector<data::EditionSource> ProgramEditions(const std::vector<data::LoadedEdition>& folderEditions) {
    return ProgramEditions(folderEditions, data::BuiltinEditions());
}

// A data folder's editions for the window, read and checked in full before
// it opens: each edition's tables are filled once here as the window will
// fill them, so that kept images they refuse are made anew from the files
// before the window has them (SourceError as LoadFolder and FillTables).
inline std::vector<data::LoadedEdition> WindowFolderEditions(const std::filesystem::path& folder,
                                                             const std::filesystem::path& cacheFolder) {
    std::vector<data::LoadedEdition> editions = data::LoadFolder(folder, cacheFolder);
    for (std::size_t i = 0; i < editions.size(); ++i)
        if (editions[i].fromCache) data::FillTables(editions, i, folder, cacheFolder);
    return editions;
}

} // namespace taksor::editions
