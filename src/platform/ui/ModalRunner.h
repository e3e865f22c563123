#pragma once

class QDialog;

namespace shelvix::platform {

// Shows the program's modal windows (print dialog, preview, designer). Tests replace it with a
// scripted runner that works the dialog and returns a result without blocking.
class ModalRunner
{
public:
    virtual ~ModalRunner() = default;
    // Shows the dialog modally and returns its result code.
    virtual int exec(QDialog& dialog) = 0;
};

} // namespace shelvix::platform
