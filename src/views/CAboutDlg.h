#pragma once
// The version box: product name, version and what the program is.

#include <QDialog>

namespace tessimo {

class CAboutDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace tessimo
