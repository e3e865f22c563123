#include "WidgetModalRunner.h"

#include <QDialog>

int WidgetModalRunner::exec(QDialog& dialog)
{
    return dialog.exec();
}
