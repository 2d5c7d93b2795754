// SPDX-License-Identifier: MIT
#pragma once
// A titled frame drawn the classic way: the title sits on the top border line, so controls
// placed just below the title stay clear of the frame.

#include <QWidget>

namespace tessimo {

class GroupFrame : public QWidget {
    Q_OBJECT

  public:
    GroupFrame(const QString& title, QWidget* parent = nullptr);
    QString title() const { return title_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString title_;
};

}  // namespace tessimo
