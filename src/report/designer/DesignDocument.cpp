/*
 * Holds the label's elements (those of the detail band), the selection and the undo stack, and
 * turns each edit into one command pushed on that stack. The edit methods work out the before and
 * after states first and push nothing when the two are equal. The raw setters at the end change
 * the layout directly, with no undo step, and emit layoutChanged. Elements and the selection are
 * both known by name, found by a linear scan. Names must therefore stay unique, which uniqueName
 * and paste keep.
 */
#include "report/designer/DesignDocument.h"

#include "report/designer/ElementChangeCommand.h"
#include "report/designer/ElementInsertCommand.h"
#include "report/designer/ElementOrderCommand.h"
#include "report/designer/PageDesignCommand.h"

#include <QSet>
#include <algorithm>

namespace shelvix::report {

namespace {

QString namePrefix(ElementKind kind)
{
    return QString::fromLatin1(ElementKinds::of(kind).namePrefix);
}

QStringList namesOf(const QList<ReportElement>& elements)
{
    QStringList names;
    for (const ReportElement& e : elements)
        names << e.name;
    return names;
}

} // namespace

DesignDocument::DesignDocument(ReportLayout layout, QObject* parent)
    : QObject(parent), m_layout(std::move(layout))
{
}

const QList<ReportElement>& DesignDocument::elements() const
{
    return m_layout.band(BandKind::Detail).elements;
}

// Linear scan that returns the first match, or -1 when no element has that name.
int DesignDocument::indexOf(const QString& name) const
{
    const QList<ReportElement>& all = elements();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].name == name)
            return i;
    return -1;
}

const ReportElement* DesignDocument::element(const QString& name) const
{
    const int index = indexOf(name);
    // The pointer points into the detail band's list, so any later change to that list can leave
    // it dangling.
    return index < 0 ? nullptr : &elements()[index];
}

PageDesign DesignDocument::pageDesign() const
{
    return {m_layout.page, m_layout.columns, m_layout.band(BandKind::Detail).height};
}

// Drops names that match no element and repeated names, keeping the first-seen order; for example,
// ["a","x","a"] with no "x" becomes ["a"]. The signal fires only when the filtered list differs.
void DesignDocument::setSelection(const QStringList& names)
{
    QStringList kept;
    for (const QString& name : names)
        if (indexOf(name) >= 0 && !kept.contains(name))
            kept << name;
    if (kept == m_selection)
        return;
    m_selection = kept;
    emit selectionChanged();
}

QList<ReportElement> DesignDocument::selectedElements() const
{
    QList<ReportElement> selected;
    // Names whose element no longer exists are skipped, so the result can be shorter than the
    // selection.
    for (const QString& name : m_selection)
        if (const ReportElement* e = element(name))
            selected << *e;
    return selected;
}

QString DesignDocument::uniqueName(ElementKind kind, const QStringList& taken) const
{
    const QString prefix = namePrefix(kind);
    // Counts from 1 and returns the first free number, so gaps are reused: with "ppLine1" and
    // "ppLine3" present, the result is "ppLine2".
    for (int number = 1;; ++number) {
        QString name = prefix + QString::number(number);
        if (indexOf(name) < 0 && !taken.contains(name))
            return name;
    }
}

void DesignDocument::changeElements(const QString& text, const QList<ReportElement>& after)
{
    QList<ReportElement> before;
    QList<ReportElement> changed;
    // Only elements that still exist and actually differ are kept, with before and changed paired
    // by position.
    for (const ReportElement& e : after) {
        const ReportElement* current = element(e.name);
        if (current && !(*current == e)) {
            before << *current;
            changed << e;
        }
    }
    if (!changed.isEmpty())
        m_undo.push(new ElementChangeCommand(*this, text, before, changed));
}

void DesignDocument::editSelection(const QString& text,
                                   const std::function<void(ReportElement&)>& edit)
{
    // The edit runs on copies; changeElements then compares them with the live elements.
    QList<ReportElement> after = selectedElements();
    for (ReportElement& e : after)
        edit(e);
    changeElements(text, after);
}

void DesignDocument::commitDrag(const QString& text, const QList<ReportElement>& before)
{
    QList<ReportElement> from;
    QList<ReportElement> to;
    // Unlike changeElements, the argument here is the old state and the live elements are the new
    // one, because the drag has already written its changes through the raw setters.
    for (const ReportElement& e : before) {
        const ReportElement* current = element(e.name);
        if (current && !(*current == e)) {
            from << e;
            to << *current;
        }
    }
    // The live state already is the result; the command's first redo sets the same values.
    if (!to.isEmpty())
        m_undo.push(new ElementChangeCommand(*this, text, from, to));
}

ReportElement DesignDocument::addElement(ElementKind kind, Micrometres left, Micrometres top)
{
    ReportElement e;
    e.kind = kind;
    e.name = uniqueName(kind);
    e.left = left;
    e.top = top;
    e.colour = ColorRef::black();
    const ElementKindInfo& info = ElementKinds::of(kind);
    if (info.defaultCaption)
        e.caption = QString::fromLatin1(info.defaultCaption);
    if (info.defaultField)
        e.fieldName = QString::fromLatin1(info.defaultField);
    e.wordWrap = info.wraps;
    e.width = info.defaultWidth;
    e.height = info.defaultHeight;
    insertElements(QStringLiteral("Add %1").arg(e.name), {e});
    return e;
}

