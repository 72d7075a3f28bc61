// Runs an event handler so that no exception crosses the event loop: an
// error is shown (in a message box) and the program goes on with the next
// event.
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace taksor::window {

class ErrorGuard {
public:
    explicit ErrorGuard(std::function<void(const QString& message)> show) : show_(std::move(show)) {}

    template <class F>
    void Run(F&& handler) const {
        try {
            handler();
        } catch (const std::exception& e) {
            show_(QString::fromUtf8(e.what()));
        } catch (...) {
            show_(QStringLiteral("Nieznany błąd"));
        }
    }
    // A slot that runs the handler inside the guard.
    template <class F>
    auto Slot(F handler) const {
        return [guard = *this, handler] { guard.Run(handler); };
    }

private:
    std::function<void(const QString&)> show_;
};

} // namespace taksor::window
