// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/databasepath.h"

#include "common/appfolder.h"
#include "common/failure.h"
#include "store/connection.h"
#include "store/edition.h"
#include "store/sqlitedb.h"
#include "store/userfolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace tucngu {

namespace {

fs::path userDataFolder()
{
    fs::path folder = userFolder("XDG_DATA_HOME", ".local/share");
    if (folder.empty())
        throw Failure(Problem::userFolderUnknown,
                      "Cannot find the user's data folder (neither XDG_DATA_HOME nor HOME is set)");
    return folder;
}

std::string reason(int error)
{
    return std::strerror(error);
}

// Removes the file when the scope is left early.
class RemoveUnlessKept {
public:
    explicit RemoveUnlessKept(fs::path file) : file_(std::move(file)) {}
    ~RemoveUnlessKept()
    {
        if (!kept_) {
            std::error_code ignored;
            fs::remove(file_, ignored);
        }
    }
    RemoveUnlessKept(const RemoveUnlessKept&) = delete;
    RemoveUnlessKept& operator=(const RemoveUnlessKept&) = delete;
    void keep() { kept_ = true; }

private:
    fs::path file_;
    bool kept_ = false;
};

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Every byte of from into the new file to, on its way to the name copy. A full disk can show at
// any write, at the sync or at the close, so each of them is checked, and the size too.
void copyBytes(const fs::path& from, const fs::path& to, const fs::path& copy)
{
    const auto cannot = [&](const std::string& why) {
        return Failure(Problem::databaseCopy,
                       "Cannot copy the proverb database " + from.string() + " to " + copy.string() + ": " +
                           why + " (nothing was kept)",
                       {.file = copy, .other = from});
    };
    const Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat shipped {};
    if (in.get() < 0 || ::fstat(in.get(), &shipped) != 0)
        throw cannot(reason(errno));
    Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0)
        throw cannot(reason(errno));

    std::vector<char> buffer(1 << 16);
    off_t copied = 0;
    while (true) {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw cannot("reading it failed (" + reason(errno) + ")");
        if (n == 0)
            break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.get(), buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                throw cannot(reason(w < 0 ? errno : ENOSPC));
            done += w;
        }
        copied += n;
    }
    // The shipped file may be read-only; the user's copy must not be.
    if (::fchmod(out.get(), 0644) != 0 || ::fsync(out.get()) != 0)
        throw cannot(reason(errno));
    if (::close(out.release()) != 0)
        throw cannot(reason(errno));
    struct stat written {};
    if (::stat(to.c_str(), &written) != 0)
        throw cannot(reason(errno));
    if (copied != shipped.st_size || written.st_size != shipped.st_size)
        throw cannot("the copy holds " + std::to_string(written.st_size) + " of " +
                     std::to_string(shipped.st_size) + " bytes");
}

// Copies to a temporary name, checks the copy whole and sound, and only then links it into
// place: a copy cut short (a full disk) is never taken for the database, and two first starts at
// once keep one copy.
void copyOnce(const fs::path& shipped, const fs::path& copy)
{
    std::error_code ec;
    fs::create_directories(copy.parent_path(), ec);
    if (ec)
        throw Failure(Problem::folderNotCreated,
                      "Cannot create the folder " + copy.parent_path().string() + ": " + ec.message(),
                      {.file = copy.parent_path()});

    const fs::path temp = copy.string() + ".part-" + std::to_string(::getpid());
    fs::remove(temp, ec);  // left by an earlier process of the same number
    RemoveUnlessKept removeTemp(temp);
    copyBytes(shipped, temp, copy);
    try {
        const Connection check(temp);
    } catch (const Failure& e) {
        throw Failure(Problem::databaseCopy,
                      "The copy of the proverb database " + shipped.string() + " made at " + copy.string() +
                          " fails its check, so it is not used: " + e.what(),
                      {.file = copy, .other = shipped});
    }

    fs::create_hard_link(temp, copy, ec);
    if (ec && ec != std::errc::file_exists) {
        std::error_code renamed;
        fs::rename(temp, copy, renamed);
        if (renamed)
            throw Failure(Problem::databaseCopy,
                          "Cannot copy the proverb database to " + copy.string() + ": " + renamed.message(),
                          {.file = copy, .other = shipped});
        removeTemp.keep();
    }
}

}  // namespace

namespace {

EditionChanges& changesOfThisProcess()
{
    static EditionChanges changes;
    return changes;
}

// A newer shipped edition is laid over the user's copy once per process; without the base edition
// (a copy of an edition no longer shipped) the copy stays as it is.
void updateOnce(const fs::path& copy, const fs::path& shipped)
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    const int from = editionOf(copy);
    if (editionOf(shipped) <= from)
        return;
    const fs::path base = AppFolder::resolve("Data\\editions\\" + std::to_string(from) + ".sqlite");
    std::error_code ec;
    if (!fs::is_regular_file(base, ec))
        return;
    // A failed update changed nothing (it is one transaction); the user's copy still serves.
    try {
        changesOfThisProcess() = updateEdition(copy, shipped, base);
    } catch (const Failure& e) {
        std::fprintf(stderr, "tucngu: the collection was not updated: %s\n", e.what());
    }
}

// The database file the program uses, the shipped file, and whether the first is a copy still to
// be made from the second.
struct Chosen {
    fs::path file;
    fs::path shipped;
    bool toCopy = false;
};

Chosen chosenDatabase()
{
    fs::path shipped = AppFolder::resolve("Data\\db1.sqlite");
    std::error_code ec;
    if (!fs::exists(shipped, ec) ||
        (store_detail::writable(shipped) && store_detail::writable(shipped.parent_path())))
        return {shipped, shipped};
    fs::path copy = userDataFolder() / "tucngu" / "db1.sqlite";
    return {copy, shipped, !fs::exists(copy, ec)};
}

}  // namespace

fs::path databasePath()
{
    const Chosen chosen = chosenDatabase();
    if (chosen.toCopy)
        copyOnce(chosen.shipped, chosen.file);
    else if (chosen.file != chosen.shipped)
        updateOnce(chosen.file, chosen.shipped);
    return chosen.file;
}

fs::path madeDatabasePath()
{
    const Chosen chosen = chosenDatabase();
    return chosen.toCopy ? fs::path() : chosen.file;
}

bool firstEditOfUserCopy(const fs::path& file)
{
    std::error_code ec;
    if (file.empty() || file != userDataFolder() / "tucngu" / "db1.sqlite")
        return false;
    const fs::path state = userFolder("XDG_STATE_HOME", ".local/state");
    if (state.empty())
        return false;
    const fs::path told = state / "tucngu" / "told-where-edits-go";
    if (fs::exists(told, ec))
        return false;
    // Remembered where it can be; where it cannot, the user is told again next time, not never.
    fs::create_directories(told.parent_path(), ec);
    const int fd = ::open(told.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
    return true;
}

const EditionChanges& editionUpdate()
{
    return changesOfThisProcess();
}

}  // namespace tucngu
