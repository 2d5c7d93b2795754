// SPDX-License-Identifier: MIT
#pragma once
// The core's UTF-8 text as Qt's: one spelling for every string_view the windows show.

#include <QString>
#include <string_view>

namespace tessimo {

inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tessimo
