/*
 * A form panel that edits the document's PageDesign: label sheet, paper, orientation, margins,
 * columns and the label's size. Each user edit runs apply, which starts from the document's
 * current design, overwrites it with all the widget values and hands it to setPageDesign. refresh
 * then rewrites every widget from the document with their signals blocked, so filling the form
 * does not call apply again. The document's layoutChanged also triggers refresh, and choosing a
 * catalogue sheet replaces paper, columns and band height in one call.
 */
#include "report/designer/PageSetupPanel.h"

#include "report/designer/DesignDocument.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>

namespace shelvix::report {

namespace {

// Millimetres with up to three decimals and the trailing zeros trimmed: 12700 gives "12.7", and
// 10000 gives "10" because the regex also takes the dot.
QString millimetreText(Micrometres value)
{
    return QString::number(Units::toMillimetres(value), 'f', 3)
        .remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// The named papers in menu order; the combo box adds "Custom" after them with data -1.
const QPageSize::PageSizeId Papers[] = {QPageSize::A4, QPageSize::A5, QPageSize::A3,
                                        QPageSize::Letter, QPageSize::Legal};

} // namespace

PageSetupPanel::PageSetupPanel(DesignDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("pageSetupPanel"));
    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_sheet = new QComboBox;
    m_sheet->setObjectName(QStringLiteral("labelSheet"));
    m_sheet->setToolTip(QStringLiteral("A label sheet sets the paper, margins, columns and the "
                                       "label's size at once"));
    m_sheetProblems = new QLabel;
    m_sheetProblems->setObjectName(QStringLiteral("labelSheetProblems"));
    m_sheetProblems->setWordWrap(true);
    m_sheetProblems->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_sheetProblems->hide();
    form->addRow(QStringLiteral("Label sheet"), m_sheet);
    form->addRow(m_sheetProblems);
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("paper"));
    for (QPageSize::PageSizeId id : Papers)
        m_paper->addItem(QPageSize::name(id), static_cast<int>(id));
    m_paper->addItem(QStringLiteral("Custom"), -1);
    m_paperWidth = millimetres(QStringLiteral("paperWidth"));
    m_paperHeight = millimetres(QStringLiteral("paperHeight"));
    m_orientation = new QComboBox;
    m_orientation->setObjectName(QStringLiteral("orientation"));
    m_orientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    form->addRow(QStringLiteral("Paper"), m_paper);
    form->addRow(QStringLiteral("Paper width"), m_paperWidth);
    form->addRow(QStringLiteral("Paper height"), m_paperHeight);
    form->addRow(QStringLiteral("Orientation"), m_orientation);
    const QString sides[] = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Right"),
                             QStringLiteral("Bottom")};
    for (int i = 0; i < 4; ++i) {
        // The margin boxes are indexed left, top, right, bottom, the same order that apply and
        // refresh use for m_margins.
        m_margins[i] = millimetres(QStringLiteral("margin") + sides[i]);
        form->addRow(sides[i] + QStringLiteral(" margin"), m_margins[i]);
    }
    m_columns = new QSpinBox;
    m_columns->setObjectName(QStringLiteral("columns"));
    m_columns->setRange(1, 20);
    // Without keyboard tracking, valueChanged comes on arrow steps or when typing is finished, not
    // for each digit typed.
    m_columns->setKeyboardTracking(false);
    m_positions = new QLineEdit;
    m_positions->setObjectName(QStringLiteral("columnPositions"));
    m_positions->setToolTip(QStringLiteral("Left edges of the columns from the paper's left edge, "
                                           "in millimetres, separated by semicolons"));
    m_columnWidth = millimetres(QStringLiteral("columnWidth"));
    m_bandHeight = millimetres(QStringLiteral("labelHeight"));
    form->addRow(QStringLiteral("Columns"), m_columns);
    form->addRow(QStringLiteral("Column edges"), m_positions);
    form->addRow(QStringLiteral("Label width"), m_columnWidth);
    form->addRow(QStringLiteral("Label height"), m_bandHeight);

    // A named paper fills in its size in millimetres before apply; Custom (-1) keeps the size as
    // typed.
    connect(m_paper, &QComboBox::activated, this, [this] {
        const int id = m_paper->currentData().toInt();
        if (id >= 0) {
            const QSizeF size =
                QPageSize::size(static_cast<QPageSize::PageSizeId>(id), QPageSize::Millimeter);
            m_paperWidth->setValue(size.width());
            m_paperHeight->setValue(size.height());
        }
        apply();
    });
    connect(m_sheet, &QComboBox::activated, this, [this](int index) {
        // Item data is the index into m_sheets, and -1 for the "(none)" entry; choosing none only
        // refreshes the form and leaves the page as it is.
        const int sheet = m_sheet->itemData(index).toInt();
        if (sheet >= 0 && sheet < m_sheets.size())
            chooseSheet(m_sheets[sheet]);
        else
            refresh();
    });
    connect(m_orientation, &QComboBox::activated, this, &PageSetupPanel::apply);
    // A new column count first rewrites the edge text with evenly spread columns, because apply
    // keeps typed edges only when their number matches the count.
    connect(m_columns, &QSpinBox::valueChanged, this, [this](int count) {
        PageDesign design = m_document.pageDesign();
        QList<Micrometres> edges = evenColumns(design.page, count, design.columns.width);
        QStringList texts;
        for (Micrometres edge : edges)
            texts << millimetreText(edge);
        m_positions->setText(texts.join(QStringLiteral("; ")));
        apply();
    });
    for (QDoubleSpinBox* box : {m_paperWidth, m_paperHeight, m_margins[0], m_margins[1],
                                m_margins[2], m_margins[3], m_columnWidth, m_bandHeight})
        connect(box, &QDoubleSpinBox::editingFinished, this, &PageSetupPanel::apply);
    connect(m_positions, &QLineEdit::editingFinished, this, &PageSetupPanel::apply);
    connect(&m_document, &DesignDocument::layoutChanged, this, &PageSetupPanel::refresh);
    refresh();
}

