#pragma once

#include <QComboBox>
#include <functional>

namespace shelvix::platform {

// A drop-down box as the main window's boxes need it:
// - activated (from QComboBox) is the operator's change: it is emitted for a choice made with the
//   mouse or the arrow keys, never for a choice made by the program;
// - closedUp is emitted after the box's list has closed, whether or not a new entry was chosen,
//   and after the change that the closing list made; an empty box, which shows no list, emits
//   it when the operator opens it;
// - a key-press handler sees each typed character first and may replace it by none (a null
//   character), which discards the key.
class DropDownBox : public QComboBox
{
    Q_OBJECT
public:
    using KeyPressHandler = std::function<void(QChar&)>;

    explicit DropDownBox(QWidget* parent = nullptr);

    void setKeyPressHandler(KeyPressHandler handler) { m_keyPress = std::move(handler); }
    // Chooses the entry at position, or none when position does not name an entry.
    // Runs no change handler.
    void choose(int position);

    void showPopup() override;
    void hidePopup() override;

signals:
    void closedUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    KeyPressHandler m_keyPress;
};

} // namespace shelvix::platform
