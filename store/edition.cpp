// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/edition.h"

#include "common/failure.h"
#include "store/batch.h"
#include "store/connection.h"
#include "store/letters.h"
#include "store/sqlitedb.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace tucngu {

namespace {

using store_detail::Statement;

struct Row {
    std::int64_t rowid = 0;
    std::string proverb;  // as stored
    std::string meaning;
    bool operator==(const Row& other) const { return proverb == other.proverb && meaning == other.meaning; }
};

std::vector<Row> rows(const Connection& connection, char letter)
{
    Statement select(*connection.database(), "SELECT rowid, proverb, meaning FROM " +
                                                 quotedTableName(std::string(1, letter)) + " ORDER BY rowid");
    std::vector<Row> out;
    while (select.step("Proverb database cannot be read"))
        out.push_back({select.integer(0), std::string(select.text(1)), std::string(select.text(2))});
    return out;
}

int edition(const Connection& connection)
{
    Statement version(*connection.database(), "PRAGMA user_version");
    version.step("Proverb database cannot be read");
    const auto n = static_cast<int>(version.integer(0));
    return n == 0 ? unnumberedEdition : n;
}

using Key = std::pair<std::string, std::string>;
Key keyOf(const Row& row)
{
    return {row.proverb, row.meaning};
}

// What one table's new edition did to its base: records kept as they were, corrected (the same
// proverb with another meaning, or the same meaning with another proverb), removed and added.
struct TableChanges {
    std::vector<std::pair<Row, Row>> corrected;  // base record, new record
    std::vector<Row> removed;
    std::vector<Row> added;  // in the new edition's order
};

TableChanges compare(const std::vector<Row>& base, const std::vector<Row>& shipped)
{
    std::map<Key, int> unmatched;  // records of the new edition not yet matched to the base
    for (const Row& row : shipped)
        ++unmatched[keyOf(row)];
    std::vector<Row> gone;
    for (const Row& row : base)
        if (int& left = unmatched[keyOf(row)]; left > 0)
            --left;
        else
            gone.push_back(row);
    std::vector<Row> fresh;
    for (const Row& row : shipped)
        if (int& left = unmatched[keyOf(row)]; left > 0) {
            --left;
            fresh.push_back(row);
        }

    TableChanges changes;
    std::vector<bool> paired(fresh.size(), false);
    const auto pair = [&](const Row& old, auto same) {
        for (std::size_t i = 0; i < fresh.size(); ++i)
            if (!paired[i] && same(old, fresh[i])) {
                paired[i] = true;
                changes.corrected.emplace_back(old, fresh[i]);
                return true;
            }
        return false;
    };
    for (const Row& old : gone)
        if (!pair(old, [](const Row& a, const Row& b) { return a.proverb == b.proverb; }) &&
            !pair(old, [](const Row& a, const Row& b) { return a.meaning == b.meaning; }))
            changes.removed.push_back(old);
    for (std::size_t i = 0; i < fresh.size(); ++i)
        if (!paired[i])
            changes.added.push_back(fresh[i]);
    return changes;
}

// The user's copy of one table, with the first record of each text found by its text.
class CopyTable {
public:
    CopyTable(const store_detail::Database& db, char letter, const std::vector<Row>& rows)
        : db_(db), table_(quotedTableName(std::string(1, letter))), count_(static_cast<int>(rows.size())),
          insert_(db, "INSERT INTO " + table_ + " (proverb, meaning) VALUES (?1, ?2)")
    {
        for (const Row& row : rows)
            byText_[keyOf(row)].push_back(row.rowid);
    }

    bool holds(const Row& row) const
    {
        const auto found = byText_.find(keyOf(row));
        return found != byText_.end() && !found->second.empty();
    }
    void remove(const Row& row)
    {
        Statement del(db_, "DELETE FROM " + table_ + " WHERE rowid = ?1");
        del.bindInt(1, take(row));
        del.step("Cannot update the proverb collection");
        --count_;
    }
    void replace(const Row& old, const Row& now)
    {
        const std::int64_t rowid = take(old);
        Statement update(db_, "UPDATE " + table_ + " SET proverb = ?1, meaning = ?2 WHERE rowid = ?3");
        update.bindText(1, now.proverb);
        update.bindText(2, now.meaning);
        update.bindInt(3, rowid);
        update.step("Cannot update the proverb collection");
        byText_[keyOf(now)].push_back(rowid);
    }
    // False when the table is full.
    bool add(const Row& row)
    {
        if (count_ >= maxRecordsPerTable)
            return false;
        insert_.bindText(1, row.proverb);
        insert_.bindText(2, row.meaning);
        insert_.step("Cannot update the proverb collection");
        insert_.reset();
        byText_[keyOf(row)].push_back(sqlite3_last_insert_rowid(db_.handle()));
        ++count_;
        return true;
    }

private:
    std::int64_t take(const Row& row)
    {
        std::vector<std::int64_t>& ids = byText_[keyOf(row)];
        const std::int64_t rowid = ids.front();
        ids.erase(ids.begin());
        return rowid;
    }

    const store_detail::Database& db_;
    std::string table_;
    int count_;
    Statement insert_;
    std::map<Key, std::vector<std::int64_t>> byText_;
};

}  // namespace

int editionOf(const fs::path& database)
{
    return edition(Connection(database, PageCheck::ByTheRead));
}

EditionChanges updateEdition(const fs::path& copyFile, const fs::path& shippedFile, const fs::path& baseFile)
{
    const Connection copy(copyFile);
    const Connection shipped(shippedFile, PageCheck::ByTheRead);
    EditionChanges changes;
    changes.from = changes.to = edition(copy);
    const int newEdition = edition(shipped);
    if (newEdition <= changes.from)
        return changes;
    const Connection base(baseFile, PageCheck::ByTheRead);
    if (edition(base) != changes.from)
        throw Failure("The proverb collection " + baseFile.string() + " is not edition " +
                      std::to_string(changes.from) + ", which " + copyFile.string() + " was made from");
    if (copy.readOnly())
        throw Failure("Cannot update the proverb collection: " + copyFile.string() + " is read-only");

    const store_detail::Database& db = *copy.database();
    store_detail::WriteTransaction transaction(db);
    for (const char letter : initialLetters) {
        const TableChanges table = compare(rows(base, letter), rows(shipped, letter));
        CopyTable mine(db, letter, rows(copy, letter));
        for (const auto& [old, now] : table.corrected) {
            // A record the user changed or deleted stays as the user left it.
            if (!mine.holds(old))
                continue;
            if (mine.holds(now))
                mine.remove(old);
            else
                mine.replace(old, now);
            ++changes.corrected;
        }
        for (const Row& old : table.removed)
            if (mine.holds(old)) {
                mine.remove(old);
                ++changes.removed;
            }
        for (const Row& row : table.added)
            if (!mine.holds(row) && mine.add(row))
                ++changes.added;
    }
    setEdition(copy, newEdition);
    transaction.commit();
    changes.to = newEdition;
    return changes;
}

}  // namespace tucngu
