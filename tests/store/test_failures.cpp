// What the store refuses: names other than the 22 letters, files that are not sound proverb
// databases, and writes to a read-only one. A refused file is left exactly as it was.

#include "common/failure.h"
#include "store/connection.h"
#include "store/letters.h"
#include "store/recordset.h"
#include "tests/store/storetest.h"
#include "tests/support/testsupport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tucngu;
using namespace tucngu::test;
namespace fs = std::filesystem;

namespace {

TEST(TableNames, OnlyTheInitialLettersOpenAndEveryOtherNameIsNamedInTheFailure)
{
    TempDir dir;
    const auto file = dir / "db.sqlite";
    makeDatabase(file);
    const std::string before = fileBytes(file);
    Connection connection(file);
    for (const char letter : initialLetters)
        EXPECT_NO_THROW(RecordSet::open(std::string(1, letter), connection)) << letter;

    for (const std::string name : {"", "F", "J", "W", "Z", "a", "y", "AB", " A", "\"A\"", "\xC4\x90",
                                   "A\"; DROP TABLE \"B", "sqlite_schema"}) {
        const std::string failure = failureOf([&] { RecordSet::open(name, connection); });
        EXPECT_CONTAINS(failure, "\"" + name + "\"");
    }
    EXPECT_NO_THROW(RecordSet::open("B", connection));
    EXPECT_EQ(fileBytes(file), before);
}

struct BadFile {
    const char* name;
    std::function<void(const fs::path& good, const fs::path& file)> make;  // empty: no file
    const char* says;
};
void PrintTo(const BadFile& c, std::ostream* os)
{
    *os << c.name;
}

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, IsAFailureNamingTheFileAndTheFileStaysAsItWas)
{
    const BadFile& c = GetParam();
    TempDir dir;
    const auto good = dir / "good.sqlite";
    makeDatabase(good, {{'A', {{"a", "1"}, {"b", "2"}}}});
    // Enough records over enough pages that cutting or spoiling the file hits a table.
    {
        std::string sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) ";
        sql += "INSERT INTO \"B\" SELECT 'proverb number ' || i, printf('%.100c', 'm') FROM n;";
        rawSql(good, sql);
    }
    const auto file = dir / "db1.sqlite";
    if (c.make)
        c.make(good, file);
    const bool existed = fs::exists(file);
    const std::string before = existed ? fileBytes(file) : "";

    const std::string failure = failureOf([&] {
        Connection connection(file);
        RecordSet::open("A", connection);
        RecordSet::open("B", connection);
    });
    EXPECT_CONTAINS(failure, file.string());
    EXPECT_CONTAINS(failure, c.says);
    EXPECT_EQ(fs::exists(file), existed);
    if (existed) {
        EXPECT_EQ(fileBytes(file), before);
    }
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path() == good || entry.path() == file) << "left behind: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"missing", {}, "not found"},
        BadFile{"folder", [](const fs::path&, const fs::path& f) { fs::create_directory(f); }, "not a file"},
        BadFile{"empty", [](const fs::path&, const fs::path& f) { writeFile(f, ""); }, "empty"},
        BadFile{"text", [](const fs::path&, const fs::path& f) { writeFile(f, "A\tĂn quả\tnghĩa\n"); },
                "not an SQLite database"},
        BadFile{"truncated",
                [](const fs::path& g, const fs::path& f) {
                    const std::string bytes = fileBytes(g);
                    writeFile(f, bytes.substr(0, bytes.size() / 2));
                },
                "damaged"},
        BadFile{"spoiled header",
                [](const fs::path& g, const fs::path& f) {
                    std::string bytes = fileBytes(g);
                    bytes.replace(0, 6, "Access");
                    writeFile(f, bytes);
                },
                "not an SQLite database"},
        BadFile{"spoiled pages",
                [](const fs::path& g, const fs::path& f) {
                    std::string bytes = fileBytes(g);
                    bytes.replace(bytes.size() / 3, 3 * 4096, 3 * 4096, '\x5A');
                    writeFile(f, bytes);
                },
                "damaged"},
        BadFile{"missing table",
                [](const fs::path& g, const fs::path& f) {
                    fs::copy_file(g, f);
                    rawSql(f, "DROP TABLE \"B\"");
                },
                "Table \"B\" is missing"}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

class ReadOnlyTest : public ::testing::TestWithParam<bool> {};

// A read-only database opens for reading; each write is refused with a text saying why, before
// anything is written.
TEST_P(ReadOnlyTest, ReadsWorkAndWritesAreRefused)
{
    const bool readOnlyFolder = GetParam();
    TempDir dir;
    const auto folder = dir / "Data";
    fs::create_directory(folder);
    const auto file = folder / "db1.sqlite";
    makeDatabase(file, {{'A', {{"a", "1"}, {"b", "2"}}}});
    const std::string before = fileBytes(file);
    const auto noWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(readOnlyFolder ? folder : file, noWrite, fs::perm_options::remove);

    Connection connection(file);
    EXPECT_TRUE(connection.readOnly());
    RecordSet set = RecordSet::open("A", connection);
    EXPECT_EQ(set.recordCount(), 2);
    EXPECT_EQ(set.field(0), "a");

    set.addNew();
    set.setField(0, "c");
    set.setField(1, "3");
    const std::string added = failureOf([&] { set.update(); });
    EXPECT_CONTAINS(added, "read-only");
    EXPECT_CONTAINS(added, file.string());
    const std::string deleted = failureOf([&] { set.deleteCurrent(); });
    EXPECT_CONTAINS(deleted, "read-only");
    EXPECT_CONTAINS(deleted, file.string());

    EXPECT_EQ(set.recordCount(), 2);
    EXPECT_EQ(set.field(0), "a");
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(File, ReadOnlyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ReadOnlyFolder" : "ReadOnlyFile"; });

}  // namespace
