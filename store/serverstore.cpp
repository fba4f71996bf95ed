// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/serverstore.h"

#include "common/failure.h"
#include "common/joined.h"
#include "store/letters.h"
#include "store/sqlitedb.h"
#include "store/storefailures.h"
#include "store/textcodec.h"
#include "store/userfolder.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tucngu {

namespace store_detail {

namespace {

constexpr const char* undefinedTable = "42P01";
constexpr const char* checkViolation = "23514";

std::string where(std::string_view letter, const Connection& connection)
{
    return "table \"" + std::string(letter) + "\" of " + connection.name();
}

[[noreturn]] void missing(std::string_view letter, const Connection& connection)
{
    throw Failure(Problem::tableMissing,
                  "Table \"" + std::string(letter) + "\" is missing from the proverb collection on the " +
                      connection.name(),
                  {.file = connection.name(), .table = std::string(letter)});
}

fs::path cacheFolder()
{
    const fs::path cache = userFolder("XDG_CACHE_HOME", ".cache");
    return (cache.empty() ? fs::path("/nonexistent/.cache") : cache) / "tucngu";
}

// The copy is refreshed only when what the server gave differs from what it holds.
std::int64_t fingerprintOf(const Result& rows)
{
    std::uint64_t print = 1469598103934665603ull;
    const auto mix = [&print](std::uint64_t value) { print = (print ^ value) * 1099511628211ull; };
    for (int i = 0; i < rows.rows(); ++i) {
        mix(static_cast<std::uint64_t>(rows.bigint(i, 0)));
        mix(std::hash<std::string_view>{}(rows.bytes(i, 1)));
        mix(std::hash<std::string_view>{}(rows.bytes(i, 2)));
    }
    return static_cast<std::int64_t>(print);
}

// Keeps the table just read in the user's copy. The copy is a convenience: any failure here leaves
// it as it was and never stops the reading.
void keepCopy(const std::string& conninfo, std::string_view letter, const Result& rows)
{
    try {
        const fs::path copy = copyOfServer(conninfo);
        std::error_code ec;
        if (!fs::exists(copy, ec)) {
            fs::create_directories(copy.parent_path(), ec);
            const fs::path temp = copy.string() + "." + std::to_string(::getpid()) + ".new";
            fs::remove(temp, ec);
            createProverbDatabase(temp);
            fs::rename(temp, copy, ec);
            if (ec) {
                fs::remove(temp, ec);
                return;
            }
        }
        sqlite3* handle = nullptr;
        const int rc = sqlite3_open_v2(copy.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        const Database db(handle, copy, false);
        if (rc != SQLITE_OK)
            return;
        sqlite3_busy_timeout(handle, 1000);  // another window of the same user refreshing it
        db.exec("CREATE TABLE IF NOT EXISTS copied (letter TEXT PRIMARY KEY, fingerprint INTEGER NOT NULL)");
        const std::int64_t print = fingerprintOf(rows);
        Statement last(db, "SELECT fingerprint FROM copied WHERE letter = ?1");
        last.bindText(1, letter);
        if (last.step("Cannot read the copy") && last.integer(0) == print)
            return;
        WriteTransaction transaction(db);
        const std::string table = quotedTableName(letter);
        db.exec(("DELETE FROM " + table).c_str());
        Statement insert(db, "INSERT INTO " + table + " (proverb, meaning) VALUES (?1, ?2)");
        for (int i = 0; i < rows.rows(); ++i) {
            insert.bindText(1, encodeText(rows.bytes(i, 1)));
            insert.bindText(2, encodeText(rows.bytes(i, 2)));
            insert.step("Cannot keep the copy");
            insert.reset();
        }
        Statement mark(db, "INSERT OR REPLACE INTO copied (letter, fingerprint) VALUES (?1, ?2)");
        mark.bindText(1, letter);
        mark.bindInt(2, print);
        mark.step("Cannot keep the copy");
        transaction.commit();
    } catch (const Failure&) {
    } catch (const fs::filesystem_error&) {
    }
}

}  // namespace

fs::path copyOfServer(const std::string& conninfo)
{
    std::uint64_t print = 1469598103934665603ull;
    for (const char c : conninfo)
        print = (print ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char name[40];
    std::snprintf(name, sizeof name, "server-%016llx.sqlite", static_cast<unsigned long long>(print));
    return cacheFolder() / name;
}

RecordSet ServerTable::open(std::string_view letter, const Connection& connection)
{
    const std::string table = quotedTableName(letter);
    ClassServer& server = *connection.server();
    RecordSet set{std::string(letter), connection};
    Result rows;
    try {
        // One statement reads the whole table at one moment: the snapshot.
        rows = server.link.run("SELECT id, proverb, meaning FROM " + table + " ORDER BY id", {}, Kind::read,
                               "Cannot read " + set.where());
    } catch (const ServerError& e) {
        if (e.sqlstate() == undefinedTable)
            missing(letter, connection);
        throw;
    } catch (const ServerUnreachable& e) {
        // Gone since the window opened: this letter comes from the copy, read only; the next
        // letter choice tries the server again.
        return RecordSet::open(letter, lastCopy(server.link.conninfo(), e.what()));
    }
    const int n = rows.rows();
    if (n > maxRecordsPerTable)
        throw Failure(Problem::tableFull,
                      "Too many records in " + set.where() + ": a table holds at most " +
                          std::to_string(maxRecordsPerTable),
                      {.file = set.connection_.name(), .table = set.letter_, .number = maxRecordsPerTable});
    std::size_t bytes = 0;
    for (int i = 0; i < n; ++i)
        bytes += rows.bytes(i, 1).size() + rows.bytes(i, 2).size();
    set.text_.reserve(bytes);
    set.rows_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        set.append(rows.bigint(i, 0), rows.bytes(i, 1), rows.bytes(i, 2));
    keepCopy(server.link.conninfo(), letter, rows);
    return set;
}

std::int64_t ServerTable::insert(const RecordSet& set, std::string_view proverb, std::string_view meaning)
{
    const std::string table = quotedTableName(set.letter_);
    try {
        const Result id = set.connection_.server()->link.run(
            "INSERT INTO " + table + " (proverb, meaning) VALUES ($1, $2) RETURNING id",
            {Param{Param::bytes, proverb}, Param{Param::bytes, meaning}}, Kind::write,
            "Cannot store a record in " + set.where());
        return id.bigint(0, 0);
    } catch (const ServerError& e) {
        // The counter row's check: the table filled up since the snapshot.
        if (e.sqlstate() == checkViolation)
            throw Failure(
                Problem::tableFull,
                "Cannot add to " + set.where() + ": it is full, a table holds at most " +
                    std::to_string(maxRecordsPerTable) + " records",
                {.file = set.connection_.name(), .table = set.letter_, .number = maxRecordsPerTable});
        if (e.sqlstate() == undefinedTable)
            missing(set.letter_, set.connection_);
        throw;
    }
}

void ServerTable::remove(const RecordSet& set, std::int64_t id, std::string_view proverb,
                         std::string_view meaning)
{
    // Keys are never reused: a record changed since the snapshot stays, one already gone has left
    // the table all the same.
    set.connection_.server()->link.run(
        "DELETE FROM " + quotedTableName(set.letter_) + " WHERE id = $1 AND proverb = $2 AND meaning = $3",
        {Param{Param::bigint, {}, id}, Param{Param::bytes, proverb}, Param{Param::bytes, meaning}},
        Kind::write, "Cannot delete a record of " + set.where());
}

std::int64_t countServerRecords(const Connection& connection, std::string_view letter)
{
    try {
        const Result count =
            connection.server()->link.run("SELECT count(*) FROM " + quotedTableName(letter), {}, Kind::read,
                                          "Cannot count the records of " + where(letter, connection));
        return count.bigint(0, 0);
    } catch (const ServerError& e) {
        if (e.sqlstate() == undefinedTable)
            missing(letter, connection);
        throw;
    }
}

namespace {

void appendInTransaction(const Connection& connection, const std::vector<NewRecord>& records)
{
    std::map<std::string, std::vector<const NewRecord*>> byLetter;
    for (const NewRecord& record : records) {
        quotedTableName(record.letter);
        byLetter[record.letter].push_back(&record);
    }
    Server& server = connection.server()->link;
    const std::string what = "Cannot add records to the " + connection.name();
    for (const auto& [letter, list] : byLetter) {
        const std::string table = quotedTableName(letter);
        if (countServerRecords(connection, letter) + static_cast<std::int64_t>(list.size()) >
            maxRecordsPerTable)
            throw Failure(Problem::tableFull,
                          "Too many records for table \"" + letter + "\" of " + connection.name() +
                              ": a table holds at most " + std::to_string(maxRecordsPerTable),
                          {.file = connection.name(), .table = letter, .number = maxRecordsPerTable});
        // Many rows per statement: one round trip for each thousand records.
        constexpr std::size_t chunk = 1000;
        for (std::size_t start = 0; start < list.size(); start += chunk) {
            const std::size_t end = std::min(list.size(), start + chunk);
            std::string sql = "INSERT INTO " + table + " (proverb, meaning) VALUES ";
            std::vector<Param> params;
            for (std::size_t i = start; i < end; ++i) {
                const std::size_t k = 2 * (i - start);
                sql += (i == start ? "($" : ", ($") + std::to_string(k + 1) + ", $" + std::to_string(k + 2) +
                       ")";
                params.push_back(Param{Param::bytes, list[i]->proverb});
                params.push_back(Param{Param::bytes, list[i]->meaning});
            }
            server.run(sql, params, Kind::write, what);
        }
    }
}

}  // namespace

void appendServerRecords(const Connection& connection, const std::vector<NewRecord>& records)
{
    Server& server = connection.server()->link;
    const std::string what = "Cannot add records to the " + connection.name();
    server.begin(what);
    try {
        appendInTransaction(connection, records);
        server.commit(what);
    } catch (...) {
        server.rollback();
        throw;
    }
}

}  // namespace store_detail

void initServerCollection(const Connection& connection, const std::vector<NewRecord>& records)
{
    if (!connection.server())
        throw Failure("init is for a PostgreSQL server; a database file is made by the build: " +
                      connection.name());
    store_detail::Server& server = connection.server()->link;
    const std::string what = "Cannot make the proverb collection on the " + connection.name();
    // The counter rows hold the limit for every writer: the program, the tool and plain SQL alike.
    std::string sql = R"(
DO $roles$ BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'tucngu_reader') THEN CREATE ROLE tucngu_reader NOLOGIN; END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'tucngu_editor') THEN CREATE ROLE tucngu_editor NOLOGIN; END IF;
END $roles$;
CREATE TABLE record_counts (
  letter text PRIMARY KEY,
  records integer NOT NULL CONSTRAINT at_most_32766_records CHECK (records BETWEEN 0 AND 32766));
CREATE FUNCTION count_added() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $f$
BEGIN
  EXECUTE format('UPDATE %I.record_counts SET records = records + (SELECT count(*) FROM added) WHERE letter = $1',
                 TG_TABLE_SCHEMA) USING TG_TABLE_NAME;
  RETURN NULL;
END $f$;
CREATE FUNCTION count_removed() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $f$
BEGIN
  EXECUTE format('UPDATE %I.record_counts SET records = records - (SELECT count(*) FROM removed) WHERE letter = $1',
                 TG_TABLE_SCHEMA) USING TG_TABLE_NAME;
  RETURN NULL;
END $f$;
DO $grant$ BEGIN
  EXECUTE format('GRANT USAGE ON SCHEMA %I TO tucngu_reader, tucngu_editor', current_schema());
END $grant$;
GRANT SELECT ON record_counts TO tucngu_reader, tucngu_editor;
)";
    for (const char letter : initialLetters) {
        const std::string table = quotedTableName(std::string(1, letter));
        const std::string_view name(&letter, 1);
        sql += joined(
            {"CREATE TABLE ", table,
             " (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, proverb bytea NOT NULL, meaning bytea "
             "NOT NULL);\n"});
        sql += joined({"INSERT INTO record_counts VALUES ('", name, "', 0);\n"});
        sql +=
            joined({"CREATE TRIGGER counted AFTER INSERT ON ", table,
                    " REFERENCING NEW TABLE AS added FOR EACH STATEMENT EXECUTE FUNCTION count_added();\n"});
        sql += joined(
            {"CREATE TRIGGER uncounted AFTER DELETE ON ", table,
             " REFERENCING OLD TABLE AS removed FOR EACH STATEMENT EXECUTE FUNCTION count_removed();\n"});
        sql += joined({"GRANT SELECT ON ", table, " TO tucngu_reader, tucngu_editor;\n"});
        sql += joined({"GRANT INSERT, DELETE ON ", table, " TO tucngu_editor;\n"});
    }
    server.begin(what);
    try {
        try {
            server.script(sql, what);
        } catch (const store_detail::ServerError& e) {
            if (e.sqlstate() == "42P07")
                throw Failure("The " + connection.name() + " holds a proverb collection already (" +
                              e.what() + ")");
            throw;
        }
        store_detail::appendInTransaction(connection, records);
        server.commit(what);
    } catch (...) {
        server.rollback();
        throw;
    }
}

}  // namespace tucngu
