#include "platform/ui/EventGuard.h"

namespace shelvix::platform {

void EventGuard::report(const std::exception& error) noexcept
{
    try {
        StandardErrorBox::show(m_ui, QString::fromUtf8(error.what()));
    } catch (...) {
        // Showing the box itself failed (out of memory); nothing more can be told.
    }
}

void EventGuard::reportUnknown() noexcept
{
    try {
        StandardErrorBox::show(m_ui, QStringLiteral("Unexpected error"));
    } catch (...) {
    }
}

} // namespace shelvix::platform
