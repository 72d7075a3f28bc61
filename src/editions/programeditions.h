// The editions the program shows: those of the data folder it was given,
// else the built-in ones; a folder that only adds editions of its own
// (editions.ini) adds them to the built-in ones. For the window and the
// command line alike.
#pragma once

#include "data/builtin.h"
#include "data/foldercache.h"

#include <vector>

namespace taksor::editions {

inline std::vector<data::EditionSource> ProgramEditions(const std::vector<data::LoadedEdition>& folderEditions) {
    std::vector<data::EditionSource> sources;
    for (const data::LoadedEdition& e : folderEditions) sources.push_back(e.Source());
    if (sources.empty() || data::OnlyAddedEditions(folderEditions))
        for (const data::EditionSource& e : data::BuiltinEditions()) sources.push_back(e);
    return sources;
}

} // namespace taksor::editions
