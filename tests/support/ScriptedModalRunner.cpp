#include "support/ScriptedModalRunner.h"

#include <QDialog>

namespace shelvix::test {

int ScriptedModalRunner::exec(QDialog& dialog)
{
    m_shown.push_back(dialog.objectName());
    if (m_steps.empty())
        return QDialog::Rejected;
    Step step = std::move(m_steps.front());
    m_steps.erase(m_steps.begin());
    return step(dialog);
}

} // namespace shelvix::test
