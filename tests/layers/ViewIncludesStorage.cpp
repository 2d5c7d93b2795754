// SPDX-License-Identifier: MIT
// A view that reaches for the user's files. The build must refuse it: views see the core's
// headers and Qt's only.
#include "storage/AtomicFile.h"
#include "views/Theme.h"
