/*
 * Reads and decodes a job's pictures once per key. indexFor builds a key from the picture's source
 * (a field's file name, embedded bytes or a linked file) and returns the stored index when the key
 * was seen before. Otherwise loadFile reads the file, and load decodes it as SVG or as a raster
 * image and appends it. Failures are stored as -1 and their problem text is recorded once, so a
 * missing file is reported once however many labels ask for it.
 */
#include "report/layout/PictureStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace shelvix::report {

namespace {

// Pictures larger than this are refused rather than read: a template is not a place for
// photographs of a whole shop.
constexpr qint64 MaxPictureBytes = 32 * 1024 * 1024;

// Only the first 1024 bytes are searched. Any XML file passes this test, and the renderer then
// decides whether it is a drawing.
bool looksLikeSvg(const QByteArray& bytes)
{
    const QByteArray start = bytes.left(1024);
    return start.contains("<svg") || start.contains("<?xml");
}

} // namespace

PictureStore::PictureStore(QString imagesFolder) : m_imagesFolder(std::move(imagesFolder)) {}

PictureStore::~PictureStore() = default;

QString PictureStore::defaultImagesFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Images");
}

void PictureStore::problem(const QString& text)
{
    if (!m_problems.contains(text))
        m_problems.append(text);
}

int PictureStore::indexFor(const PictureSettings& settings, const QString& fieldValue)
{
    if (settings.source == PictureSource::Field) {
        const QString name = fieldValue.trimmed();
        // A blank value is neither stored nor reported: the row simply has no picture.
        if (name.isEmpty())
            return -1; // no picture for this row
        const QString key = QStringLiteral("images:") + name;
        if (auto found = m_byKey.constFind(key); found != m_byKey.constEnd())
            return *found;
        // A plain file name only: no folders, so the value cannot leave the Images folder.
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            name == QLatin1String("..") || name == QLatin1String(".")) {
            problem(QStringLiteral("Picture name \"%1\" is not a file name in the Images folder")
                        .arg(name));
            // Stored as -1, so later rows with this value return at once.
            m_byKey.insert(key, -1);
            return -1;
        }
        return loadFile(key, QDir(m_imagesFolder).filePath(name));
    }
    if (settings.embedded) {
        // Embedded pictures are keyed by their bytes' identity: QByteArray shares its data, so
        // every label of the element finds the same entry.
        const QString key = QStringLiteral("embedded:%1:%2")
                                .arg(reinterpret_cast<quintptr>(settings.data.constData()))
                                .arg(settings.data.size());
        if (auto found = m_byKey.constFind(key); found != m_byKey.constEnd())
            return *found;
        return load(key, settings.fileName, settings.data);
    }
    // A linked picture with no file name has nothing to read and records no problem.
    if (settings.fileName.isEmpty())
        return -1;
    const QString key = QStringLiteral("file:") + settings.fileName;
    if (auto found = m_byKey.constFind(key); found != m_byKey.constEnd())
        return *found;
    return loadFile(key, settings.fileName);
}

std::shared_ptr<const PictureStore> PictureStore::copyOf(const std::vector<int>& indices) const
{
    // The copy keeps the images folder but has no keys or problems. It holds the pictures at the
    // given indices, which must be valid in this store.
    auto copy = std::make_shared<PictureStore>(m_imagesFolder);
    copy->m_pictures.reserve(indices.size());
    for (const int index : indices)
        copy->m_pictures.push_back(at(index));
    return copy;
}

int PictureStore::loadFile(const QString& key, const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        problem(QStringLiteral("Picture file not found: %1").arg(QDir::toNativeSeparators(path)));
        m_byKey.insert(key, -1);
        return -1;
    }
    // Files over the size limit are refused before any byte is read.
    if (file.size() > MaxPictureBytes || !file.open(QIODevice::ReadOnly)) {
        problem(
            QStringLiteral("Picture file cannot be read: %1").arg(QDir::toNativeSeparators(path)));
        m_byKey.insert(key, -1);
        return -1;
    }
    return load(key, QFileInfo(path).fileName(), file.readAll());
}

int PictureStore::load(const QString& key, const QString& name, const QByteArray& bytes)
{
    PagePicture picture;
    picture.name = name;
    picture.bytes = bytes;
    if (looksLikeSvg(bytes)) {
        auto renderer = std::make_shared<const VectorPicture>(bytes);
        // An invalid drawing leaves vector empty, so the bytes fall through to the raster reader
        // below.
        if (renderer->isValid()) {
            picture.format = "svg";
            // SVG user units are CSS pixels: 96 to the inch.
            picture.naturalSize = renderer->size() * (Units::MicrometresPerInch / 96.0);
            picture.vector = std::move(renderer);
        }
    }
    if (!picture.vector) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // The buffer has no file name, so the reader tells the format from the bytes.
        QImageReader reader(&buffer);
        picture.format = reader.format();
        picture.image = reader.read();
        if (picture.image.isNull()) {
            problem(QStringLiteral("Picture \"%1\" is not a PNG, JPEG or SVG picture (%2)")
                        .arg(name, reader.errorString()));
            m_byKey.insert(key, -1);
            return -1;
        }
        // Without a resolution in the file, a 378-pixel-wide image comes out 378 / 3780 * 1e6 =
        // 100000 micrometres wide.
        const double dpmX =
            picture.image.dotsPerMeterX() > 0 ? picture.image.dotsPerMeterX() : 3780;
        const double dpmY =
            picture.image.dotsPerMeterY() > 0 ? picture.image.dotsPerMeterY() : 3780;
        picture.naturalSize =
            QSizeF(picture.image.width() / dpmX * 1e6, picture.image.height() / dpmY * 1e6);
    }
    // Indices are positions in a vector that only grows, so earlier indices stay valid.
    m_pictures.push_back(std::move(picture));
    const int index = static_cast<int>(m_pictures.size() - 1);
    m_byKey.insert(key, index);
    return index;
}

} // namespace shelvix::report
