// SPDX-License-Identifier: MIT
#pragma once
// What a screen reader reads of a painted widget: the texts it paints, one item each, in the
// order a sighted player reads them, each with where it stands. A widget that paints text
// inherits AccessibleItemsSource; the accessibility framework then gives it an interface whose
// children are those items.

#include <QAccessible>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

class QAction;

namespace tessimo {

struct AccessibleItem {
    QString text;
    QRect rect;  // in the widget's coordinates
};

class AccessibleItemsSource {
  public:
    virtual ~AccessibleItemsSource() = default;
    virtual std::vector<AccessibleItem> AccessibleItems() const = 0;
    // The item the keyboard is on; -1 where the items take no focus.
    virtual int FocusedAccessibleItem() const { return -1; }
    // The whole's role and its items' role.
    virtual QAccessible::Role AccessibleRole() const { return QAccessible::Grouping; }
    virtual QAccessible::Role AccessibleItemRole() const { return QAccessible::StaticText; }

  protected:
    // Each source calls it once it is built; the first call installs the framework's factory.
    static void EnableAccessibleItems();
};

// Tells assistive tools that the texts of `widget`'s items changed, each item by its own event
// so a screen reader may say the new texts.
void AnnounceAccessibleItemsChanged(QWidget* widget);
// Tells them that the keyboard moved to item `index` of `widget`.
void AnnounceAccessibleFocus(QWidget* widget, int index);

// A sentence a screen reader says as soon as it is given, as a notification, where no
// focused control changes to carry it. Takes no room and paints nothing.
class SpokenNotice : public QWidget {
    Q_OBJECT

  public:
    explicit SpokenNotice(QWidget* parent);
    void Say(const QString& text);
    QString text() const { return text_; }

  private:
    QString text_;
};

// Makes a checkable action of a menu read as a radio item ("標準モデル ラジオボタン 選択"),
// checked or not, where the framework would read only a checked item's state. The action's
// parent is its menu, which holds only such items.
void ReadAsRadioMenuItem(QAction* action);

}  // namespace tessimo
