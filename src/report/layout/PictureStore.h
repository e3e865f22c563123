#pragma once

#include "report/layout/VectorPicture.h"
#include "report/model/Micrometres.h"
#include "report/model/PictureSettings.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace shelvix::report {

// One decoded picture of a job: a raster image, or an SVG drawing that stays vector on devices
// that draw vectors. The file's bytes are kept for exports that embed the file itself.
struct PagePicture
{
    QString name;
    QByteArray bytes;
    QByteArray format; // "png", "jpeg", "svg"...
    QImage image;      // raster pictures
    std::shared_ptr<const VectorPicture> vector;
    QSizeF naturalSize; // micrometres, from the image's resolution or the drawing's size

    bool isVector() const { return vector != nullptr; }
};

// The pictures of one job, each read and decoded once however many labels show it. Drawing
// objects refer to a picture by its index, which stays valid for the whole job. Linked files are
// read where they are; pictures named by a field value must be files directly in the Images
// folder, so a value can never reach a file outside it.
class PictureStore
{
public:
    explicit PictureStore(QString imagesFolder);
    ~PictureStore();

    // The index of the element's picture (the field's value for field pictures), or -1 when it
    // cannot be drawn; problems() then says why.
    int indexFor(const PictureSettings& settings, const QString& fieldValue);

    const PagePicture& at(int index) const { return m_pictures[static_cast<size_t>(index)]; }
    int count() const { return static_cast<int>(m_pictures.size()); }
    const QStringList& problems() const { return m_problems; }

    // A store of just these pictures, in this order: a page's own pictures, so a page painted on
    // another thread never reads this store while the job adds to it. The copies share the
    // images' data and the drawings (which lock themselves while they draw).
    std::shared_ptr<const PictureStore> copyOf(const std::vector<int>& indices) const;

    // The images folder beside the running program.
    static QString defaultImagesFolder();

private:
    int load(const QString& key, const QString& name, const QByteArray& bytes);
    int loadFile(const QString& key, const QString& path);
    void problem(const QString& text);

    QString m_imagesFolder;
    std::vector<PagePicture> m_pictures;
    QHash<QString, int> m_byKey; // -1 for pictures that failed, so they fail once
    QStringList m_problems;
};

} // namespace shelvix::report
