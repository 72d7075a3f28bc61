#include "window/earlystart.h"

#include "window/platform.h"

#include <system_error>
#include <utility>

#if defined(TAKSOR_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace taksor::window {

EarlyStart::EarlyStart(std::optional<data::TableImages> tableImages) : tableImages_(tableImages) {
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
            if (tableImages_) {
                try {
                    tables_ = std::make_unique<data::BuiltinTables>(*tableImages_);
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

std::unique_ptr<data::BuiltinTables> EarlyStart::TakeTables() {
    Wait();
    if (tablesError_) std::rethrow_exception(std::exchange(tablesError_, nullptr));
    if (!tables_ && tableImages_) return std::make_unique<data::BuiltinTables>(*tableImages_);
    return std::move(tables_);
}

} // namespace taksor::window
