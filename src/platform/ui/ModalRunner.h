#pragma once

#include <QString>
#include <memory>

class QDialog;
class QWidget;

namespace shelvix::platform {

class JobProgress;

// Shows the program's modal windows (print dialog, preview, designer). Tests replace it with a
// scripted runner that works the dialog and returns a result without blocking.
class ModalRunner
{
public:
    virtual ~ModalRunner() = default;
    // Shows the dialog modally and returns its result code.
    virtual int exec(QDialog& dialog) = 0;
    // Starts the progress window of a long job over parent (none for a job that ends quickly).
    virtual std::unique_ptr<JobProgress> startProgress(const QString& title, QWidget* parent) = 0;
};

} // namespace shelvix::platform
