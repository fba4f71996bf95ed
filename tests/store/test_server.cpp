// SPDX-License-Identifier: GPL-3.0-or-later
// The record set on both stores, and the class server's rights and faults, against a real
// PostgreSQL cluster that this program starts and removes.

#include "common/failure.h"
#include "store/batch.h"
#include "store/connection.h"
#include "store/letters.h"
#include "store/location.h"
#include "store/recordset.h"
#include "store/serverstore.h"
#include "store/storefailures.h"
#include "tests/store/pgcluster.h"
#include "tests/store/storetest.h"
#include "tests/support/testsupport.h"

#include <QProcess>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace tucngu;
using namespace tucngu::test;

namespace tucngu::test {

void classUsers();  // a pupil and a teacher, once the roles are there

// The schema name joins the process id and a running number, so process 4711 gets c4711_1, then
// c4711_2, and two runs or two tests never share tables. The cluster pointer is used unchecked: a
// caller must have found out first that there is a cluster. The users come last because their
// roles are granted tucngu_reader and tucngu_editor, which have to exist by then.
std::string newCollectionSchema()
{
    static int next = 0;
    const std::string schema = "c" + std::to_string(::getpid()) + "_" + std::to_string(++next);
    PgCluster* cluster = PgCluster::get();
    cluster->sql("CREATE SCHEMA " + schema);
    initServerCollection(Connection(locationOf(cluster->conninfo(schema)), PageCheck::AtOpen));
    classUsers();
    return schema;
}

void classUsers()
{
    // Roles belong to the whole cluster, not to a schema, so a second CREATE ROLE for the same
    // name would fail. The flag is set before the statement runs, so a failed attempt is not
    // repeated by later calls.
    static bool made = false;
    if (!std::exchange(made, true))
        PgCluster::get()->sql(
            "CREATE ROLE pupil LOGIN IN ROLE tucngu_reader; CREATE ROLE teacher LOGIN IN ROLE tucngu_editor");
}

}  // namespace tucngu::test

