#pragma once
// Whole-database work for the build and the command-line tool: a new database with its 22 tables,
// and many records added at once.

#include "store/connection.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tucngu {

// Makes a new database file holding the 22 empty letter tables. An existing file is a failure.
void createProverbDatabase(const std::filesystem::path& file);

struct NewRecord {
    std::string letter;
    std::string proverb;  // VNI
    std::string meaning;  // VNI
};

// Appends the records, each at the end of its letter's table, in one transaction: all or nothing.
void appendRecords(const Connection& connection, const std::vector<NewRecord>& records);

}  // namespace tucngu
