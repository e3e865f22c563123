#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace shelvix::fuzz {

// What the fuzz targets share: a file of this process to hand inputs to readers that open
// files, and the stop for a broken property (an abort, which libFuzzer reports with the input).
namespace FuzzSupport {

// A path in the temporary folder that belongs to this process, ending in name.
inline QString scratchPath(const char* name)
{
    return QStringLiteral("/tmp/shelvix-fuzz-%1-%2").arg(::getpid()).arg(QLatin1String(name));
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

[[noreturn]] inline void broken(const char* property)
{
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

inline void require(bool holds, const char* property)
{
    if (!holds)
        broken(property);
}

} // namespace FuzzSupport

} // namespace shelvix::fuzz
