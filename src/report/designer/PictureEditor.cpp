/*
 * Edits a picture element's source, file, field, fit and embedding. load shows the first selected
 * element and flags a linked file that is not on disk; each box then writes back through edit as
 * one undo step. setPictureFile and setEmbedded read the file themselves, before the undo step is
 * made, whenever the picture is to be embedded. A file that is too large or unreadable therefore
 * stops the change and shows a message in the red label, with no edit made. Whether to embed is
 * decided from the first selected element, and the same bytes go to every selected picture.
 */
#include "report/designer/PictureEditor.h"

#include "report/designer/DesignDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shelvix::report {

namespace {

// Pictures larger than this are not embedded in a template (they may still be linked).
constexpr qint64 MaxEmbeddedBytes = 4 * 1024 * 1024;

} // namespace

PictureEditor::PictureEditor(DesignDocument& document, const QStringList& fieldNames,
                             ChooseFile chooseFile)
    : PropertyGroup(QStringLiteral("Picture"), document), m_chooseFile(std::move(chooseFile)),
      m_source(new QComboBox), m_file(new QLineEdit),
      m_browse(new QPushButton(QStringLiteral("Browse..."))), m_field(new QComboBox),
      m_fit(new QComboBox), m_embed(new QCheckBox(QStringLiteral("Embed in the template"))),
      m_problem(new QLabel)
{
    m_source->setObjectName(QStringLiteral("pictureSource"));
    m_source->addItems({QStringLiteral("File"), QStringLiteral("Field (Images folder)")});
    m_file->setObjectName(QStringLiteral("pictureFile"));
    m_browse->setObjectName(QStringLiteral("browsePicture"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    m_field->setObjectName(QStringLiteral("pictureField"));
    m_field->addItems(fieldNames);
    m_fit->setObjectName(QStringLiteral("pictureFit"));
    m_fit->addItems(
        {QStringLiteral("Stretch"), QStringLiteral("Keep aspect"), QStringLiteral("Centre")});
    m_embed->setObjectName(QStringLiteral("embedPicture"));
    m_problem->setObjectName(QStringLiteral("pictureProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #c00000"));
    form()->addRow(QStringLiteral("Source"), m_source);
    form()->addRow(QStringLiteral("File"), fileRow);
    form()->addRow(QStringLiteral("Field"), m_field);
    form()->addRow(QStringLiteral("Fit"), m_fit);
    form()->addRow(QString(), m_embed);
    form()->addRow(m_problem);

    // The combo index is cast straight to PictureSource. When the source switches to Field and the
    // element names no field yet, it takes the field combo's current text, so the picture has a
    // field at once.
    connect(m_source, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Picture source"),
             [index, field = m_field->currentText()](ReportElement& e) {
                 e.picture.source = static_cast<PictureSource>(index);
                 if (e.picture.source == PictureSource::Field && e.fieldName.isEmpty())
                     e.fieldName = field;
             });
    });
    // The text is trimmed, so surrounding spaces never reach the stored file name.
    connect(m_file, &QLineEdit::editingFinished, this,
            [this] { setPictureFile(m_file->text().trimmed()); });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        // With no chooser, or an empty answer such as a cancelled dialog, the picture is left as
        // it is.
        const QString chosen = m_chooseFile ? m_chooseFile() : QString();
        if (!chosen.isEmpty())
            setPictureFile(chosen);
    });
    connect(m_field, &QComboBox::activated, this, [this] {
        edit(QStringLiteral("Picture field"),
             [v = m_field->currentText()](ReportElement& e) { e.fieldName = v; });
    });
    connect(m_fit, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Picture fit"),
             [index](ReportElement& e) { e.picture.fit = static_cast<PictureFit>(index); });
    });
    // clicked is emitted only by the operator's click, not by setChecked in load.
    connect(m_embed, &QCheckBox::clicked, this, [this](bool on) { setEmbedded(on); });
}

