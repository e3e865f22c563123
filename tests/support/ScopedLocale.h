#pragma once

#include <QLocale>

namespace shelvix::test {

// Sets the program's default locale for the life of the object and puts the one before back, so
// that a test of regional settings leaves the machine's own to the tests after it.
class ScopedLocale
{
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_before); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale m_before;
};

} // namespace shelvix::test
