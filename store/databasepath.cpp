#include "store/databasepath.h"

#include "common/appfolder.h"
#include "common/failure.h"
#include "store/sqlitedb.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tucngu {

namespace {

fs::path userDataFolder()
{
    // The XDG rule: a relative XDG_DATA_HOME is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg);
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        if (!pw || !pw->pw_dir)
            throw Failure("Cannot find the user's data folder (neither XDG_DATA_HOME nor HOME is set)");
        home = pw->pw_dir;
    }
    return fs::path(home) / ".local" / "share";
}

// Copies to a temporary name and links it into place, so a copy cut short is never taken for
// the database, and two first starts at once keep one copy.
void copyOnce(const fs::path& shipped, const fs::path& copy)
{
    std::error_code ec;
    fs::create_directories(copy.parent_path(), ec);
    if (ec)
        throw Failure("Cannot create the folder " + copy.parent_path().string() + ": " + ec.message());

    const fs::path temp = copy.string() + ".part-" + std::to_string(::getpid());
    {
        std::ifstream in(shipped, std::ios::binary);
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!in || !out)
            throw Failure("Cannot copy the proverb database " + shipped.string() + " to " + temp.string());
        out << in.rdbuf();
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            throw Failure("Cannot copy the proverb database " + shipped.string() + " to " + temp.string());
        }
    }
    // The shipped file may be read-only; the user's copy must not be.
    fs::permissions(
        temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
        ec);
    if (const int fd = ::open(temp.c_str(), O_RDONLY); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    fs::create_hard_link(temp, copy, ec);
    if (ec && ec != std::errc::file_exists) {
        std::error_code renamed;
        fs::rename(temp, copy, renamed);
        if (renamed)
            throw Failure("Cannot copy the proverb database to " + copy.string() + ": " + renamed.message());
        return;
    }
    fs::remove(temp, ec);
}

}  // namespace

fs::path databasePath()
{
    const fs::path shipped = AppFolder::resolve("Data\\db1.sqlite");
    std::error_code ec;
    if (!fs::exists(shipped, ec) ||
        (store_detail::writable(shipped) && store_detail::writable(shipped.parent_path())))
        return shipped;

    const fs::path copy = userDataFolder() / "tucngu" / "db1.sqlite";
    if (!fs::exists(copy, ec))
        copyOnce(shipped, copy);
    return copy;
}

}  // namespace tucngu
