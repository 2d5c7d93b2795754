// SPDX-License-Identifier: MIT
#pragma once
// The version box: product name, version and what the program is.

#include <QDialog>

namespace tessimo {

class AboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace tessimo
