// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Proverb-like VNI text of varied lengths for the benchmarks, the same in every run.

#include "common/vni.h"
#include "store/batch.h"
#include "store/connection.h"
#include "store/letters.h"

#include <QString>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace tucngu::bench {

inline std::vector<NewRecord> proverbRecords(int n, const std::string& letter = "A")
{
    const char* words[] = {"ăn",     "quả",  "nhớ",  "kẻ",   "trồng", "cây", "uống", "nước", "nguồn",
                           "có",     "công", "mài",  "sắt",  "ngày",  "nên", "kim",  "đi",   "một",
                           "đàng",   "học",  "sàng", "khôn", "người", "ta",  "là",   "hoa",  "đất",
                           "thương", "nhau", "củ",   "ấu",   "cũng",  "tròn"};
    const int count = sizeof words / sizeof *words;
    std::vector<NewRecord> out;
    out.reserve(static_cast<std::size_t>(n));
    unsigned seed = 12345;
    const auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < n; ++i) {
        QString proverb, meaning;
        for (unsigned w = 0, words_ = 4 + next() % 8; w < words_; ++w)
            proverb += QString::fromUtf8(words[next() % count]) + (w + 1 < words_ ? " " : "");
        for (unsigned w = 0, words_ = 10 + next() % 20; w < words_; ++w)
            meaning += QString::fromUtf8(words[next() % count]) + " ";
        out.push_back({letter, vni::fromUnicode(proverb), vni::fromUnicode(meaning)});
    }
    return out;
}

// A new database whose 22 tables each hold the same rows proverbs of table A.
inline void makeFullDatabase(const std::filesystem::path& file, int rows)
{
    createProverbDatabase(file);
    appendRecords(Connection(file), proverbRecords(rows, "A"));
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::string sql = "BEGIN;";
    for (const char letter : initialLetters)
        if (letter != 'A') {
            sql += "INSERT INTO \"";
            sql += letter;
            sql += "\" SELECT proverb, meaning FROM \"A\" ORDER BY rowid;";
        }
    sql += "COMMIT;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace tucngu::bench
