/*
 * An undo step that swaps whole element states. Undo and redo hand the stored before or after list
 * to the document's replaceElements, and consecutive commands with the same merge id can fold into
 * one step.
 */
#include "report/designer/ElementChangeCommand.h"

#include "report/designer/DesignDocument.h"

namespace shelvix::report {

ElementChangeCommand::ElementChangeCommand(DesignDocument& document, const QString& text,
                                           QList<ReportElement> before, QList<ReportElement> after,
                                           int mergeId)
    : QUndoCommand(text), m_document(document), m_before(std::move(before)),
      m_after(std::move(after)), m_mergeId(mergeId)
{
}

void ElementChangeCommand::undo()
{
    m_document.replaceElements(m_before);
}

void ElementChangeCommand::redo()
{
    m_document.replaceElements(m_after);
}

bool ElementChangeCommand::mergeWith(const QUndoCommand* other)
{
    // The static_cast relies on QUndoStack offering a merge only to a command with the same id(),
    // and a merge id of -1 is never merged.
    const auto* next = static_cast<const ElementChangeCommand*>(other);
    // Merging needs the same elements by name in the same order. The merged step keeps its own
    // before state and takes the newer after state, so a run of nudges undoes as one step.
    if (next->m_after.size() != m_after.size())
        return false;
    for (int i = 0; i < m_after.size(); ++i)
        if (next->m_after[i].name != m_after[i].name)
            return false;
    m_after = next->m_after;
    return true;
}

} // namespace shelvix::report
