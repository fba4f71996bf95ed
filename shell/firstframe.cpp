#include "shell/firstframe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace tucngu {
namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A figure of this process's memory from /proc, in KiB; -1 when not found.
long statusKiB(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long kib = -1;
    char line[256];
    const std::size_t length = std::strlen(field);
    while (kib < 0 && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0)
            kib = std::atol(line + length);
    std::fclose(status);
    return kib;
}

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

void reportFirstFrameIfAsked(QWidget* window, std::function<bool()> steady)
{
    if (!std::getenv("TUCNGU_FIRST_FRAME"))
        return;
    afterFirstFrame(window, [steady = std::move(steady)] {
        std::printf("first-frame %lld\n", monotonicNs());
        std::fflush(stdout);
        // The work queued behind this at the first frame runs before the first tick.
        auto* poll = new QTimer(QCoreApplication::instance());
        poll->setTimerType(Qt::PreciseTimer);
        const long long giveUp = monotonicNs() + 30'000'000'000LL;
        QObject::connect(poll, &QTimer::timeout, [steady, giveUp] {
            if (monotonicNs() > giveUp) {
                std::printf("steady never\n");
                std::fflush(stdout);
                _exit(1);
            }
            if (!steady())
                return;
            const long long now = monotonicNs();
            std::printf("steady %lld %ld %ld\n", now, statusKiB("VmHWM:"), statusKiB("VmRSS:"));
            std::fflush(stdout);
            // At once: nothing after this is measured.
            _exit(0);
        });
        poll->start(1);
    });
}

}  // namespace tucngu
