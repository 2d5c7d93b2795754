// SPDX-License-Identifier: MIT
#include "app/DrawNumberField.h"

#include <QLineEdit>
#include <algorithm>

namespace tessimo {

// Keeps a draw number as text in the line edit and, apart from it, as a position for the arrows. A
// text change, typed or set by code, runs through KeepDigitsOnly, while validate accepts
// everything so that no input is refused before that filter. Typing leaves the position alone;
// stepBy reads the text, falls back on the position, then writes both.
DrawNumberField::DrawNumberField(QWidget* parent) : QAbstractSpinBox(parent) {
    lineEdit()->setMaxLength(5);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    setAccelerated(false);
    connect(lineEdit(), &QLineEdit::textChanged, this, &DrawNumberField::KeepDigitsOnly);
    setFieldText(QString::number(position_));
}

QString DrawNumberField::fieldText() const {
    return lineEdit()->text();
}

void DrawNumberField::setFieldText(const QString& text) {
    lineEdit()->setText(text);
}

// Leaves the text as it is; a caller that wants both to agree also calls setFieldText.
void DrawNumberField::setPosition(int position) {
    position_ = std::clamp(position, kMinimum, kMaximum);
}

void DrawNumberField::stepBy(int steps) {
    // The step starts from the number in the field, as the arrows read their buddy first.
    bool ok = false;
    const qlonglong typed = fieldText().toLongLong(&ok);
    const long long start = ok ? typed : position_;
    // An empty field at position 120 steps up to 121; 99999 stepped up stays, and a typed 0
    // stepped down gives 1.
    const long long stepped = std::clamp<long long>(start + steps, kMinimum, kMaximum);
    position_ = static_cast<int>(stepped);
    setFieldText(QString::number(position_));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled DrawNumberField::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State DrawNumberField::validate(QString&, int&) const {
    // Anything may be typed or pasted; the change handler keeps the digits.
    return QValidator::Acceptable;
}

void DrawNumberField::fixup(QString&) const {}

void DrawNumberField::KeepDigitsOnly() {
    if (editGuard_) {
        return;
    }
    // The setText below emits textChanged and so re-enters this method; the guard makes that
    // nested call return at once.
    editGuard_ = true;
    const QString current = fieldText();
    QString digits;
    for (const QChar c : current) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
        } else if (c >= QChar(0xFF10) && c <= QChar(0xFF19)) {
            // Full-width digits, as a Japanese input method types them.
            digits.append(QChar(u'0' + (c.unicode() - 0xFF10)));
        }
    }
    if (digits != current) {
        // Read before setText, which moves the cursor to the end. For 12a with the cursor at 3,
        // the text becomes 12 and the cursor 2.
        const int cursor = lineEdit()->cursorPosition();
        lineEdit()->setText(digits);
        lineEdit()->setCursorPosition(std::min<int>(cursor, static_cast<int>(digits.size())));
    }
    editGuard_ = false;
}

}  // namespace tessimo
