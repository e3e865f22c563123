/*
 * An undo step that adds or removes a set of elements. The mode picks which of insert and remove
 * is redo, and undo runs the other. Each Placed entry carries the drawing-order index to restore.
 * Inserting selects the inserted elements, and removing clears the selection.
 */
#include "report/designer/ElementInsertCommand.h"

#include "report/designer/DesignDocument.h"

namespace shelvix::report {

ElementInsertCommand::ElementInsertCommand(DesignDocument& document, const QString& text, Mode mode,
                                           QList<Placed> elements)
    : QUndoCommand(text), m_document(document), m_mode(mode), m_elements(std::move(elements))
{
}

void ElementInsertCommand::insert()
{
    QStringList names;
    for (const Placed& placed : m_elements) {
        // Inserted in list order, so with ascending indices each earlier element is already back
        // in place when a later index is used.
        m_document.insertElementAt(placed.index, placed.element);
        names << placed.element.name;
    }
    m_document.setSelection(names);
}

void ElementInsertCommand::remove()
{
    // Removal goes by name; the stored indices are used only when inserting.
    for (const Placed& placed : m_elements)
        m_document.removeElement(placed.element.name);
    m_document.setSelection({});
}

void ElementInsertCommand::undo()
{
    m_mode == Mode::Insert ? remove() : insert();
}

void ElementInsertCommand::redo()
{
    m_mode == Mode::Insert ? insert() : remove();
}

} // namespace shelvix::report
