#pragma once

#include "report/layout/DrawObject.h"
#include "report/layout/PictureStore.h"
#include "report/layout/ShapedText.h"
#include "report/layout/TextStyle.h"
#include "report/model/Micrometres.h"

#include <memory>
#include <vector>

namespace shelvix::report {

// One laid-out page: its size and its drawing objects in drawing order. The text styles and the
// pictures are shared by all pages of a job. An output may shape the page's texts for its
// resolution ahead of drawing them.
struct Page
{
    int number = 1; // from 1
    Micrometres width = 0;
    Micrometres height = 0;
    qint64 firstRecord = 0;
    int recordCount = 0;
    std::vector<DrawObject> objects;
    std::shared_ptr<const std::vector<TextStyle>> styles;
    std::shared_ptr<const PictureStore> pictures;
    std::shared_ptr<const PageTexts> shapedTexts;

    const PagePicture* picture(const DrawObject& object) const
    {
        return pictures && object.picture >= 0 && object.picture < pictures->count()
                   ? &pictures->at(object.picture)
                   : nullptr;
    }
};

} // namespace shelvix::report
