// SPDX-License-Identifier: MIT
#pragma once
// The draw-number field with its up-down arrows: digits only, may be empty, at most five typed
// characters; a step never goes below 1 nor past 99999.

#include <QAbstractSpinBox>

namespace tessimo {

class DrawNumberField : public QAbstractSpinBox {
    Q_OBJECT

  public:
    static constexpr int kMinimum = 1;
    static constexpr int kMaximum = 99999;

    explicit DrawNumberField(QWidget* parent = nullptr);

    // What the field holds (QAbstractSpinBox::text() would add nothing here but confusion).
    QString fieldText() const;
    void setFieldText(const QString& text);
    // The arrows' own position, which a step starts from when the field holds no number.
    int position() const { return position_; }
    void setPosition(int position);

    void stepBy(int steps) override;

  protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

  private:
    void KeepDigitsOnly();

    bool editGuard_ = false;
    int position_ = kMinimum;
};

}  // namespace tessimo
