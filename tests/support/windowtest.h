#pragma once
// What the window tests share: a stand-in for the main menu the activities go back to, and a user
// who answers message boxes.

#include "ui/host.h"
#include "ui/window.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <vector>

namespace tucngu::test {

class StubMenu : public Window {
public:
    explicit StubMenu(Host& host)
        : Window(host, {.name = "Menu",
                        .title = QStringLiteral("Menu"),
                        .widthTwips = 1500,
                        .heightTwips = 1500,
                        .offsetTwips = 0,
                        .flags = Qt::Tool})
    {
    }
};

// Answers the message boxes that an action shows, as a user would, and keeps their texts.
class Messages {
public:
    Messages()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    texts.push_back(box->text());
                    box->accept();
                }
        });
        timer_.start(5);
    }
    std::vector<QString> texts;

private:
    QTimer timer_;
};

}  // namespace tucngu::test
