// SPDX-License-Identifier: MIT
#include "views/AccessibleItems.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <mutex>

#include "views/ClockLabel.h"

namespace tessimo {
namespace {

// Supplies Qt's accessibility framework with interfaces for painted texts, radio items in menus, a
// clock label and spoken notices. MakeInterface is the factory that picks the class for an object;
// the public entry points and constructors install it, and Qt calls it when an interface is first
// wanted. A painted text keeps just its parent and index and asks the widget's source again on
// each query, so its answers follow the current list. Radio items and their menus find each other
// through the QAction and a shared property. The announce functions send change and focus events
// by child index.
class ItemsAccessible;

// One painted text of a widget: a leaf the screen reader reads by its name.
class ItemAccessible : public QAccessibleInterface {
  public:
    // The parent pointer is not owned. It stays good because the parent's destructor deletes the
    // items it registered.
    ItemAccessible(ItemsAccessible* parent, int index) : parent_(parent), index_(index) {}

    bool isValid() const override;
    // A painted text has no QObject behind it, so it is registered and found by id instead of
    // through an object.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

  private:
    ItemsAccessible* parent_;
    int index_;
};

// The widget, with its painted texts as children.
class ItemsAccessible : public QAccessibleWidget {
  public:
    ItemsAccessible(QWidget* widget, const AccessibleItemsSource* source)
        : QAccessibleWidget(widget, source->AccessibleRole()), source_(source) {}

    // The items have no QObject whose destruction would clear them from the framework's cache.
    // Left there, they would hold a pointer to a parent that is gone.
    ~ItemsAccessible() override {
        for (const QAccessible::Id id : childIds_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    const AccessibleItemsSource* source() const { return source_; }
    QWidget* painted() const { return widget(); }
    // Asks the source for a new list at each call; a count taken earlier may no longer match,
    // which is why the items check their index again.
    std::vector<AccessibleItem> Items() const { return source_->AccessibleItems(); }

    int childCount() const override { return static_cast<int>(Items().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Made once per index and kept by the framework's cache until this interface goes.
        while (childIds_.size() <= static_cast<std::size_t>(index)) {
            // Fills up to the wanted index so that position and item index agree: with no ids yet,
            // child(2) registers items 0, 1 and 2. The const_cast is needed because this method is
            // const while an item keeps a plain pointer.
            auto* item = new ItemAccessible(const_cast<ItemsAccessible*>(this),
                                            static_cast<int>(childIds_.size()));
            childIds_.push_back(QAccessible::registerAccessibleInterface(item));
        }
        return QAccessible::accessibleInterface(childIds_[static_cast<std::size_t>(index)]);
    }
    // Compares with the items registered so far and makes none, so a pointer that did not come
    // from child() gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < childIds_.size(); ++i) {
            if (QAccessible::accessibleInterface(childIds_[i]) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Screen coordinates come in, while the item rectangles are in the widget's own. Where
        // rectangles overlap, the first in the list wins.
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        const std::vector<AccessibleItem> items = Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].rect.contains(local)) {
                return child(static_cast<int>(i));
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // A negative index means no current item; an index past the end gets null from child().
        const int focused = source_->FocusedAccessibleItem();
        return widget()->hasFocus() && focused >= 0 ? child(focused) : nullptr;
    }

  private:
    const AccessibleItemsSource* source_;
    // Mutable because the const child() fills it on demand. It does not shrink with the list:
    // surplus items stay registered and turn invalid until the list is long enough again.
    mutable std::vector<QAccessible::Id> childIds_;
};

bool ItemAccessible::isValid() const {
    // The parent is checked first, since counting calls into the source. When a list goes from 5
    // items to 3, items 3 and 4 become invalid.
    return parent_->isValid() && index_ < parent_->childCount();
}
QWindow* ItemAccessible::window() const {
    return parent_->window();
}
QAccessibleInterface* ItemAccessible::parent() const {
    return parent_;
}
QString ItemAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) {
        return {};
    }
    const std::vector<AccessibleItem> items = parent_->Items();
    // The list may have shrunk since this item was handed out, so an index past its end reads as
    // an empty name.
    return index_ < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index_)].text
                                                   : QString();
}
QRect ItemAccessible::rect() const {
    const std::vector<AccessibleItem> items = parent_->Items();
    if (index_ >= static_cast<int>(items.size())) {
        return {};
    }
    const QRect local = items[static_cast<std::size_t>(index_)].rect;
    // Just the corner is mapped to the screen; the size is the same in both coordinate systems.
    return {parent_->painted()->mapToGlobal(local.topLeft()), local.size()};
}
QAccessible::Role ItemAccessible::role() const {
    return parent_->source()->AccessibleItemRole();
}
QAccessible::State ItemAccessible::state() const {
    QAccessible::State state;
    state.readOnly = true;
    const QWidget* widget = parent_->painted();
    state.invisible = !widget->isVisible();
    // A source that reports a current item makes all its items focusable and selectable. With item
    // 2 current and the widget out of focus, item 2 is selected but not focused; once the widget
    // has the focus it is both.
    if (parent_->source()->FocusedAccessibleItem() >= 0) {
        state.focusable = true;
        state.selectable = true;
        const bool current = parent_->source()->FocusedAccessibleItem() == index_;
        state.focused = current && widget->hasFocus();
        state.selected = current;
    }
    return state;
}

