// The editions the program shows: those of the data folder it was given,
// else the built-in ones; a folder that only adds editions of its own
// (editions.ini) adds them to the built-in ones. For the window and the
// command line alike.
#pragma once

#include "data/builtin.h"
#include "data/foldercache.h"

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

} // namespace taksor::editions
