#include "window/earlystart.h"

#include <system_error>
#include <utility>

#if defined(TAKSOR_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace taksor::window {

EarlyStart::EarlyStart(std::optional<data::EditionSource> editionSource)
    : EarlyStart(editionSource ? std::vector{*editionSource} : std::vector<data::EditionSource>{}) {}

EarlyStart::EarlyStart(std::vector<data::EditionSource> editions)
    : sources_(std::move(editions)), tables_(sources_.size()), tablesErrors_(sources_.size()) {
    try {
        thread_ = std::thread([this] {
#if defined(TAKSOR_HAVE_FONTCONFIG)
            // The toolkit's font database starts with this call, which parses
            // the configuration and maps the font caches; made here, the
            // toolkit's own call finds it done.
            FcInit();
#endif
            for (std::size_t i = 0; i < sources_.size(); ++i) {
                try {
                    tables_[i] = std::make_unique<data::Edition>(sources_[i]);
                } catch (...) {
                    tablesErrors_[i] = std::current_exception();
                }
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: the work is done where it is needed.
    }
}

EarlyStart::~EarlyStart() { Wait(); }

void EarlyStart::Wait() {
    if (thread_.joinable()) thread_.join();
}

std::unique_ptr<data::Edition> EarlyStart::Take(std::size_t i) {
    Wait();
    if (tablesErrors_[i]) std::rethrow_exception(std::exchange(tablesErrors_[i], nullptr));
    // Without a thread the tables are read here.
    if (!tables_[i]) return std::make_unique<data::Edition>(sources_[i]);
    return std::move(tables_[i]);
}

std::unique_ptr<data::Edition> EarlyStart::TakeTables() { return sources_.empty() ? nullptr : Take(0); }

std::vector<std::unique_ptr<data::Edition>> EarlyStart::TakeAllTables() {
    std::vector<std::unique_ptr<data::Edition>> all;
    for (std::size_t i = 0; i < sources_.size(); ++i) all.push_back(Take(i));
    return all;
}

} // namespace taksor::window
