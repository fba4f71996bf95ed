#pragma once
// The three activity windows: each is created when first shown and discarded when it unloads,
// so the next visit starts fresh. The main menu hides itself and shows one; the activity shows
// the main menu again when it ends.

#include <QPointer>
#include <QWidget>
#include <functional>

namespace tucngu {

enum class Activity { Browser, Assembly, Memory };

class Activities {
public:
    using Factory = std::function<QWidget*()>;

    // Each activity window registers how it is made; one without a factory does not open yet.
    static void setFactory(Activity activity, Factory factory);
    static bool available(Activity activity);

    // Creates the window on first show (its load handling runs in its constructor), then shows
    // it without waiting for it.
    static void show(Activity activity);

    // Discards the window and all its state; it is deleted once its current event is handled.
    static void unload(Activity activity);

    // The loaded window, or null.
    static QWidget* window(Activity activity);

    // The main menu, shown again by an activity that ends. The program ends only through the
    // exit glyphs: an activity window closing while the menu is hidden must not end it.
    static void setMainMenu(QWidget* menu);
    static void showMainMenu();
};

}  // namespace tucngu