void DesignDocument::insertElements(const QString& text, QList<ReportElement> added)
{
    QList<ElementInsertCommand::Placed> placed;
    // New elements go on the end in the given order; with 5 existing elements, two added ones take
    // indices 5 and 6.
    int index = elements().size();
    for (ReportElement& e : added)
        placed.append({index++, std::move(e)});
    if (!placed.isEmpty())
        m_undo.push(
            new ElementInsertCommand(*this, text, ElementInsertCommand::Mode::Insert, placed));
}

void DesignDocument::deleteSelection()
{
    QList<ElementInsertCommand::Placed> placed;
    // Each selected element is recorded with its current index and contents, in list order.
    for (int i = 0; i < elements().size(); ++i)
        if (m_selection.contains(elements()[i].name))
            placed.append({i, elements()[i]});
    if (placed.isEmpty())
        return;
    m_undo.push(new ElementInsertCommand(*this, QStringLiteral("Delete"),
                                         ElementInsertCommand::Mode::Remove, placed));
}

void DesignDocument::moveSelection(int step)
{
    const QStringList before = namesOf(elements());
    QStringList after = before;
    const QSet<QString> selected(m_selection.begin(), m_selection.end());
    // Each selected element swaps with its neighbour in the direction of the step, unless that
    // neighbour is selected too; the selection keeps its own order.
    if (step > 0) {
        // The loop walks from the end so a selected block moves as one; with order [a,b,c] and a,b
        // selected, i=1 gives [a,c,b] and then i=0 gives [c,a,b].
        for (int i = after.size() - 2; i >= 0; --i)
            if (selected.contains(after[i]) && !selected.contains(after[i + 1]))
                after.swapItemsAt(i, i + 1);
    } else {
        for (int i = 1; i < after.size(); ++i)
            if (selected.contains(after[i]) && !selected.contains(after[i - 1]))
                after.swapItemsAt(i, i - 1);
    }
    // An element already at the end, or at the front, cannot move, so the command is skipped.
    if (after != before)
        m_undo.push(new ElementOrderCommand(
            *this, step > 0 ? QStringLiteral("Bring forward") : QStringLiteral("Send back"), before,
            after));
}

void DesignDocument::rotateSelection(int quarterTurns)
{
    editSelection(quarterTurns < 0 ? QStringLiteral("Rotate left") : QStringLiteral("Rotate right"),
                  [quarterTurns](ReportElement& e) {
                      e.rotation = Rotations::turned(e.rotation, quarterTurns);
                  });
}

void DesignDocument::bringForward()
{
    moveSelection(1);
}

void DesignDocument::sendBackward()
{
    moveSelection(-1);
}

void DesignDocument::setPageDesign(const PageDesign& design)
{
    const PageDesign current = pageDesign();
    if (!(current == design))
        m_undo.push(new PageDesignCommand(*this, current, design));
}

void DesignDocument::copySelection()
{
    // Copying with nothing selected keeps the previous clipboard.
    if (!m_selection.isEmpty())
        m_clipboard = selectedElements();
}

void DesignDocument::paste(Micrometres offset)
{
    QList<ReportElement> pasted = m_clipboard;
    QStringList taken;
    for (ReportElement& e : pasted) {
        // The taken list stops two copies getting the same name, since neither is in the layout
        // yet; two lines pasted next to ppLine1 and ppLine2 become ppLine3 and ppLine4.
        e.name = uniqueName(e.kind, taken);
        taken << e.name;
        e.left += offset;
        e.top += offset;
    }
    insertElements(QStringLiteral("Paste"), pasted);
    // The next paste lands one step further on, as each copy does.
    for (ReportElement& e : m_clipboard) {
        e.left += offset;
        e.top += offset;
    }
}

void DesignDocument::replaceElements(const QList<ReportElement>& changed)
{
    // Names not found are ignored, but layoutChanged is still emitted.
    QList<ReportElement>& all = detail().elements;
    for (const ReportElement& e : changed) {
        const int index = indexOf(e.name);
        if (index >= 0)
            all[index] = e;
    }
    emit layoutChanged();
}

void DesignDocument::insertElementAt(int index, const ReportElement& e)
{
    QList<ReportElement>& all = detail().elements;
    // The index is clamped to 0..size, so a position past the end appends.
    all.insert(std::clamp<qsizetype>(index, 0, all.size()), e);
    emit layoutChanged();
}

void DesignDocument::removeElement(const QString& name)
{
    const int index = indexOf(name);
    if (index < 0)
        return;
    detail().elements.removeAt(index);
    // A removed element also leaves the selection, with its own signal before the layout signal.
    if (m_selection.removeAll(name) > 0)
        emit selectionChanged();
    emit layoutChanged();
}

void DesignDocument::setOrder(const QStringList& names)
{
    QList<ReportElement> ordered;
    // Listed names that match no element are skipped.
    for (const QString& name : names)
        if (const ReportElement* e = element(name))
            ordered << *e;
    // Elements the list does not name keep their place at the end.
    for (const ReportElement& e : elements())
        if (!names.contains(e.name))
            ordered << e;
    detail().elements = ordered;
    emit layoutChanged();
}

void DesignDocument::applyPageDesign(const PageDesign& design)
{
    // Page, columns and the detail band's height change together, with no undo step.
    m_layout.page = design.page;
    m_layout.columns = design.columns;
    detail().height = design.bandHeight;
    emit layoutChanged();
}

} // namespace shelvix::report
