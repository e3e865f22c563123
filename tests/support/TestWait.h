#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace shelvix::test {

// Runs the event loop until the condition holds or the time is up; returns the condition.
template <class Condition> bool waitUntil(Condition condition, int milliseconds = 5000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace shelvix::test
