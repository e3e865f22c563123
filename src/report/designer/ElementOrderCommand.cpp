/*
 * An undo step for the band's drawing order. It stores the whole order before and after as lists
 * of element names and hands one or the other to the document's setOrder.
 */
#include "report/designer/ElementOrderCommand.h"

#include "report/designer/DesignDocument.h"

namespace shelvix::report {

ElementOrderCommand::ElementOrderCommand(DesignDocument& document, const QString& text,
                                         QStringList before, QStringList after)
    : QUndoCommand(text), m_document(document), m_before(std::move(before)),
      m_after(std::move(after))
{
}

void ElementOrderCommand::undo()
{
    m_document.setOrder(m_before);
}

void ElementOrderCommand::redo()
{
    m_document.setOrder(m_after);
}

} // namespace shelvix::report
