#pragma once

#include <QDate>

namespace shelvix::labels {

// Where the label list takes today's date from: the system's local date, or a date fixed by
// setToday (tests, and runs that must price as of a given day).
class Clock
{
public:
    QDate today() const { return m_fixed.isValid() ? m_fixed : QDate::currentDate(); }
    // An invalid date goes back to the system's date.
    void setToday(const QDate& date) { m_fixed = date; }

private:
    QDate m_fixed;
};

} // namespace shelvix::labels
