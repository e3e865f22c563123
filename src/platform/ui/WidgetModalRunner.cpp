#include "platform/ui/WidgetModalRunner.h"

#include <QDialog>

namespace shelvix::platform {

int WidgetModalRunner::exec(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace shelvix::platform
