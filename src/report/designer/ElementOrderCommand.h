#pragma once

#include <QStringList>
#include <QUndoCommand>

namespace shelvix::report {

class DesignDocument;

// Changes the drawing order of the band's elements (bring forward, send back), given as names.
class ElementOrderCommand : public QUndoCommand
{
public:
    ElementOrderCommand(DesignDocument& document, const QString& text, QStringList before,
                        QStringList after);

    void undo() override;
    void redo() override;

private:
    DesignDocument& m_document;
    QStringList m_before;
    QStringList m_after;
};

} // namespace shelvix::report
