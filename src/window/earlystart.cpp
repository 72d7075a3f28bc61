#include "window/earlystart.h"

#include "window/platform.h"

#include <system_error>
#include <utility>

#if defined(TAKSOR_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace taksor::window {

EarlyStart::EarlyStart(std::optional<data::EditionSource> editionSource) : editionSource_(editionSource) {
    InitPictures();
    try {
        thread_ = std::thread([this] {
#if defined(TAKSOR_HAVE_FONTCONFIG)
            // The toolkit's font database starts with this call, which parses
            // the configuration and maps the font caches; made here, the
            // toolkit's own call finds it done.
            FcInit();
#endif
            try {
                iconPictures_ = ApplicationIconPictures();
            } catch (...) {
                // Nothing is lost: the window reads the icon itself.
                iconPictures_.clear();
            }
            if (editionSource_) {
                try {
                    tables_ = std::make_unique<data::Edition>(*editionSource_);
                } catch (...) {
                    tablesError_ = std::current_exception();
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

QIcon EarlyStart::ApplicationIcon() {
    Wait();
    return iconPictures_.empty() ? window::ApplicationIcon() : window::ApplicationIcon(iconPictures_);
}

std::unique_ptr<data::Edition> EarlyStart::TakeTables() {
    Wait();
    if (tablesError_) std::rethrow_exception(std::exchange(tablesError_, nullptr));
    if (!tables_ && editionSource_) return std::make_unique<data::Edition>(*editionSource_);
    return std::move(tables_);
}

} // namespace taksor::window