QDoubleSpinBox* PageSetupPanel::millimetres(const QString& name)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    // 0 to 2000 mm with three decimals, so values go in micrometre steps.
    box->setRange(0, 2000);
    box->setDecimals(3);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false);
    return box;
}

QList<Micrometres> PageSetupPanel::evenColumns(const PageSetup& page, int count, Micrometres width)
{
    QList<Micrometres> edges;
    const Micrometres room = page.pageWidth() - page.marginLeft - page.marginRight;
    // Equal gaps between columns, the first on the left margin: a room of 190 mm with 3 columns of
    // 60 mm gives gaps of 5 mm and edges at the margin plus 0, 65 and 130 mm. One column gets no
    // gap, and columns wider than the room give a negative gap.
    const double gap = count > 1 ? static_cast<double>(room - count * width) / (count - 1) : 0;
    for (int i = 0; i < count; ++i)
        edges << page.marginLeft + static_cast<Micrometres>(std::lround(i * (width + gap)));
    return edges;
}

void PageSetupPanel::setLabelSheets(const LabelSheetCatalogue& catalogue)
{
    m_sheets = catalogue.sheets;
    const QSignalBlocker blocker(m_sheet);
    m_sheet->clear();
    m_sheet->addItem(QStringLiteral("(none: the page as set below)"), -1);
    for (int i = 0; i < m_sheets.size(); ++i)
        m_sheet->addItem(m_sheets[i].name, i);
    // One line for each catalogue problem, selectable, and the label stays hidden when there are
    // none.
    m_sheetProblems->setText(catalogue.problems.join(QLatin1Char('\n')));
    m_sheetProblems->setVisible(!catalogue.problems.isEmpty());
    refresh();
}

// refresh also uses this to recognise which sheet a design matches, by comparing the result with
// the design itself.
PageDesign PageSetupPanel::withSheet(PageDesign design, const LabelSheet& sheet)
{
    design.page = sheet.pageSetup(design.page);
    design.columns = sheet.columnSetup(design.columns);
    design.bandHeight = sheet.detailHeight();
    return design;
}

void PageSetupPanel::chooseSheet(const LabelSheet& sheet)
{
    // One setPageDesign call, so the sheet's paper, columns and label height change as one step.
    m_document.setPageDesign(withSheet(m_document.pageDesign(), sheet));
    refresh();
}

