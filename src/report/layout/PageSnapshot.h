#pragma once

#include "report/layout/Page.h"

namespace shelvix::report {

// A copy of a page that owns what it draws, for painting on another thread while the job lays
// out the next pages. A page shares the job's picture store, which the page builder keeps adding
// to (its storage may move); the copy gets a store of just the pictures it shows, its objects
// renumbered to match. Picture copies are cheap: images share their data, and drawings are shared
// and lock themselves while they draw. The text styles are fixed once the job starts, so they
// stay shared.
namespace PageSnapshot {

Page of(const Page& page);
// The same taking the page's objects instead of copying them.
Page of(Page&& page);

} // namespace PageSnapshot

} // namespace shelvix::report
