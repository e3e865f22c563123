#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable Qt values in GoogleTest's failure messages. GoogleTest finds a PrintTo through the
// value's own namespace, so for Qt's types these stay in the global one.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << '}';
}
