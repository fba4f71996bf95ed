// SPDX-License-Identifier: GPL-3.0-or-later
// tucngu-proverbs: export, import and count the proverbs of the collection the program uses, and
// make a class's collection on a PostgreSQL server.

#include "common/appfolder.h"
#include "common/failure.h"
#include "store/batch.h"
#include "store/connection.h"
#include "store/databasepath.h"
#include "store/letters.h"
#include "store/location.h"
#include "store/proverbsource.h"
#include "store/recordset.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace tucngu;

namespace {

constexpr const char* usageText =
    R"(Usage: tucngu-proverbs [--database FILE-OR-SERVER] [--format tsv|csv] [--strict] COMMAND

Works on the proverb collection that the program uses: the one its setting names (database in
tucngu/tucngu.conf of $XDG_CONFIG_HOME or $XDG_CONFIG_DIRS, or $TUCNGU_DATABASE), else the
database in the program's Data folder (or the user's copy in $XDG_DATA_HOME/tucngu when the
program's folder is read-only). --database names a database file, or a class's collection on
a PostgreSQL server as a libpq connection string or URI: service=tucngu, host=... dbname=...,
postgresql://host/dbname. No password is given here: libpq finds it (~/.pgpass, a service
file, a client certificate).

Commands:
  export [LETTER]   print the proverbs of one letter, or of all letters, in table order, as
                    UTF-8 lines  letter<TAB>proverb<TAB>meaning  after a header line
  import FILE       add the records of FILE (- for standard input) at the end of their
                    letters' tables. Every record is checked first; if any is bad, each bad
                    record is reported with its line number and nothing is added.
  count             print the number of proverbs of each letter, then the total
  init [--with-collection]
                    on a server: make the 22 tables and the roles tucngu_editor (may read,
                    add and delete) and tucngu_reader (may only read); with
                    --with-collection, load the collection shipped with the program as well,
                    in the same transaction. Needs the right to create tables and roles.

Options:
  --format tsv|csv  how FILE is written: tab-separated (the default) or comma-separated as
                    spreadsheets save it. Without it, a name ending in .csv is read as CSV.
  --strict          refuse what import otherwise only warns of: a proverb that begins with
                    another letter than its table's, a proverb already in its table or given
                    twice, spaces around a field
  --version         print the version and exit

The letter is one of A B C D E G H I K L M N O P Q R S T U V X Y, in either case; Đ stands for
D. Lines starting with # and blank lines are skipped, as is a first record "letter", "proverb",
"meaning". A field that begins with a double quote runs to its closing quote: inside it a
doubled quote stands for one, and tabs, commas and line breaks are text. In TSV, \t \n \r and
\\ inside a field stand for a tab, a line break, a carriage return and a backslash, and \xHH for
the character U+00HH: export writes control characters that way, never raw. Import refuses
control characters (codes below 32 other than tab, line feed and carriage return, and 127).
Warnings go to standard error and do not change the exit status.

Exit status: 0 done, 1 failed (nothing was changed), 2 wrong usage.
)";

struct Usage {
    std::string message;
};