void PictureEditor::load(const ReportElement& e)
{
    // The message is cleared first, so a problem found on the previous element does not stay under
    // this one.
    m_problem->clear();
    const bool fromField = e.picture.source == PictureSource::Field;
    m_source->setCurrentIndex(static_cast<int>(e.picture.source));
    m_file->setText(e.picture.fileName);
    m_file->setEnabled(!fromField);
    m_browse->setEnabled(!fromField);
    // Embedding is offered only for a file picture that already has a file name.
    m_embed->setEnabled(!fromField && !e.picture.fileName.isEmpty());
    m_embed->setChecked(e.picture.embedded);
    m_field->setEnabled(fromField);
    // A field name that is not among the offered fields is added to the combo, so the combo shows
    // the element's own field rather than another one.
    if (m_field->findText(e.fieldName) < 0 && !e.fieldName.isEmpty())
        m_field->addItem(e.fieldName);
    m_field->setCurrentText(e.fieldName);
    m_fit->setCurrentIndex(static_cast<int>(e.picture.fit));
    // Only a linked file is checked: an embedded picture carries its own bytes, and a field
    // picture names no fixed file.
    if (!fromField && !e.picture.embedded && !e.picture.fileName.isEmpty() &&
        !QFileInfo(e.picture.fileName).isFile())
        m_problem->setText(QStringLiteral("Picture file not found: %1").arg(e.picture.fileName));
}

void PictureEditor::setPictureFile(const QString& fileName)
{
    const QList<ReportElement> selected = document().selectedElements();
    // The edit is built from the first selected element. An empty selection, or a first element
    // that is not a picture, changes nothing.
    if (selected.isEmpty() || !appliesTo(selected.front().kindInfo()))
        return;
    const bool embed = selected.front().picture.embedded;
    QByteArray data;
    if (embed) {
        QFile file(fileName);
        // The file is too large or cannot be opened: nothing is edited and the reason is shown
        // instead.
        if (file.size() > MaxEmbeddedBytes || !file.open(QIODevice::ReadOnly)) {
            m_problem->setText(
                QStringLiteral("The picture file cannot be embedded: %1").arg(fileName));
            return;
        }
        data = file.readAll();
    }
    edit(QStringLiteral("Picture file"), [fileName, embed, data](ReportElement& e) {
        // Choosing a file also switches the source to File and keeps the element's current embed
        // setting; the bytes are empty when it is linked.
        e.picture.source = PictureSource::File;
        e.picture.fileName = fileName;
        e.picture.embedded = embed;
        e.picture.data = data;
    });
}

void PictureEditor::setEmbedded(bool on)
{
    const QList<ReportElement> selected = document().selectedElements();
    if (selected.isEmpty() || !appliesTo(selected.front().kindInfo()))
        return;
    QByteArray data;
    const QString fileName = selected.front().picture.fileName;
    // There are three cases. Turning embedding on for a linked picture reads the file again.
    // Turning it on when it is already embedded keeps the stored bytes. Turning it off clears
    // them.
    if (on && !selected.front().picture.embedded) {
        QFile file(fileName);
        if (file.size() > MaxEmbeddedBytes || !file.open(QIODevice::ReadOnly)) {
            showElement(selected.front()); // the box shows the picture as it stays
            m_problem->setText(
                QStringLiteral("The picture file cannot be embedded: %1").arg(fileName));
            return;
        }
        data = file.readAll();
    } else if (on)
        data = selected.front().picture.data;
    edit(on ? QStringLiteral("Embed picture") : QStringLiteral("Link picture"),
         [on, data](ReportElement& e) {
             // Pictures taken from a field are skipped, so a mixed selection changes only its file
             // pictures.
             if (e.picture.source != PictureSource::File)
                 return;
             e.picture.embedded = on;
             e.picture.data = on ? data : QByteArray();
         });
}

} // namespace shelvix::report
