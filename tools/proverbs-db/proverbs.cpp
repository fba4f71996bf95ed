// tucngu-proverbs: export, import and count the proverbs of the database the program uses.

#include "common/failure.h"
#include "common/vni.h"
#include "store/batch.h"
#include "store/connection.h"
#include "store/letters.h"
#include "store/proverbsource.h"
#include "store/recordset.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace tucngu;

namespace {

constexpr const char* helpText =
    R"(Usage: tucngu-proverbs [--database PATH] COMMAND

Works on the proverb database that the program uses (in the program's Data folder, or the
user's copy in $XDG_DATA_HOME/tucngu when the program's folder is read-only), or on the file
that --database names.

Commands:
  export [LETTER]   print the proverbs of one letter, or of all letters, in table order, as
                    UTF-8 lines  letter<TAB>proverb<TAB>meaning
  import FILE       add the lines of FILE (- for standard input), in the same form, at the end
                    of their letters' tables. Every line is checked first; if any line is bad,
                    each bad line is reported with its number and nothing is added.
  count             print the number of proverbs of each letter, then the total

Lines starting with # and blank lines are skipped, as is a first line
"letter<TAB>proverb<TAB>meaning". Inside a column, \t \n \r and \\ stand for a tab, a line
break, a carriage return and a backslash, and \xHH for the character U+00HH: export writes
control characters that way, never raw. Import refuses control characters (codes below 32
other than tab, line feed and carriage return, and 127). The letters are A B C D E G H I K L M
N O P Q R S T U V X Y.

Exit status: 0 done, 1 failed (nothing was changed), 2 wrong usage.
)";

struct Usage {
    std::string message;
};

int exportLetters(const Connection& connection, const std::vector<char>& letters)
{
    int status = 0;
    for (const char letter : letters) {
        RecordSet records = RecordSet::open(std::string(1, letter), connection);
        for (int position = 0; !records.eof(); records.moveNext(), ++position) {
            const std::string proverb = records.field(0);
            const std::string meaning = records.field(1);
            // Text typed with a broken keyboard setting may not be well-formed VNI; its Unicode
            // form then would not import back to the same bytes.
            for (const std::string* text : {&proverb, &meaning}) {
                bool exact = false;
                try {
                    exact = vni::fromUnicode(vni::toUnicode(*text)) == *text;
                } catch (const vni::Unencodable&) {
                }
                if (!exact) {
                    std::cerr << "tucngu-proverbs: table " << letter << ", record " << position
                              << ": not well-formed VNI text, exported as the program shows it\n";
                    status = 1;
                }
            }
            std::cout << proverbLine(letter, proverb, meaning) << '\n';
        }
    }
    return status;
}

int importFile(const Connection& connection, const std::string& name)
{
    const ProverbSource source = parseProverbSource(readProverbText(name));
    const std::string shown = name == "-" ? "standard input" : name;
    for (const ProverbProblem& problem : source.problems)
        std::cerr << shown << ": line " << problem.line << ": " << problem.reason << '\n';
    if (!source.problems.empty()) {
        std::cerr << "tucngu-proverbs: " << source.problems.size()
                  << " problem(s) found; nothing was added\n";
        return 1;
    }
    std::vector<NewRecord> records;
    for (const ProverbLine& line : source.lines)
        records.push_back({line.letter, line.proverbVni, line.meaningVni});
    appendRecords(connection, records);
    std::cout << "added " << records.size() << " proverb(s)\n";
    return 0;
}

int count(const Connection& connection)
{
    int total = 0;
    for (const char letter : initialLetters) {
        const int n = RecordSet::open(std::string(1, letter), connection).recordCount();
        std::cout << letter << '\t' << n << '\n';
        total += n;
    }
    std::cout << "total\t" << total << '\n';
    return 0;
}

int run(const std::vector<std::string>& args)
{
    std::optional<std::string> database;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << helpText;
            return 0;
        }
        if (arg == "--database") {
            if (i + 1 == args.size())
                throw Usage{"--database needs a file"};
            database = args[++i];
        } else if (arg.starts_with("--database=")) {
            database = arg.substr(std::string_view("--database=").size());
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw Usage{"unknown option " + arg};
        } else {
            words.push_back(arg);
        }
    }
    if (words.empty())
        throw Usage{"no command given"};
    const std::string& command = words[0];

    std::vector<char> letters;
    if (command == "export") {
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
    } else if (command == "count") {
        if (words.size() != 1)
            throw Usage{"count takes no arguments"};
    } else {
        throw Usage{"unknown command " + command};
    }

    const Connection connection = database ? Connection(*database) : Connection();
    if (command == "export")
        return exportLetters(connection, letters);
    if (command == "import")
        return importFile(connection, words[1]);
    return count(connection);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::ios::sync_with_stdio(false);
    try {
        const int status = run(args);
        std::cout.flush();
        return std::cout ? status : 1;
    } catch (const Usage& usage) {
        std::cerr << "tucngu-proverbs: " << usage.message << "\nTry tucngu-proverbs --help\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "tucngu-proverbs: " << e.what() << '\n';
        return 1;
    }
}
