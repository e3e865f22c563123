#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace shelvix::platform {

// A framed group of radio buttons built from a list of item texts, with the chosen item's index
// (-1 for none), as a document chooser needs it.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit RadioGroup(const QString& caption, QWidget* parent = nullptr);

    void clearItems();
    void addItem(const QString& text);
    int count() const;
    QString itemText(int index) const;

    int itemIndex() const;
    void setItemIndex(int index);

private:
    void layoutItems();

    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
};

} // namespace shelvix::platform
