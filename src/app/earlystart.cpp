#include "app/earlystart.h"

#include "app/platform.h"

#include <QPixmap>

#include <stdexcept>
#include <system_error>
#include <utility>

#if defined(TAKSOR_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace taksor::app {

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
                for (int size : ApplicationIconSizes()) {
                    QImage picture = PngPicture(ApplicationIconPicture(size));
                    if (picture.isNull()) throw std::runtime_error("icon picture");
                    iconPictures_.push_back(std::move(picture));
                }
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
    if (iconPictures_.empty()) return app::ApplicationIcon();
    QIcon icon;
    for (const QImage& picture : iconPictures_) icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

std::unique_ptr<data::BuiltinTables> EarlyStart::TakeTables() {
    Wait();
    if (tablesError_) std::rethrow_exception(std::exchange(tablesError_, nullptr));
    if (!tables_ && tableImages_) return std::make_unique<data::BuiltinTables>(*tableImages_);
    return std::move(tables_);
}

} // namespace taksor::app