// Standard output, written in large pieces. A write that fails (a full disk, a closed pipe) is a
// failure that says so, instead of a silent short output.
class Output {
public:
    void operator<<(std::string_view text)
    {
        char* to = room(text.size());
        std::memcpy(to, text.data(), text.size());
        used_ += text.size();
    }
    // Room for at least bytes more; a filled buffer is written out first.
    char* room(std::size_t bytes)
    {
        if (used_ + bytes > buffer_.size()) {
            flush();
            if (bytes > buffer_.size())
                buffer_.resize(bytes);
        }
        return buffer_.data() + used_;
    }
    void wrote(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    void flush()
    {
        for (std::size_t done = 0; done < used_;) {
            const ssize_t n = ::write(STDOUT_FILENO, buffer_.data() + done, used_ - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw Failure(std::string("Cannot write to standard output: ") +
                              std::strerror(n < 0 ? errno : EIO));
            done += static_cast<std::size_t>(n);
        }
        used_ = 0;
    }

private:
    std::vector<char> buffer_ = std::vector<char>(1 << 20);
    std::size_t used_ = 0;
};

int exportLetters(const Connection& connection, const std::vector<char>& letters, Output& out)
{
    int status = 0;
    out << proverbHeaderLine;
    out << "\n";
    for (const char letter : letters) {
        RecordSet records = RecordSet::open(std::string(1, letter), connection);
        for (int position = 0; !records.eof(); records.moveNext(), ++position) {
            const std::string_view proverb = records.fieldView(0), meaning = records.fieldView(1);
            bool exact = true;
            out.wrote(writeProverbLine(out.room(proverbLineRoom(proverb.size(), meaning.size())), letter,
                                       proverb, meaning, exact));
            if (!exact) {
                std::cerr << "tucngu-proverbs: table " << letter << ", record " << position
                          << ": not well-formed VNI text, exported as the program shows it\n";
                status = 1;
            }
        }
    }
    return status;
}

struct ImportOptions {
    std::optional<ProverbFormat> format;
    bool strict = false;
};

// Warns of proverbs that their tables hold already.
void findStoredDuplicates(const Connection& connection, ProverbSource& source)
{
    std::map<std::string, std::set<std::string>> stored;
    for (const ProverbLine& line : source.lines)
        stored.try_emplace(line.letter);
    for (auto& [letter, proverbs] : stored)
        for (RecordSet records = RecordSet::open(letter, connection); !records.eof(); records.moveNext())
            proverbs.emplace(records.fieldView(0));
    for (const ProverbLine& line : source.lines)
        if (stored[line.letter].contains(line.proverbVni))
            source.warnings.push_back({line.line, "table " + line.letter + " holds this proverb already"});
    std::ranges::stable_sort(source.warnings, {}, &ProverbProblem::line);
}

int importFile(const Connection& connection, const std::string& name, const ImportOptions& options,
               Output& out)
{
    ProverbSource source =
        parseProverbSource(readProverbText(name), options.format.value_or(formatOfName(name)));
    findStoredDuplicates(connection, source);
    const std::string shown = name == "-" ? "standard input" : name;
    for (const ProverbProblem& problem : source.problems)
        std::cerr << shown << ": line " << problem.line << ": " << problem.reason << '\n';
    for (const ProverbProblem& warning : source.warnings)
        std::cerr << shown << ": line " << warning.line << ": " << (options.strict ? "" : "warning: ")
                  << warning.reason << '\n';
    const std::size_t refused = source.problems.size() + (options.strict ? source.warnings.size() : 0);
    if (refused != 0) {
        std::cerr << "tucngu-proverbs: " << refused << " problem(s) found; nothing was added\n";
        return 1;
    }
    std::vector<NewRecord> records;
    for (const ProverbLine& line : source.lines)
        records.push_back({line.letter, line.proverbVni, line.meaningVni});
    appendRecords(connection, records);
    out << "added " + std::to_string(records.size()) + " proverb(s)\n";
    return 0;
}

int count(const Connection& connection, Output& out)
{
    std::int64_t total = 0;
    for (const char letter : initialLetters) {
        const std::int64_t n = countRecords(connection, std::string(1, letter));
        out << std::string(1, letter) + '\t' + std::to_string(n) + '\n';
        total += n;
    }
    out << "total\t" + std::to_string(total) + '\n';
    return 0;
}

// The collection shipped with the program, for a new class server.
std::vector<NewRecord> shippedCollection()
{
    const Connection shipped(AppFolder::resolve("Data\\db1.sqlite"), PageCheck::ByTheRead);
    std::vector<NewRecord> records;
    for (const char letter : initialLetters)
        for (RecordSet set = RecordSet::open(std::string(1, letter), shipped); !set.eof(); set.moveNext())
            records.push_back({std::string(1, letter), set.field(0), set.field(1)});
    return records;
}

int run(const std::vector<std::string>& args, Output& out)
{
    std::optional<std::string> database;
    bool withCollection = false;
    ImportOptions importOptions;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << usageText;
            return 0;
        }
        if (arg == "--version") {
            out << "tucngu-proverbs " TUCNGU_VERSION "\n";
            return 0;
        }
        if (arg == "--strict") {
            importOptions.strict = true;
        } else if (arg == "--with-collection") {
            withCollection = true;
        } else if (arg == "--format" || arg.starts_with("--format=")) {
            if (arg == "--format" && i + 1 == args.size())
                throw Usage{"--format needs tsv or csv"};
            const std::string format =
                arg == "--format" ? args[++i] : arg.substr(std::string_view("--format=").size());
            if (format != "tsv" && format != "csv")
                throw Usage{"--format is tsv or csv, not " + format};
            importOptions.format = format == "csv" ? ProverbFormat::Csv : ProverbFormat::Tsv;
        } else if (arg == "--database" || arg.starts_with("--database=")) {
            if (arg == "--database" && i + 1 == args.size())
                throw Usage{"--database needs a file or a server"};
            database = arg == "--database" ? args[++i] : arg.substr(std::string_view("--database=").size());
            if (database->empty())
                throw Usage{"--database needs a file or a server, not an empty name"};
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw Usage{"unknown option " + arg};
        } else {
            words.push_back(arg);
        }
    }
    if (words.empty())
        throw Usage{"no command given"};
    const std::string& command = words[0];

