// Figures of the proverb store on a full letter table (32,766 records):
// opening a record set and walking it reading both columns, beside a bare SQLite SELECT of the
// same rows into memory measured in the same run (alternating rounds), and one AddNew + Update.

#include "bench/sampletext.h"
#include "common/vni.h"
#include "store/batch.h"
#include "store/connection.h"
#include "store/letters.h"
#include "store/recordset.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Row {
    std::int64_t rowid;
    std::string proverb;
    std::string meaning;
};

std::size_t bareSelect(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, proverb, meaning FROM \"A\" ORDER BY rowid", -1, &stmt, nullptr);
    std::vector<Row> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(stmt, 0),
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))),
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)))});
    sqlite3_finalize(stmt);
    std::size_t bytes = 0;
    for (const Row& r : rows)
        bytes += r.proverb.size() + r.meaning.size();
    return bytes;
}

std::size_t storeWalk(const tucngu::Connection& connection)
{
    tucngu::RecordSet set = tucngu::RecordSet::open("A", connection);
    std::size_t bytes = 0;
    for (; !set.eof(); set.moveNext())
        bytes += set.field(0).size() + set.field(1).size();
    return bytes;
}

}  // namespace

int main()
{
    std::string pattern = (fs::temp_directory_path() / "tucngu-bench-store-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const fs::path dir = pattern;
    const fs::path file = dir / "db1.sqlite";
    const int n = tucngu::maxRecordsPerTable;
    tucngu::createProverbDatabase(file);
    tucngu::appendRecords(tucngu::Connection(file), tucngu::bench::sampleRecords(n, "A"));

    const tucngu::Connection connection(file);
    sqlite3* bare = nullptr;
    sqlite3_open_v2(file.c_str(), &bare, SQLITE_OPEN_READONLY, nullptr);

    const int rounds = 25;
    std::vector<double> storeTimes, bareTimes, openTimes;
    std::size_t storeBytes = storeWalk(connection), bareBytes = bareSelect(bare);  // warm the cache
    for (int round = 0; round < rounds; ++round) {
        auto t = Clock::now();
        storeBytes = storeWalk(connection);
        storeTimes.push_back(ms(Clock::now() - t));
        t = Clock::now();
        bareBytes = bareSelect(bare);
        bareTimes.push_back(ms(Clock::now() - t));
        t = Clock::now();
        {
            const tucngu::Connection another(file);
        }
        openTimes.push_back(ms(Clock::now() - t));
    }
    sqlite3_close(bare);

    // Room for the additions, so they go to a nearly full table as in the worst case.
    const int adds = 20;
    {
        tucngu::RecordSet set = tucngu::RecordSet::open("A", connection);
        for (int i = 0; i < adds; ++i)
            set.deleteCurrent();
    }
    const std::string proverb = tucngu::vni::fromUnicode(QString::fromUtf8("Ăn quả nhớ kẻ trồng cây "));
    const std::string meaning = tucngu::vni::fromUnicode(QString::fromUtf8("biết ơn"));
    std::vector<double> addTimes;
    tucngu::RecordSet set = tucngu::RecordSet::open("A", connection);
    for (int i = 0; i < adds; ++i) {
        const auto t = Clock::now();
        set.addNew();
        set.setField(0, proverb + std::to_string(i));
        set.setField(1, meaning);
        set.update();
        addTimes.push_back(ms(Clock::now() - t));
    }

    const double storeMedian = median(storeTimes), bareMedian = median(bareTimes);
    std::printf(
        "Proverb store, one table of %d records (%zu bytes of VNI text read), %d alternating rounds\n", n,
        storeBytes, rounds);
    std::printf("  RecordSet open + walk reading both columns: median %7.2f ms\n", storeMedian);
    std::printf("  bare SQLite SELECT of the rows into memory:  median %7.2f ms (%zu bytes as UTF-8)\n",
                bareMedian, bareBytes);
    std::printf("  ratio %.2f (goal at most 1.5)\n", storeMedian / bareMedian);
    std::printf("  Connection open, with its check of every page: median %7.2f ms\n", median(openTimes));
    std::printf(
        "  AddNew + Update (one transaction, synchronous=FULL), %d times: median %.2f ms, max %.2f ms\n",
        adds, median(addTimes), *std::max_element(addTimes.begin(), addTimes.end()));

    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