void PageSetupPanel::apply()
{
    PageDesign design = m_document.pageDesign();
    PageSetup& page = design.page;
    int id = m_paper->currentData().toInt();
    page.paperWidth = Units::fromMillimetres(m_paperWidth->value());
    page.paperHeight = Units::fromMillimetres(m_paperHeight->value());
    if (id >= 0) {
        // A size typed in that is not the named paper's makes the paper a custom one.
        const QSizeF named =
            QPageSize::size(static_cast<QPageSize::PageSizeId>(id), QPageSize::Millimeter);
        // A size more than 0.5 mm off the named paper's in either direction makes it Custom: A4
        // with its width typed as 215 mm is custom, while 210.3 mm stays A4.
        if (std::abs(Units::fromMillimetres(named.width()) - page.paperWidth) > 500 ||
            std::abs(Units::fromMillimetres(named.height()) - page.paperHeight) > 500)
            id = -1;
    }
    if (id >= 0) {
        page.paperName = QPageSize::name(static_cast<QPageSize::PageSizeId>(id));
        page.paperSizeCode = QPageSize::windowsId(static_cast<QPageSize::PageSizeId>(id));
    } else {
        page.paperName = QStringLiteral("Custom");
        page.paperSizeCode = 256; // a user-defined size
    }
    page.orientation =
        m_orientation->currentIndex() == 1 ? Orientation::Landscape : Orientation::Portrait;
    page.marginLeft = Units::fromMillimetres(m_margins[0]->value());
    page.marginTop = Units::fromMillimetres(m_margins[1]->value());
    page.marginRight = Units::fromMillimetres(m_margins[2]->value());
    page.marginBottom = Units::fromMillimetres(m_margins[3]->value());
    design.columns.count = m_columns->value();
    design.columns.width = Units::fromMillimetres(m_columnWidth->value());
    QList<Micrometres> edges;
    // Parsed with the C locale, so the decimal separator is a dot whatever the user's locale;
    // negative and unreadable parts are dropped.
    for (const QString& part : m_positions->text().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double value = QLocale::c().toDouble(part.trimmed(), &ok);
        if (ok && value >= 0)
            edges << Units::fromMillimetres(value);
    }
    // Edges that are missing or unreadable are spread evenly, so every column has one.
    if (edges.size() != design.columns.count)
        edges = evenColumns(page, design.columns.count, design.columns.width);
    design.columns.positions = edges;
    design.bandHeight = Units::fromMillimetres(m_bandHeight->value());
    // The design is set first, then the form is refreshed, so corrected values such as even edges
    // or a paper switched to Custom show in it.
    m_document.setPageDesign(design);
    refresh();
}

void PageSetupPanel::refresh()
{
    const PageDesign design = m_document.pageDesign();
    const QList<QObject*> all{m_sheet,       m_paper,      m_paperWidth, m_paperHeight,
                              m_orientation, m_margins[0], m_margins[1], m_margins[2],
                              m_margins[3],  m_columns,    m_positions,  m_columnWidth,
                              m_bandHeight};
    // Each widget's signals stay blocked until the function returns, so setting their values does
    // not call apply or the sheet handler.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QObject* o : all)
        blockers.push_back(std::make_unique<QSignalBlocker>(o));
    // The sheet the page is laid out for, if it is one of the catalogue's.
    int sheet = 0;
    // Item 0 is "(none)", so a match with sheet i selects item i + 1; the first matching sheet
    // wins, and with no match "(none)" stays selected.
    for (int i = 0; i < m_sheets.size() && sheet == 0; ++i)
        if (withSheet(design, m_sheets[i]) == design)
            sheet = i + 1;
    m_sheet->setCurrentIndex(sheet);
    // Papers are matched by name, ignoring case; any other name selects Custom, the last item.
    int paper = m_paper->count() - 1;
    for (int i = 0; i + 1 < m_paper->count(); ++i)
        if (m_paper->itemText(i).compare(design.page.paperName, Qt::CaseInsensitive) == 0)
            paper = i;
    m_paper->setCurrentIndex(paper);
    m_paperWidth->setValue(Units::toMillimetres(design.page.paperWidth));
    m_paperHeight->setValue(Units::toMillimetres(design.page.paperHeight));
    m_orientation->setCurrentIndex(design.page.orientation == Orientation::Landscape ? 1 : 0);
    m_margins[0]->setValue(Units::toMillimetres(design.page.marginLeft));
    m_margins[1]->setValue(Units::toMillimetres(design.page.marginTop));
    m_margins[2]->setValue(Units::toMillimetres(design.page.marginRight));
    m_margins[3]->setValue(Units::toMillimetres(design.page.marginBottom));
    m_columns->setValue(design.columns.count);
    QStringList texts;
    for (Micrometres edge : design.columns.positions)
        texts << millimetreText(edge);
    m_positions->setText(texts.join(QStringLiteral("; ")));
    m_columnWidth->setValue(Units::toMillimetres(design.columns.width));
    m_bandHeight->setValue(Units::toMillimetres(design.bandHeight));
}

} // namespace shelvix::report
