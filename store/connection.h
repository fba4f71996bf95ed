#pragma once
// A connection to the proverb database file, one per window. It never creates, truncates or
// repairs a file: what is not a sound proverb database is a failure naming the file.

#include <filesystem>
#include <memory>

namespace tucngu {

namespace store_detail {
class Database;
}

class Connection {
public:
    Connection();  // the database the program uses: databasePath()
    explicit Connection(const std::filesystem::path& file);

    const std::filesystem::path& file() const;

    // A file (or folder) without write permission is opened for reading only: record sets open
    // and read, and every write is a failure saying the database is read-only.
    bool readOnly() const;

    const std::shared_ptr<store_detail::Database>& database() const { return db_; }

private:
    std::shared_ptr<store_detail::Database> db_;
};

}  // namespace tucngu
