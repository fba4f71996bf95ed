// Figures of tucngu-proverbs on a database whose 22 tables hold ROWS records each (default 32,766:
// every table full): `export` and `count`, each beside the sqlite3 shell running the same query on
// the same file, in the same run (alternating rounds). Both sides write to a pipe that this program
// drains, and both are timed from start to exit.
//   bench_tool [ROWS] [ROUNDS]

#include "bench/proverbdata.h"
#include "store/batch.h"
#include "store/connection.h"
#include "store/letters.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Ran {
    double ms = 0;
    long lines = 0;
    long bytes = 0;
    int status = -1;
};

// Runs the program with its standard output on the file output (truncated), then counts what it
// wrote; only the run is timed.
Ran run(std::vector<std::string> args, const fs::path& output = "/dev/null")
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    Ran ran;
    const auto start = Clock::now();
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return ran;
    int status = 0;
    ::waitpid(pid, &status, 0);
    ran.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (const int in = ::open(output.c_str(), O_RDONLY); in >= 0) {
        static char buffer[1 << 16];
        for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;) {
            ran.bytes += n;
            ran.lines += std::count(buffer, buffer + n, '\n');
        }
        ::close(in);
    }
    return ran;
}

// The 22 tables, each a copy of the rows of A.
void fill(const fs::path& file, int rows)
{
    tucngu::createProverbDatabase(file);
    tucngu::appendRecords(tucngu::Connection(file), tucngu::bench::proverbRecords(rows));
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::string sql = "BEGIN;";
    for (const char letter : tucngu::initialLetters)
        if (letter != 'A')
            sql += std::string("INSERT INTO \"") + letter +
                   "\" SELECT proverb, meaning FROM \"A\" ORDER BY rowid;";
    sql += "COMMIT;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Pair {
    std::vector<double> tool, shell;
    Ran lastTool, lastShell;
};

void report(const char* what, const Pair& p, long records)
{
    const double tool = median(p.tool), shell = median(p.shell);
    std::printf("  %s\n", what);
    std::printf("    tucngu-proverbs: median %8.1f ms  (%.3f us a record, %ld lines, exit %d)\n", tool,
                1000 * tool / static_cast<double>(records), p.lastTool.lines, p.lastTool.status);
    std::printf("    sqlite3 shell:   median %8.1f ms  (%.3f us a record, %ld lines, exit %d)\n", shell,
                1000 * shell / static_cast<double>(records), p.lastShell.lines, p.lastShell.status);
    std::printf("    ratio %.2f\n", tool / shell);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : tucngu::maxRecordsPerTable;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (run({"sqlite3", "-version"}).status != 0) {
        std::fprintf(stderr, "bench_tool: the sqlite3 shell is needed (scripts/setup.sh test installs it)\n");
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "tucngu-bench-tool-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const fs::path dir = pattern;
    const fs::path file = dir / "db1.sqlite";
    // Both sides write to the same file in memory when there is a memory file system.
    const fs::path output = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : dir) /
                            ("tucngu-bench-tool-" + std::to_string(::getpid()));
    fill(file, rows);
    const long records = static_cast<long>(rows) * static_cast<long>(tucngu::initialLetters.size());

    std::string exportSql, countSql;
    for (const char letter : tucngu::initialLetters) {
        const std::string table = std::string("\"") + letter + "\"";
        exportSql +=
            std::string("SELECT '") + letter + "', proverb, meaning FROM " + table + " ORDER BY rowid;";
        countSql += std::string("SELECT '") + letter + "', count(*) FROM " + table + ";";
    }
    const std::vector<std::string> toolExport{PROVERBS_TOOL, "--database", file.string(), "export"};
    const std::vector<std::string> shellExport{"sqlite3", "-tabs", "-readonly", file.string(), exportSql};
    const std::vector<std::string> toolCount{PROVERBS_TOOL, "--database", file.string(), "count"};
    const std::vector<std::string> shellCount{"sqlite3", "-tabs", "-readonly", file.string(), countSql};

    Pair exported, counted;
    run(toolExport, output);  // warm the page cache
    run(shellExport, output);
    for (int round = 0; round < rounds; ++round) {
        exported.lastTool = run(toolExport, output);
        exported.tool.push_back(exported.lastTool.ms);
        exported.lastShell = run(shellExport, output);
        exported.shell.push_back(exported.lastShell.ms);
        counted.lastTool = run(toolCount, output);
        counted.tool.push_back(counted.lastTool.ms);
        counted.lastShell = run(shellCount, output);
        counted.shell.push_back(counted.lastShell.ms);
    }

    std::printf("tucngu-proverbs beside the sqlite3 shell: 22 tables of %d records (%ld records, %.1f MB), "
                "%d alternating rounds\n",
                rows, records, static_cast<double>(fs::file_size(file)) / 1e6, rounds);
    std::printf("  output to %s\n", output.parent_path().c_str());
    report("export (all letters)  [goal: at most 2x the shell]", exported, records);
    report("count", counted, records);

    std::error_code ec;
    fs::remove(output, ec);
    fs::remove_all(dir, ec);
    return 0;
}