namespace {

// GTEST_SKIP returns from the function it stands in, so this must be used directly in a test body
// or in SetUp, not in a helper that returns a value. Used in SetUp, it also keeps the test body
// from running.
#define NEED_SERVER()                                                                                        \
    if (!PgCluster::get())                                                                                   \
    GTEST_SKIP() << PgCluster::skipReason()

// The two stores behind one face: a collection with given records, connections to it, and what
// another program does to it directly.
struct FileStore {
    TempDir dir;
    // Initialised from dir, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    std::filesystem::path file = dir / "db1.sqlite";
    static bool available() { return true; }
    void make(const std::map<char, Records>& tables) { makeDatabase(file, tables); }
    Connection connect() const { return Connection(file); }
    // The words go into the SQL text as they are, so they must not contain a single quote. The
    // same holds for the server's version below.
    void anotherAdds(char letter, const std::string& proverb, const std::string& meaning) const
    {
        rawSql(file,
               std::string("INSERT INTO \"") + letter + "\" VALUES ('" + proverb + "', '" + meaning + "')");
    }
    // The recursion starts at 1 and adds a row while i is below the wanted number, so 3 gives r1,
    // r2 and r3. The starting row comes unconditionally: asking for 0 records would still insert
    // one here, while generate_series on the server would give none.
    void fill(char letter, int records) const
    {
        rawSql(file, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                         std::to_string(records) + ") INSERT INTO \"" + letter +
                         "\" SELECT 'r' || i, 'm' FROM n");
    }
    std::size_t rawCount(char letter) const { return rawRows(file, letter).size(); }
};

// The schema name is empty until make() has run, and the other methods build their connection from
// it, so make() has to come first.
struct ServerStore {
    std::string schema;
    static bool available() { return PgCluster::get() != nullptr; }
    // Flattens the tables into one list for a single append, letter by letter in map order and
    // with the rows of a letter in their given order. That order matters, as the tests compare
    // what they read back as a sequence.
    void make(const std::map<char, Records>& tables)
    {
        schema = newCollectionSchema();
        std::vector<NewRecord> records;
        for (const auto& [letter, rows] : tables)
            for (const auto& [proverb, meaning] : rows)
                records.push_back({std::string(1, letter), proverb, meaning});
        appendRecords(connect(), records);
    }
    Connection connect(const std::string& user = "postgres") const
    {
        return Connection(locationOf(PgCluster::get()->conninfo(schema, user)), PageCheck::AtOpen);
    }
    void anotherAdds(char letter, const std::string& proverb, const std::string& meaning) const
    {
        PgCluster::get()->sql(std::string("INSERT INTO \"") + letter + "\" (proverb, meaning) VALUES ('" +
                                  proverb + "', '" + meaning + "')",
                              schema);
    }
    void fill(char letter, int records) const
    {
        // convert_to turns the computed text into bytes, since PostgreSQL does not turn a text
        // expression into bytea by itself. The plain literal 'm' needs no such call, because an
        // untyped literal takes the type of its column.
        PgCluster::get()->sql(std::string("INSERT INTO \"") + letter +
                                  "\" (proverb, meaning) SELECT convert_to('r' || i, 'UTF8'), 'm' FROM "
                                  "generate_series(1, " +
                                  std::to_string(records) + ") i",
                              schema);
    }
    // Counts the rows themselves with plain SQL, past the record set and countRecords, so a test
    // can check the table independently of the code under test.
    std::size_t rawCount(char letter) const
    {
        return std::stoul(
            PgCluster::get()->value(std::string("SELECT count(*) FROM \"") + letter + "\"", schema));
    }
};

// Starts with moveFirst, which throws on an empty set, so the set must hold at least one record.
// Afterwards the set stands at EOF, and a caller that wants a current record again has to move it.
Records walk(RecordSet& set)
{
    Records seen;
    for (set.moveFirst(); !set.eof(); set.moveNext())
        seen.emplace_back(set.field(0), set.field(1));
    return seen;
}

// Opens a set of its own and starts where open() leaves it, on the first record. Without a
// moveFirst it also works for an empty table, where it returns no records.
Records read(const Connection& connection, char letter)
{
    RecordSet set = RecordSet::open(std::string(1, letter), connection);
    Records seen;
    for (; !set.eof(); set.moveNext())
        seen.emplace_back(set.field(0), set.field(1));
    return seen;
}

// Runs each typed test once per store, through the member functions that both stores offer under
// the same names. A test reaches the members with this->, because the base class depends on the
// template parameter.
template <typename Store> class BothStores : public ::testing::Test {
protected:
    Store store;
    const Records three{{vniText("Ăn quả nhớ kẻ trồng cây"), vniText("biết ơn")},
                        {vniText("Anh em như thể tay chân"), vniText("tình anh em")},
                        {vniText("Áo rách khéo vá"), vniText("khéo léo")}};
    void SetUp() override
    {
        // Must come before make(), which uses the cluster without checking for it. The file store
        // always reports itself available, so its half of the tests runs without PostgreSQL.
        if (!Store::available())
            GTEST_SKIP() << PgCluster::skipReason();
        // Only A and D get records. Tests that need an empty table, or one they fill themselves,
        // take another letter such as B, E or P.
        store.make({{'A', three}, {'D', {{"a", "1"}, {"b", "2"}, {"c", "3"}}}});
    }
};

using Stores = ::testing::Types<FileStore, ServerStore>;
// GoogleTest asks GetName for the suffix of each type, so a failure reads BothStores/File or
// BothStores/Server instead of a bare index.
class StoreNames {
public:
    template <typename T> static std::string GetName(int)
    {
        return std::is_same_v<T, FileStore> ? "File" : "Server";
    }
};
TYPED_TEST_SUITE(BothStores, Stores, StoreNames);

TYPED_TEST(BothStores, WalksFromTheFirstRecordToEofAndAnEmptyTableIsBofAndEof)
{
    const Connection connection = this->store.connect();
    RecordSet set = RecordSet::open("A", connection);
    EXPECT_EQ(set.recordCount(), 3);
    EXPECT_FALSE(set.bof());
    // Reads the table through a second set on the same connection while the first is open; the
    // walk that follows shows that the first set was not disturbed.
    EXPECT_EQ(read(connection, 'A'), this->three);
    EXPECT_EQ(walk(set), this->three);
    EXPECT_TRUE(set.eof());
    EXPECT_THROW(set.moveNext(), Failure);
    EXPECT_THROW(set.field(0), Failure);

    RecordSet empty = RecordSet::open("B", connection);
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    EXPECT_THROW(empty.moveFirst(), Failure);
    EXPECT_THROW(empty.deleteCurrent(), Failure);
}

TYPED_TEST(BothStores, TheSetIsASnapshotOfItsMoment)
{
    const Connection connection = this->store.connect();
    RecordSet set = RecordSet::open("A", connection);
    // Added after the set was opened: the walk still sees three records even though it starts over
    // with moveFirst, and only a newly opened set counts four.
    this->store.anotherAdds('A', "later", "x");
    EXPECT_EQ(walk(set), this->three);
    EXPECT_EQ(RecordSet::open("A", connection).recordCount(), 4);
}

TYPED_TEST(BothStores, EveryByteRoundTrips)
{
    std::string allBytes;
    // Appending char by char keeps byte 0 inside the string, where building it from a C string
    // would stop. The quote and the backslash are among the bytes too, so a store that pasted
    // values into its SQL would fail here.
    for (int code = 0; code < 256; ++code)
        allBytes += static_cast<char>(code);
    {
        RecordSet set = RecordSet::open("E", this->store.connect());
        set.addNew();
        set.setField(0, allBytes);
        set.setField(1, "");
        set.update();
    }
    // The parentheses around the expected records are needed: the preprocessor does not treat
    // braces as grouping, so the commas inside would split the macro's arguments.
    EXPECT_EQ(read(this->store.connect(), 'E'), (Records{{allBytes, ""}}));
}

TYPED_TEST(BothStores, AddedRecordIsCurrentAndLastAndStoredAndAnUnfinishedOneIsNot)
{
    // The Connection is a temporary that ends with this statement, yet the set writes later on, so
    // the set has to hold what it needs of the connection itself.
    RecordSet set = RecordSet::open("A", this->store.connect());
    set.addNew();
    set.setField(0, "only the proverb");
    EXPECT_THROW(set.update(), Failure);
    EXPECT_THROW(set.update(), Failure);  // dropped
    // After the failed addition the set still has a current record to move from, and a new
    // addition can begin.
    set.moveNext();
    set.addNew();
    // The meaning is set before the proverb: the order of the fields does not matter, only that
    // both are set before update().
    set.setField(1, "m");
    set.setField(0, "p");
    set.update();
    EXPECT_EQ(set.recordCount(), 4);
    EXPECT_EQ(set.field(0), "p");
    set.moveNext();
    EXPECT_TRUE(set.eof());
    Records expected = this->three;
    expected.emplace_back("p", "m");
    EXPECT_EQ(read(this->store.connect(), 'A'), expected);
}

TYPED_TEST(BothStores, DeleteRemovesTheCurrentRecordAndTheNextOneBecomesCurrent)
{
    struct Case {
        int position;
        Records left;
        const char* currentAfter;  // nullptr: EOF
    };
    // With a, b and c in the table, deleting position 0 makes b current and deleting position 1
    // makes c current. Position 2 has no successor, so the set ends at EOF.
    const Case cases[] = {{0, {{"b", "2"}, {"c", "3"}}, "b"},
                          {1, {{"a", "1"}, {"c", "3"}}, "c"},
                          {2, {{"a", "1"}, {"b", "2"}}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // A fresh store for each case, because the deletion changes the table. It hides the
        // fixture's store, whose records stay as they were.
        TypeParam store;
        store.make({{'D', {{"a", "1"}, {"b", "2"}, {"c", "3"}}}});
        RecordSet set = RecordSet::open("D", store.connect());
        for (int i = 0; i < c.position; ++i)
            set.moveNext();
        set.deleteCurrent();
        EXPECT_EQ(set.recordCount(), 2);
        if (c.currentAfter)
            EXPECT_EQ(set.field(0), c.currentAfter);
        else
            EXPECT_TRUE(set.eof());
        // Works after the EOF case as well, since walk() goes back to the first record and two
        // records are left in each case.
        EXPECT_EQ(walk(set), c.left);
        EXPECT_EQ(read(store.connect(), 'D'), c.left);
    }
}

TYPED_TEST(BothStores, ATableHoldsAtMost32766RecordsAlsoWhenAnotherProgramFilledIt)
{
    // One record below the limit, so the set's own count would still allow an addition. The other
    // program then takes the last place, and update() must refuse by the table's real count, not
    // by the snapshot's. The refused record shows in neither the set's count nor the table's.
    this->store.fill('P', maxRecordsPerTable - 1);
    RecordSet set = RecordSet::open("P", this->store.connect());
    EXPECT_EQ(set.recordCount(), maxRecordsPerTable - 1);
    this->store.anotherAdds('P', "by another program", "m");  // now full
    set.addNew();
    set.setField(0, "x");
    set.setField(1, "y");
    EXPECT_CONTAINS(failureOf([&] { set.update(); }), "table \"P\"");
    EXPECT_EQ(set.recordCount(), maxRecordsPerTable - 1);
    EXPECT_EQ(this->store.rawCount('P'), static_cast<std::size_t>(maxRecordsPerTable));
    RecordSet full = RecordSet::open("P", this->store.connect());
    full.addNew();
    full.setField(0, "x");
    full.setField(1, "y");
    EXPECT_THROW(full.update(), Failure);
}

class ServerTest : public ::testing::Test {
protected:
    ServerStore store;
    void SetUp() override
    {
        NEED_SERVER();
        store.make({{'A', {{"a", "1"}, {"b", "2"}, {"c", "3"}}}});
    }
};

TEST_F(ServerTest, TwoWritersAtOnceStoreEveryRecord)
{
    const int each = 40;
    // Each call makes its own connection, because one libpq connection must not be used by two
    // threads at once. The prefix keeps the proverbs apart: one0 to one39 and two0 to two39.
    auto writer = [&](const std::string& name) {
        RecordSet set = RecordSet::open("K", store.connect("teacher"));
        for (int i = 0; i < each; ++i) {
            set.addNew();
            set.setField(0, name + std::to_string(i));
            set.setField(1, "m");
            set.update();
        }
        return set.recordCount();
    };
    int first = 0, second = 0;
    // The results are written inside the threads and read only after both joins, so plain ints are
    // enough.
    std::thread one([&] { first = writer("one"); });
    std::thread two([&] { second = writer("two"); });
    one.join();
    two.join();
    EXPECT_EQ(first, each);  // each set holds its own snapshot and its own additions
    EXPECT_EQ(second, each);
    EXPECT_EQ(RecordSet::open("K", store.connect()).recordCount(), 2 * each);
    EXPECT_EQ(countRecords(store.connect(), "K"), 2 * each);
}

TEST_F(ServerTest, APupilReadsButEveryWriteIsRefusedAsReadOnly)
{
    const Connection pupil = store.connect("pupil");
    RecordSet set = RecordSet::open("A", pupil);
    EXPECT_EQ(set.recordCount(), 3);
    // Starting an addition and setting its fields is not refused to a pupil; the refusal comes
    // from update().
    set.addNew();
    set.setField(0, "x");
    set.setField(1, "y");
    try {
        set.update();
        FAIL() << "a pupil stored a record";
    } catch (const ReadOnlyCollection& e) {
        EXPECT_CONTAINS(e.windowMessage(), "Bo suu tap nay chi de doc doi voi ban");
        EXPECT_CONTAINS(e.windowMessage(), "dbname=postgres");
    }
    EXPECT_EQ(set.recordCount(), 3);
    EXPECT_THROW(set.deleteCurrent(), ReadOnlyCollection);
    EXPECT_EQ(set.field(0), "a");  // the set goes on
    EXPECT_THROW(appendRecords(pupil, {{"A", "x", "y"}}), ReadOnlyCollection);
    EXPECT_EQ(store.rawCount('A'), 3u);
    // A teacher may.
    RecordSet teacher = RecordSet::open("A", store.connect("teacher"));
    // The set stands on its first record after opening, so this removes a and leaves two rows.
    teacher.deleteCurrent();
    EXPECT_EQ(store.rawCount('A'), 2u);
}

TEST_F(ServerTest, DeleteTakesOnlyTheRecordAsReadNotOneChangedSince)
{
    RecordSet set = RecordSet::open("A", store.connect());
    set.moveNext();
    // The set has read b with meaning 2, which the table no longer holds. The delete therefore
    // matches no row: the changed record stays in the table, while the set drops its own copy and
    // moves on to c.
    PgCluster::get()->sql("UPDATE \"A\" SET meaning = 'changed' WHERE proverb = 'b'", store.schema);
    set.deleteCurrent();
    EXPECT_EQ(set.recordCount(), 2);
    EXPECT_EQ(set.field(0), "c");
    EXPECT_EQ(read(store.connect(), 'A'), (Records{{"a", "1"}, {"b", "changed"}, {"c", "3"}}));
    // A record someone else deleted already has left the table all the same.
    PgCluster::get()->sql("DELETE FROM \"A\" WHERE proverb = 'c'", store.schema);
    set.deleteCurrent();
    EXPECT_TRUE(set.eof());
    EXPECT_EQ(store.rawCount('A'), 2u);
}

TEST_F(ServerTest, TheLimitHoldsExactlyUnderConcurrentInserts)
{
    // Leaves room for exactly 10 records. Four threads try 8 each, 32 in all, so 10 must be stored
    // and 22 refused, however the threads interleave.
    store.fill('L', maxRecordsPerTable - 10);
    std::atomic<int> stored = 0, refused = 0;
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([&, w] {
            RecordSet set = RecordSet::open("L", store.connect());
            for (int i = 0; i < 8; ++i) {
                set.addNew();
                set.setField(0, std::to_string(w) + "-" + std::to_string(i));
                set.setField(1, "m");
                // Caught for each attempt, so that a refusal is counted and the thread goes on; an
                // exception that left the thread function would end the whole program.
                try {
                    set.update();
                    ++stored;
                } catch (const Failure&) {
                    ++refused;
                }
            }
        });
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(stored, 10);
    EXPECT_EQ(refused, 22);
    EXPECT_EQ(store.rawCount('L'), static_cast<std::size_t>(maxRecordsPerTable));
}

TEST_F(ServerTest, AWriteCutByTheServersDeathIsNotStoredAndTheNextUseReconnects)
{
    const Connection connection = store.connect("teacher");
    RecordSet set = RecordSet::open("A", connection);
    // A second session holds the counter row, so the write waits inside its transaction.
    PGconn* blocker = PQconnectdb(PgCluster::get()->conninfo(store.schema).c_str());
    // The explicit BEGIN keeps the row lock after PQexec returns, until this session ends or is
    // rolled back.
    PQclear(PQexec(blocker, "BEGIN; SELECT * FROM record_counts WHERE letter = 'A' FOR UPDATE"));
    // Runs beside the main thread, which is stuck inside update() meanwhile. It polls for an
    // INSERT that waits for a lock, up to 200 times at 10 ms, so about 2 s, and then kills the
    // backend that runs it.
    std::thread killer([&] {
        for (int i = 0; i < 200; ++i) {
            const std::string pid = PgCluster::get()->value(
                "SELECT pid FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND query LIKE 'INSERT%'");
            if (!pid.empty()) {
                ::kill(std::stoi(pid), SIGKILL);  // the server restarts every backend after it
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    set.addNew();
    set.setField(0, "lost");
    set.setField(1, "m");
    try {
        set.update();
        // Records the failure without returning. FAIL() would leave the function with the killer
        // thread not yet joined, and destroying a joinable std::thread terminates the program.
        ADD_FAILURE() << "the write returned";
    } catch (const WriteNotStored& e) {
        EXPECT_CONTAINS(e.what(), "not stored");
        EXPECT_CONTAINS(e.windowMessage(), "chua duoc luu");
    }
    killer.join();
    // The server ends every other session when it notices the lost backend, which it may do only
    // after a new connection was taken: the blocker's end shows that the restart has begun.
    bool ended = false;
    for (int i = 0; i < 750 && !ended; ++i) {
        // On a lost connection PQexec may return null; PQresultStatus reports that as a fatal
        // error and PQclear accepts it, so the loop needs no check of its own.
        PGresult* result = PQexec(blocker, "SELECT 1");
        ended = PQresultStatus(result) != PGRES_TUPLES_OK;
        PQclear(result);
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Closed before the assertion, which returns from the test when it fails.
    PQfinish(blocker);
    ASSERT_TRUE(ended) << "the server kept its other sessions for 15 s after losing a backend";
    // Then it recovers, which takes longer on a loaded machine; until it is back every connection
    // is refused, the count's and the next tests' too.
    bool back = false;
    for (int i = 0; i < 750 && !back; ++i) {
        try {
            PgCluster::get()->value("SELECT 1");
            back = true;
        } catch (const std::exception&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ASSERT_TRUE(back) << "the server did not come back within 15 s of losing a backend";
    EXPECT_EQ(set.recordCount(), 3);
    // The server is back after its restart: the same set writes again on a new connection.
    set.addNew();
    set.setField(0, "kept");
    set.setField(1, "m");
    set.update();
    // The record cut off by the kill must not turn up here, neither from the broken transaction
    // nor from a repeated send; only the later one follows the original three.
    EXPECT_EQ(read(store.connect(), 'A'), (Records{{"a", "1"}, {"b", "2"}, {"c", "3"}, {"kept", "m"}}));
}

TEST_F(ServerTest, ADroppedConnectionIsNoticedAtTheNextUseAndReopened)
{
    const Connection connection = store.connect();
    const int before = connection.server()->link.backendPid();
    // The second argument lets the server wait up to 5000 ms for the backend to end, so the next
    // use of the connection really meets a dead session.
    PgCluster::get()->sql("SELECT pg_terminate_backend(" + std::to_string(before) + ", 5000)");
    EXPECT_EQ(RecordSet::open("A", connection).recordCount(), 3);
    RecordSet set = RecordSet::open("A", connection);
    set.deleteCurrent();
    // A write is never sent twice, so the loss must be found before it is sent.
    PgCluster::get()->sql("SELECT pg_terminate_backend(" +
                          std::to_string(connection.server()->link.backendPid()) + ", 5000)");
    // The first delete took a and this one takes b, on a session that was ended just before. That
    // only c is left at the end shows that the delete ran, and ran once.
    set.deleteCurrent();
    EXPECT_NE(connection.server()->link.backendPid(), before);
    EXPECT_EQ(read(store.connect(), 'A'), (Records{{"c", "3"}}));
}

// A server that takes the connection and then says nothing (hung, or a firewall that swallows).
TEST(ServerConnect, ASilentServerIsGivenUpAfterTheConnectTimeout)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port is still 0 here, so the system picks a free one, and getsockname below reads it
    // back in network byte order.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Nothing ever calls accept: the kernel completes the TCP handshake for a listening socket by
    // itself, so the client connects and then waits for an answer that does not come.
    ASSERT_EQ(::listen(listener, 4), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    const std::string silent = "host=127.0.0.1 port=" + std::to_string(ntohs(address.sin_port));
    const auto start = std::chrono::steady_clock::now();
    // A shorter timeout of the setting stays; a longer one, or none, gives way to the program's 5 s.
    EXPECT_CONTAINS(
        failureOf([&] { Connection(locationOf(silent + " connect_timeout=2"), PageCheck::AtOpen); }),
        "Cannot reach");
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound rules out an immediate refusal, and the upper one shows that the 2 s of the
    // setting applied and not the program's 5 s.
    EXPECT_GE(waited, std::chrono::milliseconds(1500));
    EXPECT_LT(waited, std::chrono::seconds(4));
    ::close(listener);
}

TEST_F(ServerTest, AStatementThatDoesNotAnswerIsCancelledAtItsDeadline)
{
    const Connection connection = store.connect();
    connection.server()->link.setDeadline(std::chrono::milliseconds(300));
    PGconn* blocker = PQconnectdb(PgCluster::get()->conninfo(store.schema).c_str());
    // ACCESS EXCLUSIVE conflicts even with the lock of a plain SELECT, so merely opening A has to
    // wait.
    PQclear(PQexec(blocker, "BEGIN; LOCK TABLE \"A\" IN ACCESS EXCLUSIVE MODE"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(RecordSet::open("A", connection), ServerUnreachable);
    // The same connection goes on with a table that is not locked: the cancelled statement must
    // leave it usable for reading and writing.
    RecordSet other = RecordSet::open("B", connection);
    other.addNew();
    other.setField(0, "x");
    other.setField(1, "y");
    other.update();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    PQclear(PQexec(blocker, "ROLLBACK"));
    PQfinish(blocker);
    EXPECT_EQ(RecordSet::open("A", connection).recordCount(), 3);
}

TEST_F(ServerTest, TheToolsImportIsAllOrNothingOnTheServer)
{
    // Leaves one free place in T. The first import brings two records for T, so the second does
    // not fit and the record for B must go as well; with one record for T the same import fills
    // the table exactly.
    store.fill('T', maxRecordsPerTable - 1);
    EXPECT_THROW(appendRecords(store.connect(), {{"B", "b", "1"}, {"T", "t1", "1"}, {"T", "t2", "1"}}),
                 Failure);
    EXPECT_EQ(store.rawCount('B'), 0u);
    appendRecords(store.connect(), {{"B", "b", "1"}, {"T", "t1", "1"}});
    EXPECT_EQ(store.rawCount('B'), 1u);
    EXPECT_EQ(countRecords(store.connect(), "T"), maxRecordsPerTable);
    EXPECT_CONTAINS(failureOf([&] { initServerCollection(store.connect()); }),
                    "holds a proverb collection already");
}

// Stops the shared cluster for a moment: the program then reads the last copy, once told, and
// writes nothing.
TEST_F(ServerTest, AStoppedServerAtStartLeavesTheLastCopyReadOnly)
{
    TempDir cache;
    // Points the cache at the temporary directory, so the copy is kept apart from the user's own.
    // It must be set before the first connection below, whose reading leaves the copy that the
    // offline part needs.
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    const StoreLocation location = locationOf(PgCluster::get()->conninfo(store.schema));
    EXPECT_EQ(read(Connection(location, PageCheck::AtOpen), 'A'),
              (Records{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    // Takes and drops a notice that may be pending from before, so that the checks below see only
    // this test's.
    offlineNotice();
    const Connection window(location, PageCheck::AtOpen);  // opened while the server was there
    PgCluster::get()->stop();
    const auto start = std::chrono::steady_clock::now();
    // With Fail an unreachable server is an error even though a copy exists; the same call without
    // it, just below, falls back to the copy.
    EXPECT_THROW(Connection(location, PageCheck::AtOpen, WhenUnreachable::Fail), ServerUnreachable);
    const Connection offline(location, PageCheck::AtOpen);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(offline.offline());
    EXPECT_CONTAINS(offlineNotice(), "co the da cu");
    EXPECT_EQ(offlineNotice(), "");  // once
    RecordSet set = RecordSet::open("A", offline);
    EXPECT_EQ(walk(set), (Records{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    set.addNew();
    set.setField(0, "x");
    set.setField(1, "y");
    EXPECT_THROW(set.update(), OfflineCollection);
    set.moveFirst();
    EXPECT_THROW(set.deleteCurrent(), OfflineCollection);
    // A window whose server went since it opened reads the next letter from the copy, read only.
    RecordSet later = RecordSet::open("A", window);
    EXPECT_EQ(read(window, 'A'), (Records{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    EXPECT_THROW(later.deleteCurrent(), OfflineCollection);
    // A server never read from has no copy.
    EXPECT_THROW(Connection(locationOf(PgCluster::get()->conninfo("never")), PageCheck::AtOpen),
                 ServerUnreachable);
    // The cluster is shared, so the tests after this one need it running again.
    PgCluster::get()->start();
    unsetenv("XDG_CACHE_HOME");
}

}  // namespace

namespace {

// Runs the command line tool as a separate process. The input goes to its standard input, which
// import reads when given "-", and the environment pairs serve the check of the TUCNGU_DATABASE
// setting.
Ran tool(const std::vector<std::string>& args, const std::string& input = {},
         const std::vector<std::pair<std::string, std::string>>& environment = {})
{
    return runProgram(PROVERBS_TOOL, args, input, environment);
}

// A new class server gets the shipped collection in one command, exactly as the program ships it.
TEST(ServerTool, InitWithTheCollectionLoadsTheShippedCollectionExactly)
{
    NEED_SERVER();
    const std::string schema = "tool" + std::to_string(::getpid());
    // A bare schema, not one from newCollectionSchema(), because that would already hold a
    // collection and init would refuse it.
    PgCluster::get()->sql("CREATE SCHEMA " + schema);
    const std::string server = PgCluster::get()->conninfo(schema);
    const Ran init = tool({"--database", server, "init", "--with-collection"});
    ASSERT_EQ(init.status, 0) << init.err;
    EXPECT_CONTAINS(init.out, "made the proverb collection");
    // Possible only now: init has made the roles that the pupil and the teacher are granted.
    classUsers();

    const std::string shipped = (appDir() / "Data" / "db1.sqlite").string();
    const Ran fromFile = tool({"--database", shipped, "export"});
    const Ran fromServer = tool({"--database", server, "export"});
    ASSERT_EQ(fromServer.status, 0) << fromServer.err;
    // Compares the exports as whole texts, so a different order or a changed byte fails just like
    // a missing record.
    EXPECT_EQ(fromServer.out, fromFile.out);
    EXPECT_EQ(tool({"--database", server, "count"}).out, tool({"--database", shipped, "count"}).out);

    // Without --database the tool takes the program's setting.
    EXPECT_EQ(tool({"count"}, {}, {{"TUCNGU_DATABASE", server}}).out,
              tool({"--database", server, "count"}).out);

    // Import is all or nothing; a pupil may not import; a second init changes nothing.
    const Ran bad = tool({"--database", server, "import", "-"}, "A\tAn\tx\nF\tbad letter\tx\n");
    EXPECT_EQ(bad.status, 1);
    const Ran pupil =
        tool({"--database", PgCluster::get()->conninfo(schema, "pupil"), "import", "-"}, "A\tAn\tx\n");
    EXPECT_EQ(pupil.status, 1);
    EXPECT_CONTAINS(pupil.err, "permission denied");
    const Ran good = tool({"--database", server, "import", "-"}, "A\tĂn mới\tx\n");
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_CONTAINS(tool({"--database", server, "export", "A"}).out, "A\tĂn mới\tx\n");
    const Ran again = tool({"--database", server, "init"});
    EXPECT_EQ(again.status, 1);
    EXPECT_CONTAINS(again.err, "holds a proverb collection already");
}

TEST(ServerTool, AServerThatCannotBeReachedFailsAtOnceAndInitNeedsAServer)
{
    NEED_SERVER();
    // Takes the port after the cluster's, where no server is expected to listen. An unreachable
    // server ends with status 1, while init on a file, below, ends with 2.
    const Ran stopped =
        tool({"--database", "host=127.0.0.1 port=" + std::to_string(PgCluster::get()->port() + 1), "count"});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_CONTAINS(stopped.err, "Cannot reach the PostgreSQL server host=127.0.0.1");
    TempDir dir;
    const Ran file = tool({"--database", (dir / "x.sqlite").string(), "init"});
    EXPECT_EQ(file.status, 2);
}

}  // namespace
