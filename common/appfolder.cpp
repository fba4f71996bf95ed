// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/appfolder.h"

#include "common/failure.h"

#include <QString>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace tucngu {
namespace {

std::optional<fs::path>& overriddenRoot()
{
    static std::optional<fs::path> root;
    return root;
}

std::vector<std::string> components(std::string_view relative)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : relative) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

// name as Unicode, or none when it is not UTF-8 (such a name only matches itself).
std::optional<QString> unicodeName(const std::string& name)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The entries of a folder named like wanted (case folded), from its listing. Listings are kept
// while the folder's modification time stays, with each name already folded: the games look up
// the same names in the same folders at every board. A folder changed twice within one tick of its
// clock keeps its time, so the caller looks in a fresh listing before a name counts as missing.
std::vector<std::string> entriesNamed(const fs::path& dir, const QString& wanted, bool fresh)
{
    struct Entry {
        std::string name;
        std::optional<QString> folded;  // none for a name that is not UTF-8
    };
    struct Listing {
        timespec modified{};
        std::vector<Entry> entries;
    };
    static std::mutex guard;
    static std::map<std::string, Listing> listings;
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0)
        return {};
    const std::lock_guard<std::mutex> lock(guard);
    Listing& listing = listings[dir.string()];
    if (fresh || listing.modified.tv_sec != st.st_mtim.tv_sec ||
        listing.modified.tv_nsec != st.st_mtim.tv_nsec || listing.entries.empty()) {
        listing.entries.clear();
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            std::optional<QString> unicode = unicodeName(name);
            if (unicode)
                *unicode = unicode->toCaseFolded();
            listing.entries.push_back({std::move(name), std::move(unicode)});
        }
        listing.modified = st.st_mtim;
    }
    std::vector<std::string> found;
    for (const Entry& entry : listing.entries)
        if (entry.folded && *entry.folded == wanted)
            found.push_back(entry.name);
    return found;
}

// The entry of dir named like name in any letter case; an exact match wins.
std::optional<std::string> findEntry(const fs::path& dir, const std::string& name)
{
    std::error_code ec;
    if (fs::exists(dir / name, ec))
        return name;
    const std::optional<QString> wanted = unicodeName(name);
    if (!wanted)
        return std::nullopt;
    const QString folded = wanted->toCaseFolded();
    for (const bool fresh : {false, true})
        for (const std::string& entry : entriesNamed(dir, folded, fresh))
            if (fs::exists(dir / entry, ec))
                return entry;
    return std::nullopt;
}

// The real path of the running executable, as the kernel gives it.
fs::path executable()
{
    std::string buffer(256, '\0');
    while (true) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            throw Failure(
                Problem::programFolderUnknown,
                std::string("Cannot find the program's folder: the path of the program cannot be read "
                            "from /proc/self/exe (") +
                    std::strerror(errno) + ")");
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            return fs::path(buffer);
        }
        buffer.resize(buffer.size() * 2);  // it may have been cut short
    }
}

}  // namespace

fs::path AppFolder::root()
{
    if (overriddenRoot())
        return *overriddenRoot();
    static const fs::path found = [] {
        const fs::path program = executable();
        if (!program.is_absolute() || !program.has_parent_path())
            throw Failure(Problem::programFolderUnknown,
                          "Cannot find the program's folder: /proc/self/exe gives \"" + program.string() +
                              "\"");
        return dataBeside(program.parent_path());
    }();
    return found;
}

fs::path AppFolder::dataBeside(const fs::path& programFolder)
{
    std::error_code ec;
    if (findEntry(programFolder, "Data"))
        return programFolder;
    fs::path installed = (programFolder / TUCNGU_DATA_FROM_PROGRAM).lexically_normal();
    if (fs::is_directory(installed, ec))
        return installed;
    return programFolder;
}

void AppFolder::setRoot(const fs::path& root)
{
    overriddenRoot() = root;
}

fs::path AppFolder::resolve(std::string_view relative)
{
    return resolve(root(), relative);
}

fs::path AppFolder::resolve(const fs::path& base, std::string_view relative)
{
    const std::vector<std::string> parts = components(relative);
    for (const std::string& part : parts)
        if (part == "..")
            throw Failure("Resource path \"" + std::string(relative) +
                          "\" leaves the program's folder: a \"..\" component is not allowed");
    // Most paths are spelt as on disk: when the whole path exists as written, so does each
    // component, and exact spellings win. One question then answers them all.
    fs::path exact = base;
    for (const std::string& part : parts)
        if (part != ".")
            exact /= part;
    std::error_code ec;
    if (fs::exists(exact, ec))
        return exact;
    fs::path result = base;
    bool found = true;
    for (const std::string& part : parts) {
        if (part == ".")
            continue;
        std::optional<std::string> entry = found ? findEntry(result, part) : std::nullopt;
        found = entry.has_value();
        result /= entry.value_or(part);
    }
    return result;
}

}  // namespace tucngu
