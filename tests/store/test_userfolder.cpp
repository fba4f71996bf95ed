// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/userfolder.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The account's own home folder, which stands in for an unset or relative HOME.
fs::path accountHome()
{
    const passwd* account = ::getpwuid(::getuid());
    return account && account->pw_dir ? fs::path(account->pw_dir) : fs::path();
}

TEST(UserFolder, AnAbsoluteXdgValueElseHomeElseTheAccountsHome)
{
    tucngu::test::ScopedEnvironment xdg{"XDG_CACHE_HOME"};
    tucngu::test::ScopedEnvironment home{"HOME"};
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/x/cache", "/home/u", "/x/cache"},
        {"relative", "/home/u", "/home/u/.cache"},
        {"", "/home/u", "/home/u/.cache"},
        {nullptr, "/home/u", "/home/u/.cache"},
        {nullptr, nullptr, accountHome() / ".cache"},
        {nullptr, "", accountHome() / ".cache"},
        {nullptr, "relative", accountHome() / ".cache"},
        {"/x/cache", nullptr, "/x/cache"},
    };
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_CACHE_HOME", c.xdg, 1) : unsetenv("XDG_CACHE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(tucngu::userFolder("XDG_CACHE_HOME", ".cache"), c.expected)
            << "XDG_CACHE_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
