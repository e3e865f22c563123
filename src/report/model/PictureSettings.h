#pragma once

#include <QByteArray>
#include <QString>

namespace shelvix::report {

enum class PictureSource
{
    File,  // the file the element names (linked) or its embedded copy
    Field, // a file under the program folder's Images folder, named by the row's field value
};

enum class PictureFit
{
    Stretch,    // fills the box, aspect ignored
    KeepAspect, // as large as fits, centred, aspect kept
    Centre,     // natural size, centred; scaled down only when larger than the box
};

// The picture of a picture element: where it comes from and how it fills its box. An embedded
// picture carries its file's bytes in the template, so the template prints anywhere; a linked one
// is read from its path when a job starts.
struct PictureSettings
{
    PictureSource source = PictureSource::File;
    PictureFit fit = PictureFit::KeepAspect;
    QString fileName; // linked path, or the embedded file's original name
    bool embedded = false;
    QByteArray data; // the embedded file's bytes (PNG, JPEG or SVG)

    bool operator==(const PictureSettings&) const = default;
};

} // namespace shelvix::report