    if (withCollection && command != "init")
        throw Usage{"--with-collection is for init"};
    std::vector<char> letters;
    if (command == "init") {
        if (words.size() != 1)
            throw Usage{"init takes no arguments"};
    } else if (command == "export") {
        if (words.size() > 2)
            throw Usage{"export takes at most one letter"};
        if (words.size() == 2) {
            if (!isInitialLetter(words[1]))
                throw Usage{"not a letter of the proverb tables: " + words[1]};
            letters.push_back(words[1][0]);
        } else {
            letters.assign(initialLetters.begin(), initialLetters.end());
        }
    } else if (command == "import") {
        if (words.size() != 2)
            throw Usage{"import takes one file (- for standard input)"};
    } else if (importOptions.strict || importOptions.format) {
        throw Usage{"--format and --strict are for import"};
    } else if (command == "count") {
        if (words.size() != 1)
            throw Usage{"count takes no arguments"};
    } else {
        throw Usage{"unknown command " + command};
    }

    // Export and count read every page of the tables they report on, so a damaged page fails
    // them anyway. Import writes: it has the file checked first.
    const PageCheck check = command == "import" ? PageCheck::AtOpen : PageCheck::ByTheRead;
    // The tool never works on an old copy of a server's collection.
    const std::optional<StoreLocation> location = database ? locationOf(*database) : configuredLocation();
    if (command == "init" && !(location && location->server))
        throw Usage{"init is for a PostgreSQL server (--database SERVICE-OR-URL); the program's own "
                    "database file is made by its build"};
    const Connection connection =
        location ? Connection(*location, check, WhenUnreachable::Fail) : Connection(databasePath(), check);
    if (command == "init") {
        const std::vector<NewRecord> records =
            withCollection ? shippedCollection() : std::vector<NewRecord>{};
        initServerCollection(connection, records);
        out << "made the proverb collection on the " + connection.name() +
                   (withCollection ? " with the " + std::to_string(records.size()) + " proverb(s) shipped"
                                   : "") +
                   "\n";
        return 0;
    }
    if (const EditionChanges& changes = editionUpdate(); changes.changedRecords() > 0)
        std::cerr << "tucngu-proverbs: " << connection.file().string() << " was brought up to edition "
                  << changes.to << " of the collection: " << changes.added << " added, " << changes.corrected
                  << " corrected, " << changes.removed << " removed\n";
    if (command == "export")
        return exportLetters(connection, letters, out);
    if (command == "import")
        return importFile(connection, words[1], importOptions, out);
    return count(connection, out);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    Output out;
    try {
        const int status = run(args, out);
        out.flush();
        return status;
    } catch (const Usage& usage) {
        std::cerr << "tucngu-proverbs: " << usage.message << "\nTry tucngu-proverbs --help\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "tucngu-proverbs: " << e.what() << '\n';
        return 1;
    }
}
