#pragma once
// A connection to the proverb database file, one per window. It never creates, truncates or
// repairs a file: what is not a sound proverb database is a failure naming the file.

#include <filesystem>
#include <memory>

namespace tucngu {

namespace store_detail {
class Database;
}

// Opening checks every page of the file, so that a damaged file fails at once. A reader that
// goes on to read every page it uses anyway (the tool's export and count) may leave that to the
// read: SQLite fails on each damaged page it meets.
enum class PageCheck { AtOpen, ByTheRead };

class Connection {
public:
    explicit Connection(
        PageCheck check = PageCheck::AtOpen);  // the database the program uses: databasePath()
    explicit Connection(const std::filesystem::path& file, PageCheck check = PageCheck::AtOpen);

    const std::filesystem::path& file() const;

    // A file (or folder) without write permission is opened for reading only: record sets open
    // and read, and every write is a failure saying the database is read-only.
    bool readOnly() const;

    const std::shared_ptr<store_detail::Database>& database() const { return db_; }

private:
    std::shared_ptr<store_detail::Database> db_;
};

}  // namespace tucngu
