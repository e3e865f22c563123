#pragma once

#include "report/model/ReportElement.h"

#include <QUndoCommand>

namespace shelvix::report {

class DesignDocument;

// Changes elements (found by name) from one state to another: moves, resizes, property edits,
// alignment. Commands with the same merge id over the same elements merge into one step.
class ElementChangeCommand : public QUndoCommand
{
public:
    ElementChangeCommand(DesignDocument& document, const QString& text, QList<ReportElement> before,
                         QList<ReportElement> after, int mergeId = -1);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    DesignDocument& m_document;
    QList<ReportElement> m_before;
    QList<ReportElement> m_after;
    int m_mergeId;
};

} // namespace shelvix::report
