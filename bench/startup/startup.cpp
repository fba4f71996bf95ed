// Start-up benchmark: from exec to the main menu's first painted frame, beside a bare Qt window
// of the same size measured in the same run, alternating. Needs an X display (run under xvfb-run).
#include "common/twips.h"
#include "shell/firstframe.h"
#include "shell/frmchinh.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double milliseconds;
    long peakKiB;
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

Run measure(const std::vector<std::string>& command)
{
    int out[2];
    if (pipe(out) != 0)
        std::exit(2);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const long long start = monotonicNs();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto at = text.find("first-frame ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not report its first frame (status %d): %s\n", argv[0], status,
                     text.c_str());
        std::exit(1);
    }
    const long long frame = std::atoll(text.c_str() + at + 12);
    return {static_cast<double>(frame - start) / 1e6, usage.ru_maxrss};
}

template <typename T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int bareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setFixedSize(tucngu::twipsSize(tucngu::FrmChinh::WidthTwips, tucngu::FrmChinh::HeightTwips));
    tucngu::reportFirstFrameIfAsked(&window);
    window.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return bareWindow(argc, argv);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "No display: run as  xvfb-run -a -s '-screen 0 1024x768x24' %s [RUNS]\n",
                     argv[0]);
        return 2;
    }
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
    setenv("TUCNGU_FIRST_FRAME", "1", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string program = std::string(TUCNGU_APP_DIR) + "/tucngu";
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 2;

    measure({program});  // warm the caches for both
    measure({self, "--bare"});
    std::vector<double> menuMs, bareMs;
    std::vector<long> menuKiB, bareKiB;
    for (int i = 0; i < runs; ++i) {
        const Run menu = measure({program});
        const Run bare = measure({self, "--bare"});
        menuMs.push_back(menu.milliseconds);
        bareMs.push_back(bare.milliseconds);
        menuKiB.push_back(menu.peakKiB);
        bareKiB.push_back(bare.peakKiB);
    }
    const double m = median(menuMs), b = median(bareMs);
    const long mk = median(menuKiB), bk = median(bareKiB);
    std::printf("runs: %d of each, alternating\n", runs);
    std::printf("first frame, main menu:   median %7.1f ms   peak memory %7.1f MiB\n", m, mk / 1024.0);
    std::printf("first frame, bare window: median %7.1f ms   peak memory %7.1f MiB\n", b, bk / 1024.0);
    std::printf("ratio (menu / bare): time %.2f (goal <= 1.3), memory %.2f (goal <= 1.3)\n", m / b,
                static_cast<double>(mk) / static_cast<double>(bk));
    return 0;
}
