/*
 * Copies a page so that it owns its pictures. Picture numbers are renumbered in order of first
 * use, and the copy gets a store of just those pictures: job numbers 7, 3, 7 become 0, 1, 0, with
 * used holding 7, 3.
 */
#include "report/layout/PageSnapshot.h"

#include <QHash>

namespace shelvix::report {

namespace PageSnapshot {

Page of(const Page& page)
{
    return of(Page(page));
}

Page of(Page&& page)
{
    Page copy = std::move(page);
    std::vector<int> used;      // the job's picture numbers, in the copy's order
    QHash<int, int> renumbered; // job's number -> copy's number
    for (DrawObject& object : copy.objects) {
        if (object.picture < 0)
            continue;
        // An object whose picture the page cannot give is set to -1.
        if (!copy.picture(object)) {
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
    if (copy.pictures)
        copy.pictures = copy.pictures->copyOf(used);
    return copy;
}

} // namespace PageSnapshot

} // namespace shelvix::report
