#include "shell/activities.h"

#include <QGuiApplication>
#include <array>

namespace tucngu {
namespace {

struct Slot {
    Activities::Factory factory;
    QPointer<QWidget> window;
};

std::array<Slot, 3>& slots()
{
    static std::array<Slot, 3> all;
    return all;
}

Slot& slotOf(Activity activity)
{
    return slots()[static_cast<std::size_t>(activity)];
}

QPointer<QWidget>& mainMenu()
{
    static QPointer<QWidget> menu;
    return menu;
}

}  // namespace

void Activities::setFactory(Activity activity, Factory factory)
{
    slotOf(activity).factory = std::move(factory);
}

bool Activities::available(Activity activity)
{
    return static_cast<bool>(slotOf(activity).factory);
}

void Activities::show(Activity activity)
{
    Slot& slot = slotOf(activity);
    if (!slot.window) {
        if (!slot.factory)
            return;
        slot.window = slot.factory();
        slot.window->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    slot.window->show();
    slot.window->raise();
    slot.window->activateWindow();
}

void Activities::unload(Activity activity)
{
    Slot& slot = slotOf(activity);
    if (QWidget* w = slot.window) {
        slot.window = nullptr;
        w->hide();
        w->deleteLater();
    }
}

QWidget* Activities::window(Activity activity)
{
    return slotOf(activity).window;
}

void Activities::setMainMenu(QWidget* menu)
{
    mainMenu() = menu;
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void Activities::showMainMenu()
{
    if (QWidget* menu = mainMenu()) {
        menu->show();
        menu->raise();
        menu->activateWindow();
    }
}

}  // namespace tucngu
