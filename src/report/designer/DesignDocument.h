#pragma once

#include "report/designer/PageDesign.h"
#include "report/model/ReportLayout.h"

#include <QObject>
#include <QStringList>
#include <QUndoStack>
#include <functional>

namespace shelvix::report {

// The layout that the designer edits, its undo stack and the selection. Elements are those of
// the detail band (the label), known by their names, which stay stable across undo and redo.
// Every change made through the edit operations is one undoable command; the raw setters are
// for the commands themselves and for a drag in progress (which pushes one command on release).
class DesignDocument : public QObject
{
    Q_OBJECT

public:
    explicit DesignDocument(ReportLayout layout, QObject* parent = nullptr);

    const ReportLayout& layout() const { return m_layout; }
    const QList<ReportElement>& elements() const;
    int indexOf(const QString& name) const;
    const ReportElement* element(const QString& name) const;
    PageDesign pageDesign() const;

    QUndoStack& undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }
    void markSaved() { m_undo.setClean(); }

    QStringList selection() const { return m_selection; }
    void setSelection(const QStringList& names);
    QList<ReportElement> selectedElements() const;

    // A name of the element kind's style that no element has yet ("ppDBText12", "ppLine1").
    QString uniqueName(ElementKind kind, const QStringList& taken = {}) const;

    // Undoable edits.
    void changeElements(const QString& text, const QList<ReportElement>& after);
    void editSelection(const QString& text, const std::function<void(ReportElement&)>& edit);
    // A drag ended: its live changes become one command (nothing when nothing moved).
    void commitDrag(const QString& text, const QList<ReportElement>& before);
    ReportElement addElement(ElementKind kind, Micrometres left, Micrometres top);
    void insertElements(const QString& text, QList<ReportElement> added);
    void deleteSelection();
    void bringForward();
    void sendBackward();
    // Turns every selected element a quarter about its centre: clockwise for +1, anticlockwise
    // for -1; one undo step.
    void rotateSelection(int quarterTurns);
    void setPageDesign(const PageDesign& design);

    // Copy and paste of the selection; pasted elements get new names and sit offset by one step.
    void copySelection();
    bool canPaste() const { return !m_clipboard.isEmpty(); }
    void paste(Micrometres offset);

    // Raw changes, no undo step.
    void replaceElements(const QList<ReportElement>& changed);
    void insertElementAt(int index, const ReportElement& element);
    void removeElement(const QString& name);
    void setOrder(const QStringList& names);
    void applyPageDesign(const PageDesign& design);

signals:
    void layoutChanged();
    void selectionChanged();

private:
    ReportBand& detail() { return m_layout.band(BandKind::Detail); }
    void moveSelection(int step);

    ReportLayout m_layout;
    QUndoStack m_undo;
    QStringList m_selection;
    QList<ReportElement> m_clipboard;
};

} // namespace shelvix::report
