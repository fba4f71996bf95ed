#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace tucngu::test {

// A fresh empty folder under the system's temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The text of the Failure that action throws, or "" when it throws none.
std::string failureOf(const std::function<void()>& action);

std::filesystem::path sourceDir();  // the repository
std::filesystem::path appDir();     // the built application folder

}  // namespace tucngu::test

// A text holds a part; on failure the whole text is shown.
#define EXPECT_CONTAINS(text, part) EXPECT_NE(std::string(text).find(part), std::string::npos) << (text)
