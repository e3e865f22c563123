/*
 * Builds the texts the operator sees. Each factory fills a fixed English message with the
 * offending text, path or code.
 */
#include "platform/errors/AppError.h"

namespace shelvix::platform {

// The message is stored as UTF-8 through toStdString, and message() reads it back with fromUtf8,
// so non-ASCII text survives the round trip.
AppError::AppError(const QString& message) : std::runtime_error(message.toStdString()) {}

DatabaseError DatabaseError::closedDataset()
{
    return DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

ConversionError ConversionError::notAnInteger(const QString& text)
{
    return ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

ConversionError ConversionError::notAFloat(const QString& text)
{
    return ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

WriteError WriteError::unableToWrite(const QString& path)
{
    return WriteError(QStringLiteral("Unable to write to %1").arg(path));
}

FileNotFoundError FileNotFoundError::fileNotFound(const QString& path)
{
    return FileNotFoundError(QStringLiteral("File not found: %1").arg(path));
}

// For example, code 5 gives the text "I/O error 5"; the number itself is kept for code().
InOutError::InOutError(int code) : AppError(QStringLiteral("I/O error %1").arg(code)), m_code(code)
{
}

} // namespace shelvix::platform
