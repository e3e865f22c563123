#pragma once

#include "manual/ManPage.h"

namespace shelvix {

// The manual of the desktop program: shelvix --help prints part of it, shelvix(1) is all of it.
manual::ManPage shelvixManual();

} // namespace shelvix
