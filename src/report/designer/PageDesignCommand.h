#pragma once

#include "report/designer/PageDesign.h"

#include <QUndoCommand>

namespace shelvix::report {

class DesignDocument;

// Changes the page setup: paper, orientation, margins, columns and the label's height.
class PageDesignCommand : public QUndoCommand
{
public:
    PageDesignCommand(DesignDocument& document, PageDesign before, PageDesign after);

    void undo() override;
    void redo() override;

private:
    DesignDocument& m_document;
    PageDesign m_before;
    PageDesign m_after;
};

} // namespace shelvix::report
