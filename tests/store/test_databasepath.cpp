// Which database file the program works on: the shipped one, or the user's copy of it when the
// application folder is read-only.

#include "common/appfolder.h"
#include "store/connection.h"
#include "store/databasepath.h"
#include "store/recordset.h"
#include "tests/store/storetest.h"
#include "tests/support/testsupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

using namespace tucngu;
using namespace tucngu::test;
namespace fs = std::filesystem;

namespace {

class Environment {
public:
    explicit Environment(const char* name) : name_(name)
    {
        if (const char* value = std::getenv(name))
            saved_ = value;
    }
    ~Environment()
    {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    void set(const fs::path& value) { setenv(name_, value.c_str(), 1); }
    void unset() { unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

class DatabasePathTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path app = dir / "app";
    fs::path shipped = app / "Data" / "db1.sqlite";
    fs::path xdg = dir / "xdg";
    fs::path previousRoot = AppFolder::root();
    Environment xdgHome{"XDG_DATA_HOME"};
    Environment home{"HOME"};

    void SetUp() override
    {
        fs::create_directories(shipped.parent_path());
        makeDatabase(shipped, {{'A', {{"a", "1"}}}});
        AppFolder::setRoot(app);
        xdgHome.set(xdg);
        home.set(dir / "home");
    }
    void TearDown() override
    {
        makeWritable();
        AppFolder::setRoot(previousRoot);
    }

    void makeReadOnly()
    {
        const auto noWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        for (const fs::path& p : {shipped, shipped.parent_path(), app})
            if (fs::exists(p))
                fs::permissions(p, noWrite, fs::perm_options::remove);
    }
    void makeWritable()
    {
        for (const fs::path& p : {app, shipped.parent_path(), shipped})
            if (fs::exists(p))
                fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
    }
};

TEST_F(DatabasePathTest, AWritableApplicationFolderKeepsItsOwnDatabase)
{
    EXPECT_EQ(databasePath(), shipped);
    EXPECT_FALSE(fs::exists(xdg));
}

TEST_F(DatabasePathTest, AReadOnlyApplicationFolderGetsAWritableCopyOnceInTheUserDataFolder)
{
    makeReadOnly();
    const std::string shippedBytes = fileBytes(shipped);
    const fs::path copy = xdg / "tucngu" / "db1.sqlite";

    EXPECT_EQ(databasePath(), copy);
    EXPECT_EQ(fileBytes(copy), shippedBytes);
    {
        Connection connection;  // the program's own choice
        EXPECT_EQ(connection.file(), copy);
        EXPECT_FALSE(connection.readOnly());
        RecordSet set = RecordSet::open("A", connection);
        set.addNew();
        set.setField(0, "b");
        set.setField(1, "2");
        set.update();
    }

    // A later start uses the copy as the user left it.
    EXPECT_EQ(databasePath(), copy);
    EXPECT_EQ(storedRecords(copy, 'A'), (Records{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(fileBytes(shipped), shippedBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(copy.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(DatabasePathTest, WithoutAnAbsoluteXdgDataHomeTheCopyGoesUnderHome)
{
    makeReadOnly();
    const fs::path copy = dir / "home" / ".local" / "share" / "tucngu" / "db1.sqlite";
    xdgHome.unset();
    EXPECT_EQ(databasePath(), copy);
    fs::remove(copy);
    xdgHome.set("relative/data");  // not absolute, so ignored
    EXPECT_EQ(databasePath(), copy);
    EXPECT_TRUE(fs::exists(copy));
}

TEST_F(DatabasePathTest, AMissingShippedDatabaseIsNamedWhenOpened)
{
    fs::remove(shipped);
    makeReadOnly();
    EXPECT_EQ(databasePath(), shipped);
    try {
        Connection connection;
        FAIL() << "opened";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(shipped.string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(xdg / "tucngu" / "db1.sqlite"));
}

}  // namespace
