/*
 * Measures whether each caption in a window fits the width its control gives it, and can switch
 * the font family of the whole window first. The check covers labels, buttons, group box titles
 * and the entries of closed drop-down lists. Each one is measured with mnemonic ampersands
 * stripped, plus a fixed allowance for what is drawn beside the text. Call useFontFamily before
 * cutCaptions so that the widths reflect the new font.
 */
#include "CaptionFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

namespace shelvix {

namespace {

// Strips mnemonic markers so the text is measured as it is drawn. "&&" is first parked as \x01 so
// that removing single ampersands spares it, then it is turned back into one "&". For example,
// "Save && E&xit" becomes "Save & Exit".
QString withoutMnemonics(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The width a button's frame, icon and spacing take beside its text.
int besideText(const QAbstractButton& button)
{
    const QStyle* style = button.style();
    if (qobject_cast<const QCheckBox*>(&button))
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button);
    if (qobject_cast<const QRadioButton*>(&button))
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &button);
    const int icon = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
    const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    return icon + frame + 4;
}

// Tool buttons set to show only their icon have no caption that could be cut; every other button
// counts.
bool showsText(const QAbstractButton& button)
{
    if (const auto* tool = qobject_cast<const QToolButton*>(&button))
        return tool->toolButtonStyle() != Qt::ToolButtonIconOnly;
    return true;
}

} // namespace

QStringList cutCaptions(QWidget& window)
{
    // Polishing and activating the layout first give each control its real style and geometry, so
    // the widths read below are the ones on screen.
    window.ensurePolished();
    if (window.layout())
        window.layout()->activate();
    QStringList cut;
    const auto check = [&](const QWidget& control, const QString& text, int room, int beside) {
        // Empty captions and controls hidden within the window are never reported.
        if (text.isEmpty() || !control.isVisibleTo(&window))
            return;
        const int needed = control.fontMetrics().horizontalAdvance(withoutMnemonics(text)) + beside;
        if (needed > room)
            cut << QStringLiteral("%1 \"%2\": needs %3 px, has %4")
                       .arg(control.objectName(), text, QString::number(needed),
                            QString::number(room));
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // Wrapped or rich text is not laid out as one line of plain text, so a single advance
        // width would misjudge it.
        if (label->wordWrap() || Qt::mightBeRichText(label->text()))
            continue;
        check(*label, label->text(), label->contentsRect().width(),
              2 * label->margin() + qMax(0, label->indent()));
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (showsText(*button))
            check(*button, button->text(), button->width(), besideText(*button));
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        check(*box, box->title(), box->width(), 16);
    // A closed drop-down list shows its chosen entry in its edit field: every entry must fit
    // there, as any of them may be the chosen one.
    for (const QComboBox* box : window.findChildren<QComboBox*>()) {
        if (box->isEditable())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        const int room =
            box->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                .width();
        for (int i = 0; i < box->count(); ++i)
            check(*box, box->itemText(i), room, box->itemIcon(i).isNull() ? 4 : 22);
    }
    return cut;
}

void useFontFamily(QWidget& window, const QString& family)
{
    // Labels sized to their text outside a layout follow their text, as they would had the
    // window been made in this font.
    QList<QLabel*> sizedToText;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (!label->text().isEmpty() && label->size() == label->sizeHint() &&
            !(label->parentWidget() && label->parentWidget()->layout()))
            sizedToText << label;
    // The window itself is put first because findChildren returns only its descendants.
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        QFont font = widget->font();
        font.setFamilies({family});
        widget->setFont(font);
    }
    // Resizing after every font has changed lets each size hint use the new family.
    for (QLabel* label : sizedToText)
        label->adjustSize();
}

} // namespace shelvix
