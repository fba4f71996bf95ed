#include "shell/firstframe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace tucngu {
namespace {

class FirstFrame : public QObject {
public:
    FirstFrame(QWidget* window, std::function<void()> work) : QObject(window), work_(std::move(work)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && work_) {
            // The frame reaches the screen when painting returns: run after that.
            QTimer::singleShot(0, this, [this] {
                auto work = std::move(work_);
                deleteLater();
                work();
            });
            parent()->removeEventFilter(this);
        }
        return false;
    }

private:
    std::function<void()> work_;
};

}  // namespace

void afterFirstFrame(QWidget* window, std::function<void()> work)
{
    window->installEventFilter(new FirstFrame(window, std::move(work)));
}

void reportFirstFrameIfAsked(QWidget* window)
{
    if (!std::getenv("TUCNGU_FIRST_FRAME"))
        return;
    afterFirstFrame(window, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        // At once: what is measured ends with the first frame.
        _exit(0);
    });
}

}  // namespace tucngu
