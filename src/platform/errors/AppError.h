#pragma once

#include <QString>
#include <stdexcept>

namespace shelvix::platform {

// The errors that the program reports to the operator. Each carries the exact text the operator
// sees and a kind, which the fatal start-up box names. Handlers never catch them one by one: the
// event guard shows any of them in the standard error box and the program goes on.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString& message);

    QString message() const { return QString::fromUtf8(what()); }
    // A short name of the kind of error, e.g. "Database error".
    virtual QString kind() const { return QStringLiteral("Error"); }
};

// A data set was used in a state that does not allow the operation.
class DatabaseError : public AppError
{
public:
    using AppError::AppError;
    static DatabaseError closedDataset();
    QString kind() const override { return QStringLiteral("Database error"); }
};

// A text could not be converted to the value it should hold.
class ConversionError : public AppError
{
public:
    using AppError::AppError;
    static ConversionError notAnInteger(const QString& text);
    static ConversionError notAFloat(const QString& text);
    QString kind() const override { return QStringLiteral("Conversion error"); }
};

// A settings file or another file could not be written.
class WriteError : public AppError
{
public:
    using AppError::AppError;
    static WriteError unableToWrite(const QString& path);
    QString kind() const override { return QStringLiteral("Write error"); }
};

// A file the operation needs does not exist.
class FileNotFoundError : public AppError
{
public:
    using AppError::AppError;
    static FileNotFoundError fileNotFound(const QString& path);
    QString kind() const override { return QStringLiteral("File error"); }
};

// The system refused a file operation; the code is the system's error number.
class InOutError : public AppError
{
public:
    explicit InOutError(int code);
    int code() const { return m_code; }
    QString kind() const override { return QStringLiteral("I/O error"); }

private:
    int m_code;
};

} // namespace shelvix::platform
