#include "common/appfolder.h"

#include <QCoreApplication>
#include <QString>
#include <optional>
#include <ranges>
#include <system_error>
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

// The entry of dir named like name in any letter case; an exact match wins.
std::optional<std::string> findEntry(const fs::path& dir, const std::string& name)
{
    std::error_code ec;
    if (fs::exists(dir / name, ec))
        return name;
    const QString wanted = QString::fromStdString(name);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (QString::fromStdString(entry).compare(wanted, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

}  // namespace

fs::path AppFolder::root()
{
    if (overriddenRoot())
        return *overriddenRoot();
    return fs::path(QCoreApplication::applicationDirPath().toStdString());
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
    fs::path result = base;
    bool found = true;
    for (const std::string& part : components(relative)) {
        if (part == ".")
            continue;
        std::optional<std::string> entry = found ? findEntry(result, part) : std::nullopt;
        found = entry.has_value();
        result /= entry.value_or(part);
    }
    return result;
}

}  // namespace tucngu
