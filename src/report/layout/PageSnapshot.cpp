#include "report/layout/PageSnapshot.h"

#include <QHash>

namespace shelvix::report {

namespace PageSnapshot {

Page of(const Page& page)
{
    Page copy = page;
    std::vector<int> used;      // the job's picture numbers, in the copy's order
    QHash<int, int> renumbered; // job's number -> copy's number
    for (DrawObject& object : copy.objects) {
        if (object.picture < 0)
            continue;
        if (!page.picture(object)) {
            object.picture = -1;
            continue;
        }
        auto found = renumbered.constFind(object.picture);
        if (found == renumbered.constEnd()) {
            found = renumbered.insert(object.picture, static_cast<int>(used.size()));
            used.push_back(object.picture);
        }
        object.picture = *found;
    }
    copy.pictures = page.pictures ? page.pictures->copyOf(used) : nullptr;
    return copy;
}

} // namespace PageSnapshot

} // namespace shelvix::report
