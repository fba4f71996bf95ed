// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/userfolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace tucngu {

std::filesystem::path userFolder(const char* variable, const char* belowHome)
{
    if (const char* xdg = std::getenv(variable); xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') {
        const passwd* account = ::getpwuid(::getuid());
        home = account && account->pw_dir && *account->pw_dir == '/' ? account->pw_dir : nullptr;
    }
    return home ? std::filesystem::path(home) / belowHome : std::filesystem::path();
}

}  // namespace tucngu
