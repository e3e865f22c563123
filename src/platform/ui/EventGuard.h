#pragma once

#include "platform/ui/StandardErrorBox.h"
#include "platform/ui/UiServices.h"

#include <QString>
#include <exception>
#include <utility>

namespace shelvix::platform {

// Runs an event handler so that no exception crosses the event loop: an error abandons the
// handler where it stood and is shown in the standard error box; the program goes on.
class EventGuard
{
public:
    explicit EventGuard(UiServices& ui) : m_ui(ui) {}

    template <class Handler> bool run(Handler&& handler) noexcept
    {
        try {
            std::forward<Handler>(handler)();
            return true;
        } catch (const std::exception& error) {
            report(error);
        } catch (...) {
            reportUnknown();
        }
        return false;
    }

    // A slot-ready wrapper: guard.wrap([this] { BitBtn2Click(); }).
    template <class Handler> auto wrap(Handler handler)
    {
        return [this, handler = std::move(handler)](auto&&...) { run(handler); };
    }

private:
    void report(const std::exception& error) noexcept;
    void reportUnknown() noexcept;

    UiServices& m_ui;
};

} // namespace shelvix::platform
