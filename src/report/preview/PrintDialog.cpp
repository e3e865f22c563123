/*
 * Builds the print dialog's form, keeps its widgets consistent with one another, and gathers them
 * into a PrintSettings through settings(). The caller fills it before showing it through the
 * setters for file output, page range, copies, ZPL options, label options and the page counter.
 * The file name and format follow each other: choosing a format rewrites the name's extension, and
 * a typed or browsed name picks the format, with m_keepFileName stopping the two from feeding
 * back. Changes to the label boxes recount pages through the page counter and keep the page range
 * within the new count.
 */
#include "report/preview/PrintDialog.h"

#include "report/preview/PrinterAdjustDialog.h"
#include "report/preview/ZplOptionsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <exception>

namespace shelvix::report {

PrintDialog::PrintDialog(int pageCount, bool allowPrintToFile, const QString& defaultPrinter,
                         QWidget* parent)
    : QDialog(parent), m_pageCount(qMax(1, pageCount))
{
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("Print"));

    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("printer"));
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    m_printer->addItems(printers);
    // A given printer name wins over the system default. Either is selected only if it is listed;
    // otherwise the list's first printer stays selected.
    const QString preferred =
        defaultPrinter.isEmpty() ? QPrinterInfo::defaultPrinterName() : defaultPrinter;
    if (printers.contains(preferred))
        m_printer->setCurrentText(preferred);
    m_calibrationFile = PrinterCalibrationFile::defaultFileName();
    m_adjust = new QPushButton(QStringLiteral("Adjust..."), this);
    m_adjust->setObjectName(QStringLiteral("adjustPrinter"));
    m_adjust->setToolTip(QStringLiteral("The printer's offset and scale, to correct where its "
                                        "labels land"));
    m_calibrationPage = new QPushButton(QStringLiteral("Calibration page"), this);
    m_calibrationPage->setObjectName(QStringLiteral("calibrationPage"));
    m_calibrationPage->setToolTip(QStringLiteral("Prints rulers and crosses at label centres, "
                                                 "to measure the printer's offset and scale"));
    // Hidden until setCalibrationPagePrinter supplies something to run.
    m_calibrationPage->hide();
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(m_printer, 1);
    printerRow->addWidget(m_adjust);
    printerRow->addWidget(m_calibrationPage);

    m_allPages = new QRadioButton(QStringLiteral("All pages"), this);
    m_allPages->setChecked(true);
    m_range = new QRadioButton(QStringLiteral("Pages from"), this);
    m_from = new QSpinBox(this);
    m_from->setObjectName(QStringLiteral("fromPage"));
    m_from->setRange(1, m_pageCount);
    m_to = new QSpinBox(this);
    m_to->setObjectName(QStringLiteral("toPage"));
    m_to->setRange(1, m_pageCount);
    m_to->setValue(m_pageCount);
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("copies"));
    m_copies->setRange(1, 999);

    m_startAt = new QSpinBox(this);
    m_startAt->setObjectName(QStringLiteral("startAt"));
    // 1 to 1 until setLabelOptions gives the labels per page.
    m_startAt->setRange(1, 1);
    m_startAt->setToolTip(QStringLiteral("The first label slot to print on the first sheet, for "
                                         "a sheet with labels already used"));
    m_copiesEach = new QSpinBox(this);
    m_copiesEach->setObjectName(QStringLiteral("copiesEach"));
    m_copiesEach->setRange(1, LabelPrintOptions::MaxCopiesEach);
    m_copiesEach->setToolTip(QStringLiteral("How many labels each row of the list prints, one "
                                            "after the other"));
    m_outline = new QCheckBox(QStringLiteral("Outline labels (test print)"), this);
    m_outline->setObjectName(QStringLiteral("outline"));
    m_rollNote = new QLabel(QStringLiteral("On a roll every job starts at its first label."), this);
    m_rollNote->setObjectName(QStringLiteral("rollNote"));

    m_toFile = new QCheckBox(QStringLiteral("Print to file"), this);
    m_toFile->setObjectName(QStringLiteral("printToFile"));
    m_toFile->setVisible(allowPrintToFile);
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("fileFormat"));
    for (ExportFormat format : ExportFormats::all())
        m_format->addItem(ExportFormats::fileFilter(format), static_cast<int>(format));
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("fileName"));
    m_browse = new QPushButton(QStringLiteral("Browse..."), this);
    m_browse->setObjectName(QStringLiteral("browse"));
    m_format->setVisible(allowPrintToFile);
    m_fileName->setVisible(allowPrintToFile);
    m_browse->setVisible(allowPrintToFile);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(m_browse);

    auto* pages = new QGroupBox(QStringLiteral("Pages"), this);
    auto* pagesLayout = new QVBoxLayout(pages);
    pagesLayout->addWidget(m_allPages);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(m_range);
    rangeRow->addWidget(m_from);
    rangeRow->addWidget(new QLabel(QStringLiteral("to"), pages));
    rangeRow->addWidget(m_to);
    pagesLayout->addLayout(rangeRow);

    auto* labels = new QGroupBox(QStringLiteral("Labels"), this);
    auto* labelsForm = new QFormLayout(labels);
    labelsForm->addRow(QStringLiteral("Start at label"), m_startAt);
    labelsForm->addRow(QStringLiteral("Copies of each label"), m_copiesEach);
    labelsForm->addRow(m_outline);
    labelsForm->addRow(m_rollNote);
    m_zpl = new ZplOptionsBox(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Printer"), printerRow);
    form->addRow(QStringLiteral("Copies"), m_copies);
    form->addRow(m_toFile);
    form->addRow(QStringLiteral("Format"), m_format);
    form->addRow(QStringLiteral("File name"), fileRow);
    // Hiding the fields leaves their row labels showing, so those are hidden as well.
    if (!allowPrintToFile) {
        form->labelForField(m_format)->hide();
        form->labelForField(fileRow)->hide();
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(pages);
    layout->addWidget(labels);
    layout->addWidget(m_zpl);
    layout->addWidget(buttons);

    // Checking the box proposes a name with the current format's extension before the fields are
    // enabled.
    connect(m_toFile, &QCheckBox::toggled, this, [this] {
        suggestFileName();
        updateState();
    });
    connect(m_format, &QComboBox::currentIndexChanged, this, [this] {
        suggestFileName();
        updateState();
    });
    connect(m_browse, &QPushButton::clicked, this, [this] { browse(); });
    connect(m_adjust, &QPushButton::clicked, this, [this] { adjustPrinter(); });
    connect(m_calibrationPage, &QPushButton::clicked, this, [this] {
        // Nothing runs without a callback or when no printer is listed.
        if (m_printCalibrationPage && !m_printer->currentText().isEmpty())
            m_printCalibrationPage(m_printer->currentText());
    });
    connect(m_fileName, &QLineEdit::editingFinished, this, [this] { takeFormatFromFileName(); });
    connect(m_range, &QRadioButton::toggled, this, [this] { updateState(); });
    connect(m_startAt, &QSpinBox::valueChanged, this, [this] { countPages(); });
    connect(m_copiesEach, &QSpinBox::valueChanged, this, [this] { countPages(); });
    // Puts the enabled states in line with the initial checks before the dialog is shown.
    updateState();
}

void PrintDialog::updateState()
{
    const bool toFile = m_toFile->isChecked();
    m_printer->setEnabled(!toFile);
    m_adjust->setEnabled(!toFile);
    m_calibrationPage->setEnabled(!toFile);
    m_copies->setEnabled(!toFile);
    m_format->setEnabled(toFile);
    m_fileName->setEnabled(toFile);
    m_browse->setEnabled(toFile);
    m_from->setEnabled(m_range->isChecked());
    m_to->setEnabled(m_range->isChecked());
    // A thermal printer's roll: one label after the other, no slot to start at.
    const bool roll =
        toFile && static_cast<ExportFormat>(m_format->currentData().toInt()) == ExportFormat::Zpl;
    // A roll has no slots to skip, so Start at is disabled for ZPL to a file.
    m_startAt->setEnabled(!roll);
    // isVisibleTo works before the dialog is shown. The dialog resizes only when the roll widgets
    // actually appear or vanish.
    if (m_zpl->isVisibleTo(this) != roll) {
        m_rollNote->setVisible(roll);
        m_zpl->setVisible(roll);
        adjustSize();
    }
}

void PrintDialog::suggestFileName()
{
    // Set while takeFormatFromFileName picks the format, so a format taken from the name does not
    // rewrite that name.
    if (m_keepFileName)
        return;
    const ExportFormat format = static_cast<ExportFormat>(m_format->currentData().toInt());
    const QString extension = ExportFormats::extension(format);
    QString name = m_fileName->text();
    // An empty name gives Labels.<ext> in the home folder. Otherwise the folder and base name stay
    // and only the last suffix is swapped: /tmp/run.v2.pdf with an xlsx format becomes
    // /tmp/run.v2.xlsx.
    if (name.isEmpty())
        name = QDir::home().filePath(QStringLiteral("Labels.") + extension);
    else
        name = QFileInfo(name).dir().filePath(QFileInfo(name).completeBaseName() +
                                              QLatin1Char('.') + extension);
    m_fileName->setText(name);
}

void PrintDialog::takeFormatFromFileName(std::optional<ExportFormat> preferred)
{
    const std::optional<ExportFormat> format = ExportFormats::fromFileName(m_fileName->text());
    // A name whose extension names no format leaves the format as it is.
    if (!format)
        return;
    // A device that writes this extension stays chosen: the two Excel forms share .xlsx.
    const auto current = static_cast<ExportFormat>(m_format->currentData().toInt());
    ExportFormat chosen = *format;
    // With two formats sharing .xlsx, a name ending .xlsx keeps the picked or current one of them,
    // rather than whichever fromFileName returns.
    if (preferred && ExportFormats::extension(*preferred) == ExportFormats::extension(*format))
        chosen = *preferred;
    else if (ExportFormats::extension(current) == ExportFormats::extension(*format))
        chosen = current;
    m_keepFileName = true;
    m_format->setCurrentIndex(m_format->findData(static_cast<int>(chosen)));
    m_keepFileName = false;
}

void PrintDialog::browse()
{
    const ExportFormat current = static_cast<ExportFormat>(m_format->currentData().toInt());
    // The chosen format's filter first, the others after it.
    QStringList filters{ExportFormats::fileFilter(current)};
    for (ExportFormat format : ExportFormats::all())
        if (format != current)
            filters.append(ExportFormats::fileFilter(format));
    const QString name = m_fileName->text().trimmed();
    QFileDialog chooser(this, QStringLiteral("Print to File"),
                        name.isEmpty() ? QDir::homePath() : name);
    chooser.setObjectName(QStringLiteral("exportFileChooser"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setNameFilters(filters);
    // Qt appends this suffix when the operator types a name without one; the handler below keeps
    // it in step with the chosen filter.
    chooser.setDefaultSuffix(ExportFormats::extension(current));
    connect(&chooser, &QFileDialog::filterSelected, &chooser, [&chooser](const QString& filter) {
        // Takes the text after "(*." less its last character, so a filter ending "(*.pdf)" gives
        // "pdf".
        chooser.setDefaultSuffix(filter.section(QStringLiteral("(*."), 1).chopped(1));
    });
    // Runs modally through m_modals. Anything but OK leaves the file name and format as they were.
    if (m_modals->exec(chooser) != QDialog::Accepted)
        return;
    const QString chosen = chooser.selectedFiles().value(0);
    if (chosen.isEmpty())
        return;
    m_fileName->setText(QDir::toNativeSeparators(chosen));
    // The filter the operator picked names the device when the file is of its kind.
    std::optional<ExportFormat> picked;
    // The filter chosen in the file dialog is passed on as the preferred format.
    for (ExportFormat format : ExportFormats::all())
        if (ExportFormats::fileFilter(format) == chooser.selectedNameFilter())
            picked = format;
    takeFormatFromFileName(picked);
}

PrintSettings PrintDialog::settings() const
{
    PrintSettings s;
    s.printerName = m_printer->currentText();
    if (m_range->isChecked()) {
        // A reversed range is put in order: from 5 to 2 prints pages 2 to 5. With All pages
        // checked, the page fields keep PrintSettings' defaults.
        s.fromPage = qMin(m_from->value(), m_to->value());
        s.toPage = qMax(m_from->value(), m_to->value());
    }
    s.copies = m_copies->value();
    s.labels = labelOptions();
    s.printToFile = m_toFile->isChecked();
    s.fileFormat = static_cast<ExportFormat>(m_format->currentData().toInt());
    s.fileName = m_fileName->text().trimmed();
    s.zpl = m_zpl->options();
    // A ZPL file always starts at label 1, whatever value the disabled box still holds.
    if (s.printToFile && s.fileFormat == ExportFormat::Zpl)
        s.labels.startAt = 1;
    return s;
}

void PrintDialog::setPrintToFile(ExportFormat format, const QString& fileName)
{
    // Order matters: checking the box and choosing the format each propose a name through their
    // signals, and the name set last replaces that proposal.
    m_toFile->setChecked(true);
    m_format->setCurrentIndex(m_format->findData(static_cast<int>(format)));
    m_fileName->setText(fileName);
    updateState();
}

void PrintDialog::setPageRange(int from, int to)
{
    m_range->setChecked(true);
    // The spin boxes clamp both values to 1 through the page count.
    m_from->setValue(from);
    m_to->setValue(to);
    updateState();
}

void PrintDialog::setCopies(int copies)
{
    m_copies->setValue(copies);
}

void PrintDialog::setZplOptions(const ExportOptions::Zpl& options)
{
    m_zpl->setOptions(options);
}

LabelPrintOptions PrintDialog::labelOptions() const
{
    LabelPrintOptions options;
    options.startAt = m_startAt->value();
    options.copiesEach = m_copiesEach->value();
    options.outline = m_outline->isChecked();
    return options;
}

void PrintDialog::setLabelOptions(const LabelPrintOptions& options, int labelsPerPage)
{
    // The range is set before the value, or a startAt above 1 would be clamped to the old range of
    // 1. A labelsPerPage of 0 still gives a range of 1.
    m_startAt->setRange(1, qMax(1, labelsPerPage));
    m_startAt->setValue(options.startAt);
    m_copiesEach->setValue(options.copiesEach);
    m_outline->setChecked(options.outline);
    // Recounts even when no value changed and so no signal ran.
    countPages();
}

void PrintDialog::setPageCounter(std::function<int(const LabelPrintOptions&)> counter)
{
    m_pageCounter = std::move(counter);
    countPages();
}

void PrintDialog::countPages()
{
    if (!m_pageCounter)
        return;
    // The range keeps its values where they still fit; "to" follows the last page when it was on
    // it.
    const bool toLast = m_to->value() == m_pageCount;
    try {
        // The count is at least 1 whatever the counter returns.
        m_pageCount = qMax(1, m_pageCounter(labelOptions()));
    } catch (const std::exception&) {
        // The label list could not be read again (a spin box's signal runs this): the range keeps
        // the count it had, and the print itself reports the error if it persists.
        return;
    }
    m_from->setRange(1, m_pageCount);
    m_to->setRange(1, m_pageCount);
    if (toLast)
        m_to->setValue(m_pageCount);
}

void PrintDialog::setCalibrationPagePrinter(std::function<void(const QString& printer)> print)
{
    m_printCalibrationPage = std::move(print);
    // Setting an empty function hides the button again.
    m_calibrationPage->setVisible(static_cast<bool>(m_printCalibrationPage));
}

void PrintDialog::adjustPrinter()
{
    const QString printer = m_printer->currentText();
    // With no printer listed there is nothing to adjust.
    if (printer.isEmpty())
        return;
    // The dialog keeps the values itself on OK, or says why it cannot.
    PrinterAdjustDialog adjust(printer, m_calibrationFile, this);
    m_modals->exec(adjust);
}

} // namespace shelvix::report
