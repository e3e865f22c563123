#pragma once

#include "platform/ui/JobProgress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace shelvix::platform {

// The progress window of a long job: "Page N of M" with a bar and Cancel, shown only once the job
// has run for half a second, modal to the whole program while it shows. The job runs in slices
// of the event loop on the calling thread: each page lets the windows repaint, and once the
// window shows, the operator's input reaches it alone, so nothing else can start meanwhile.
class ProgressWindow : public JobProgress
{
public:
    ProgressWindow(const QString& title, QWidget* parent);
    ~ProgressWindow() override;

    bool advance(int done, int total) override;

    static constexpr int ShowAfterMs = 500;

private:
    QString m_title;
    QPointer<QWidget> m_parent;
    QProgressDialog* m_dialog = nullptr;
    QElapsedTimer m_clock;
};

} // namespace shelvix::platform
