/*
 * An undo step for the page setup, always labelled "Page setup". It hands the whole PageDesign
 * before or after to the document's applyPageDesign, so the paper, margins, columns and band
 * height change together.
 */
#include "report/designer/PageDesignCommand.h"

#include "report/designer/DesignDocument.h"

namespace shelvix::report {

PageDesignCommand::PageDesignCommand(DesignDocument& document, PageDesign before, PageDesign after)
    : QUndoCommand(QStringLiteral("Page setup")), m_document(document), m_before(std::move(before)),
      m_after(std::move(after))
{
}

void PageDesignCommand::undo()
{
    m_document.applyPageDesign(m_before);
}

void PageDesignCommand::redo()
{
    m_document.applyPageDesign(m_after);
}

} // namespace shelvix::report
