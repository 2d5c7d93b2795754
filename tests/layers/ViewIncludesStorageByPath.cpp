// SPDX-License-Identifier: MIT
// A view that reaches for the user's files by a path from its own folder, which the compiler
// would find beside it. The include check must refuse it.
#include "../storage/AtomicFile.h"
#include "views/Theme.h"
