// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/location.h"

#include "common/failure.h"
#include "common/regularfile.h"
#include "store/userfolder.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace tucngu {

namespace {

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The XDG rule: unset, empty or relative values are ignored.
std::vector<fs::path> configFiles()
{
    std::vector<fs::path> files;
    if (const fs::path user = userFolder("XDG_CONFIG_HOME", ".config"); !user.empty())
        files.push_back(user / "tucngu" / "tucngu.conf");
    std::string dirs = "/etc/xdg";
    if (const char* xdg = std::getenv("XDG_CONFIG_DIRS"); xdg && *xdg)
        dirs = xdg;
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/')
            files.push_back(fs::path(dir) / "tucngu" / "tucngu.conf");
        start = end + 1;
    }
    return files;
}

// Lines "key = value"; # starts a comment line, [sections] are ignored.
std::optional<std::string> databaseIn(const fs::path& file)
{
    // Read whole only when it is a regular file: a pipe put in its place must not hold the start.
    const FileContent content = readRegularFile(file);
    if (content.problem != FileContent::Problem::None)
        return std::nullopt;
    std::istringstream in(content.bytes);
    std::optional<std::string> value;
    for (std::string line; std::getline(in, line);) {
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#' || text[0] == ';' || text[0] == '[')
            continue;
        const auto equals = text.find('=');
        if (equals != std::string::npos && trimmed(std::string_view(text).substr(0, equals)) == "database")
            value = trimmed(std::string_view(text).substr(equals + 1));
    }
    if (value && value->size() >= 2 && value->front() == '"' && value->back() == '"')
        value = value->substr(1, value->size() - 2);
    return value;
}

}  // namespace

bool isServerLocation(std::string_view value)
{
    if (value.starts_with("postgresql://") || value.starts_with("postgres://"))
        return true;
    // key=value pairs: a file name holding '=' would be odd, and its first word would be no keyword.
    const auto equals = value.find('=');
    if (equals == std::string_view::npos || value.starts_with('/') || value.starts_with('.'))
        return false;
    const std::string key = trimmed(value.substr(0, equals));
    return !key.empty() && key.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos;
}

StoreLocation locationOf(std::string value)
{
    const bool server = isServerLocation(value);
    return {std::move(value), server};
}

std::optional<StoreLocation> configuredLocation()
{
    if (const char* env = std::getenv("TUCNGU_DATABASE"); env && *env)
        return locationOf(env);
    for (const fs::path& file : configFiles()) {
        std::optional<std::string> value = databaseIn(file);
        if (!value || value->empty())
            continue;
        StoreLocation location = locationOf(std::move(*value));
        if (!location.server && fs::path(location.value).is_relative())
            location.value = (file.parent_path() / location.value).string();
        return location;
    }
    return std::nullopt;
}

}  // namespace tucngu
