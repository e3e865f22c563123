// The database alias file as an operator may have edited it: it loads or gives a clear error.
#include "AppError.h"
#include "DatabaseAlias.h"
#include "FuzzSupport.h"

#include <QDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString folder = [] {
        const QString path = FuzzSupport::scratchPath("program");
        QDir().mkpath(path);
        return path + QLatin1Char('/');
    }();
    FuzzSupport::writeFile(folder + QLatin1String(DatabaseAlias::FileName),
                           QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        const DatabaseAlias alias = DatabaseAlias::load(folder, QStringLiteral("QuarvoApp"));
        FuzzSupport::require(!alias.driver.isEmpty(), "a loaded alias names its driver");
        FuzzSupport::require(alias.connectTimeout > 0, "a loaded alias has a connect timeout");
    } catch (const AppError&) {
    }
    return 0;
}