// The clock's name is what it shows, read when asked.
class ClockAccessible : public QAccessibleWidget {
  public:
    explicit ClockAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        // Takes the label's text directly, because the default would return the fixed accessible
        // name that ClockLabel sets.
        return t == QAccessible::Name ? static_cast<QLabel*>(widget())->text()
                                      : QAccessibleWidget::text(t);
    }
};

// The dynamic property that ReadAsRadioMenuItem sets on an action and its menu, and that
// MakeInterface looks for. Where it was not set, it reads as false.
const char* const kRadioMenuItem = "tessimoRadioMenuItem";

// A menu's checkable action as a radio item: its state read whether checked or not, pressed
// like the menu item it is.
class RadioMenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    RadioMenuItemAccessible(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

    bool isValid() const override { return !action_.isNull() && !menu_.isNull(); }
    // The action is how RadioMenuAccessible::indexOfChild recognises this item, so it must be
    // returned here.
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_ != nullptr ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(menu_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || action_ == nullptr) {
            return {};
        }
        QString name = action_->text();
        // Drops the shortcut mark, so "&Large" is read as "Large". It works on a copy and leaves
        // the action's own text alone.
        return name.remove(QLatin1Char('&'));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = menu_->actionGeometry(action_);
        return {menu_->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::RadioButton; }
    QAccessible::State state() const override {
        QAccessible::State state;
        // Returns before either pointer is used, as the action or the menu may already be deleted.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !menu_->isVisible() || !action_->isVisible();
        state.disabled = !action_->isEnabled();
        state.focusable = true;
        // Menu items do not take the keyboard focus themselves; the menu's highlighted action
        // stands for it.
        state.focused = menu_->activeAction() == action_;
        state.checkable = true;
        state.checked = action_->isChecked();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: with two base classes, the action part lies at another address than
        // the start of the object, and the caller takes the returned pointer as the action
        // interface.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid() && action_->isEnabled()) {
            // Triggering from code does not close the popup as a click does, so it is closed here.
            // An unknown action name or a disabled item does nothing.
            action_->trigger();
            menu_->close();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    // Guarded pointers, because the framework may hold this interface after the action or menu is
    // deleted; they then turn null and isValid() says so.
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};

// A notice is read by its sentence; a screen reader says a notification when it shows.
class NoticeAccessible : public QAccessibleWidget {
  public:
    explicit NoticeAccessible(SpokenNotice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<SpokenNotice*>(widget())->text()
                                      : QAccessibleWidget::text(t);
    }
};

// A menu of radio items: its children are its actions, each found at its place (a screen
// reader drops an item whose place in its menu is unknown).
class RadioMenuAccessible : public QAccessibleWidget {
  public:
    explicit RadioMenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    QMenu* menu() const { return static_cast<QMenu*>(widget()); }
    int childCount() const override { return static_cast<int>(menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        // The index is the action's place in the menu's whole action list, the same numbering that
        // childCount() and indexOfChild() use.
        const QList<QAction*> actions = menu()->actions();
        return index >= 0 && index < actions.size()
                   ? QAccessible::queryAccessibleInterface(actions[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // An object that is no QAction casts to null, which is not in the list, so it gives -1 as
        // well.
        return child != nullptr ? static_cast<int>(menu()->actions().indexOf(
                                      qobject_cast<QAction*>(child->object())))
                                : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action != nullptr ? QAccessible::queryAccessibleInterface(action) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        QAction* action = menu()->activeAction();
        return action != nullptr ? QAccessible::queryAccessibleInterface(action) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) {
            return QAccessibleWidget::text(t);
        }
        QString title = menu()->title();
        return title.remove(QLatin1Char('&'));
    }
    // The menu bar's title that opens it, as for any other menu.
    QAccessibleInterface* parent() const override {
        QAccessibleInterface* title =
            menu()->menuAction() != nullptr
                ? QAccessible::queryAccessibleInterface(menu()->menuAction())
                : nullptr;
        // Falls back to the widget's ordinary parent when the menu's action has no interface.
        return title != nullptr ? title : QAccessibleWidget::parent();
    }
};

// Null means "not mine": Qt then goes on to its other factories, so other objects keep their
// standard interface. An interface returned here belongs to the framework.
QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    if (auto* menu = qobject_cast<QMenu*>(object);
        menu != nullptr && menu->property(kRadioMenuItem).toBool()) {
        return new RadioMenuAccessible(menu);
    }
    if (auto* action = qobject_cast<QAction*>(object)) {
        // The item needs its menu for geometry, visibility and closing, so a marked action whose
        // parent is not a QMenu gets no radio interface.
        auto* menu = qobject_cast<QMenu*>(action->parent());
        return action->property(kRadioMenuItem).toBool() && menu != nullptr
                   ? new RadioMenuItemAccessible(action, menu)
                   : nullptr;
    }
    // Actions are not widgets and had to be handled before this test, which also makes the
    // static_cast below valid.
    if (!object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    // The widget and the source are two sides of the same object, so neither outlives the other.
    // This test comes before the clock and the notice, and a widget with painted items gets them
    // as children.
    if (const auto* source = dynamic_cast<const AccessibleItemsSource*>(object)) {
        return new ItemsAccessible(widget, source);
    }
    if (auto* clock = qobject_cast<ClockLabel*>(object)) {
        return new ClockAccessible(clock);
    }
    if (auto* notice = qobject_cast<SpokenNotice*>(object)) {
        return new NoticeAccessible(notice);
    }
    return nullptr;
}

void InstallFactoryOnce() {
    // Several entry points call this in no fixed order; the first call installs the factory and
    // later ones do nothing.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(MakeInterface); });
}

}  // namespace

// To be called before an interface for the widget is first asked for: Qt keeps the one it made,
// and a standard interface would have no painted items.
void AccessibleItemsSource::EnableAccessibleItems() {
    InstallFactoryOnce();
}

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent) {
    InstallFactoryOnce();
    // It takes no space and no focus and exists to be read. The explicit hide() below also keeps
    // it from appearing when its parent is shown.
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void SpokenNotice::Say(const QString& text) {
    // Set before the notice shows, because the interface reads this text when a screen reader asks
    // for the name. Hiding first lets the same sentence be said twice, since show() on a visible
    // widget does nothing.
    text_ = text;
    // Showing it again is what a screen reader hears.
    hide();
    show();
}

void ReadAsRadioMenuItem(QAction* action) {
    InstallFactoryOnce();
    action->setProperty(kRadioMenuItem, true);
    // The menu is marked too, so that it gets RadioMenuAccessible, which can tell each item's
    // place. Like the action, it has to be marked before its interface is first made.
    if (QObject* menu = action->parent(); qobject_cast<QMenu*>(menu) != nullptr) {
        menu->setProperty(kRadioMenuItem, true);
    }
}

void AnnounceAccessibleItemsChanged(QWidget* widget) {
    if (!QAccessible::isActive()) {
        return;  // nobody listens: no interface is made just to tell nobody
    }
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    // Counted from the current list, so a list that now holds 3 items sends events for children 0
    // to 2. With no interface the count is 0 and nothing is sent.
    const int count = iface != nullptr ? iface->childCount() : 0;
    for (int i = 0; i < count; ++i) {
        QAccessibleEvent event(widget, QAccessible::NameChanged);
        event.setChild(i);
        QAccessible::updateAccessibility(&event);
    }
}

void AnnounceAccessibleFocus(QWidget* widget, int index) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent event(widget, QAccessible::Focus);
    // The index counts from 0 as in ItemsAccessible::child(), so the event points at the painted
    // item and not at the whole widget.
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

ClockLabel::ClockLabel(QWidget* parent) : QLabel(parent) {
    // Comes first so that the factory is in place before this label's interface can be asked for.
    InstallFactoryOnce();
    // A name of its own keeps the label from announcing each new text; the interface above
    // reads the text as the name instead.
    setAccessibleName(QStringLiteral("時計"));
}

}  // namespace tessimo
