// SPDX-License-Identifier: MIT
// What a view may include, built the same way as its refused neighbour: the proof that the
// refusal is the include's, not the harness's.
#include "predict/Prediction.h"
#include "views/Theme.h"
