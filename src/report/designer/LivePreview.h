#pragma once

#include <QImage>
#include <QWidget>

namespace shelvix::report {

class DBPipeline;
class DesignDocument;

// The first page of labels as the current layout prints it, with the current rows of the label
// list, redrawn on every change. The page's margins and columns are outlined, so the page setup
// shows at a glance. Without rows it shows the empty page and its outline.
class LivePreview : public QWidget
{
    Q_OBJECT

public:
    // The pipeline is not owned and may be null (no rows).
    LivePreview(DesignDocument& document, DBPipeline* pipeline, QWidget* parent = nullptr);

    int labelCount() const { return m_labels; }
    const QImage& image() const { return m_image; }
    void refresh();

    QSize sizeHint() const override { return {260, 360}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DesignDocument& m_document;
    DBPipeline* m_pipeline;
    QImage m_image;
    int m_labels = 0;
};

} // namespace shelvix::report
