// The database alias file as an operator may have edited it: it loads or gives a clear error.
#include "FuzzSupport.h"
#include "platform/data/DatabaseAlias.h"
#include "platform/errors/AppError.h"

#include <QDir>
#include <cstdint>

using namespace shelvix;

// Every input replaces the alias file in one scratch folder per process. Only AppError counts as a
// clear error: any other exception leaves this function and libFuzzer reports it. A load that does
// return must name a driver and have a positive connect timeout, or the run aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The folder is made once per process. The trailing slash is needed because the file name is
    // appended to this string directly.
    static const QString folder = [] {
        const QString path = fuzz::FuzzSupport::scratchPath("program");
        QDir().mkpath(path);
        return path + QLatin1Char('/');
    }();
    fuzz::FuzzSupport::writeFile(folder + QLatin1String(platform::DatabaseAlias::FileName),
                                 QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        const platform::DatabaseAlias alias =
            platform::DatabaseAlias::load(folder, QStringLiteral("QuarvoApp"));
        fuzz::FuzzSupport::require(!alias.driver.isEmpty(), "a loaded alias names its driver");
        fuzz::FuzzSupport::require(alias.connectTimeout > 0,
                                   "a loaded alias has a connect timeout");
    } catch (const platform::AppError&) {
    }
    return 0;
}
