#pragma once

#include <QHeaderView>
#include <QSize>

namespace shelvix::labels {

// The grid's row indicator column (the vertical header, which shows no text). Its rows are all
// alike, so the size of one is worked out once (again after a font or style change) instead of
// for every row each time rows are added: a grid of many thousand labels stays quick to grow.
class LabelGridIndicator : public QHeaderView
{
public:
    explicit LabelGridIndicator(QWidget* parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void changeEvent(QEvent* event) override;

private:
    mutable QSize m_size;
};

} // namespace shelvix::labels
