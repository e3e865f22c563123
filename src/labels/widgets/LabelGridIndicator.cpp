/*
 * A vertical header that caches the size of the first section it measures and returns it for every
 * row, until a font or style change clears the cache.
 */
#include "labels/widgets/LabelGridIndicator.h"

#include <QEvent>

namespace shelvix::labels {

LabelGridIndicator::LabelGridIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

QSize LabelGridIndicator::sectionSizeFromContents(int logicalIndex) const
{
    if (!m_size.isValid())
        m_size = QHeaderView::sectionSizeFromContents(logicalIndex);
    return m_size;
}

void LabelGridIndicator::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_size = QSize();
    QHeaderView::changeEvent(event);
}

} // namespace shelvix::labels
