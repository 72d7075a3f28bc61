// Work of the window's start that needs no display, done on a thread of its
// own while the toolkit connects to the display and loads its plug-ins:
// reading the system's font configuration and reading the tables from their
// images. The window then finds them ready.
// Nothing here may use the toolkit: while the application object is being
// made, its plug-ins' search paths (which image readers, for one, look up)
// are rebuilt without a lock, and a reader on another thread meanwhile can
// crash the program.
#pragma once

#include "data/edition.h"

#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace taksor::window {

class EarlyStart {
public:
    // Starts the work; made before the application object. The tables are
    // read when their images are given; the images must outlive the tables.
    explicit EarlyStart(std::optional<data::EditionSource> editionSource = std::nullopt);
    // The same for several editions: the tables of each are read, in order,
    // so that the window finds ready whichever its settings show.
    explicit EarlyStart(std::vector<data::EditionSource> editions);
    ~EarlyStart();
    EarlyStart(const EarlyStart&) = delete;
    EarlyStart& operator=(const EarlyStart&) = delete;

    // Waits for the work to end. Safe to call more than once.
    void Wait();
    // The tables read from the images given (once); throws what reading
    // them threw. TakeTables gives the first edition's.
    std::unique_ptr<data::Edition> TakeTables();
    std::vector<std::unique_ptr<data::Edition>> TakeAllTables();

private:
    std::unique_ptr<data::Edition> Take(std::size_t i);

    std::vector<data::EditionSource> sources_;
    std::thread thread_;
    std::vector<std::unique_ptr<data::Edition>> tables_;
    std::vector<std::exception_ptr> tablesErrors_;
};

} // namespace taksor::window
