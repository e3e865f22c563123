#pragma once

#include "report/model/ReportElement.h"

#include <QUndoCommand>

namespace shelvix::report {

class DesignDocument;

// Adds elements at their positions in the band's drawing order, or (with Remove) takes them
// away; undo does the opposite.
class ElementInsertCommand : public QUndoCommand
{
public:
    enum class Mode
    {
        Insert,
        Remove
    };
    struct Placed
    {
        int index = 0;
        ReportElement element;
    };

    // Positions in ascending order.
    ElementInsertCommand(DesignDocument& document, const QString& text, Mode mode,
                         QList<Placed> elements);

    void undo() override;
    void redo() override;

private:
    void insert();
    void remove();

    DesignDocument& m_document;
    Mode m_mode;
    QList<Placed> m_elements;
};

} // namespace shelvix::report
