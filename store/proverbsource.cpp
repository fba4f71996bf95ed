#include "store/proverbsource.h"

#include "common/failure.h"
#include "common/vni.h"
#include "store/letters.h"

#include <QStringDecoder>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tucngu {

namespace {

constexpr std::string_view headerLine = "letter\tproverb\tmeaning";

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return u >= '0' && u <= '9'   ? u - '0'
           : u >= 'a' && u <= 'f' ? u - 'a' + 10
           : u >= 'A' && u <= 'F' ? u - 'A' + 10
                                  : -1;
}

QString unescape(const QString& column)
{
    QString out;
    out.reserve(column.size());
    for (qsizetype i = 0; i < column.size(); ++i) {
        const QChar c = column[i];
        if (c == u'\\' && i + 1 < column.size()) {
            const QChar next = column[i + 1];
            const QChar plain = next == u't'    ? QChar(u'\t')
                                : next == u'n'  ? QChar(u'\n')
                                : next == u'r'  ? QChar(u'\r')
                                : next == u'\\' ? QChar(u'\\')
                                                : QChar();
            if (!plain.isNull()) {
                out += plain;
                ++i;
                continue;
            }
            // \xHH, as export writes a control character
            if (next == u'x' && i + 3 < column.size() && hexDigit(column[i + 2]) >= 0 &&
                hexDigit(column[i + 3]) >= 0) {
                out += QChar(static_cast<char16_t>(hexDigit(column[i + 2]) * 16 + hexDigit(column[i + 3])));
                i += 3;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// C0 and C1 controls and DEL; a terminal may act on any of them.
bool shownAsEscape(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

QString escape(const QString& text)
{
    static constexpr char16_t digits[] = u"0123456789abcdef";
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\t')
            out += u"\\t";
        else if (c == u'\n')
            out += u"\\n";
        else if (c == u'\r')
            out += u"\\r";
        else if (c == u'\\')
            out += u"\\\\";
        else if (shownAsEscape(c.unicode())) {
            out += u"\\x";
            out += QChar(digits[c.unicode() >> 4]);
            out += QChar(digits[c.unicode() & 0xF]);
        } else
            out += c;
    }
    return out;
}

std::string describe(char32_t character)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    if (character < 0xA0 && shownAsEscape(static_cast<char16_t>(character)))
        return code;
    std::string named = "\"";
    named += QString::fromUcs4(&character, 1).toStdString();
    named += "\" (";
    named += code;
    named += ')';
    return named;
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

bool blank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

ProverbSource parseProverbSource(std::string_view utf8)
{
    ProverbSource source;
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);

    bool first = true;
    int number = 0;
    for (std::size_t start = 0; start < utf8.size();) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos)
            end = utf8.size();
        std::string_view line = utf8.substr(start, end - start);
        start = end + 1;
        ++number;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.starts_with('#') || blank(line))
            continue;
        if (first) {
            first = false;
            if (line == headerLine) {
                source.header = true;
                continue;
            }
        }

        const auto problem = [&](std::string reason) {
            source.problems.push_back({number, std::move(reason)});
        };
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
        if (decoder.hasError()) {
            problem("not UTF-8 text");
            continue;
        }
        const QStringList columns = text.split(u'\t');
        if (columns.size() != 3) {
            problem(std::to_string(columns.size()) + (columns.size() == 1 ? " column" : " columns") +
                    ", not 3 (letter, proverb, meaning)");
            continue;
        }

        ProverbLine entry;
        entry.line = number;
        entry.letter = columns[0].trimmed().toStdString();
        entry.proverb = unescape(columns[1]);
        entry.meaning = unescape(columns[2]);
        const std::size_t before = source.problems.size();
        const auto refused = [&](const QString& text, const char* what) {
            try {
                vni::refuseControls(text);
                return false;
            } catch (const vni::ControlCharacter& e) {
                problem(std::string("the ") + what + " holds the control character " +
                        vni::controlName(e.character()));
                return true;
            }
        };
        if (!refused(columns[0], "letter") && !isInitialLetter(entry.letter))
            problem("bad letter \"" + escape(columns[0].trimmed()).toStdString() +
                    "\": the letters are A B C D E G H I K L M N O P Q R S T U V X Y");
        const auto encode = [&](const QString& text, const char* what, std::string& vni) {
            if (text.trimmed().isEmpty()) {
                problem(std::string("empty ") + what);
                return;
            }
            if (refused(text, what))
                return;
            try {
                vni = vni::fromUnicode(text);
            } catch (const vni::Unencodable& e) {
                problem(std::string("the ") + what + " holds " + describe(e.character()) +
                        ", which VNI cannot hold");
            }
        };
        encode(entry.proverb, "proverb", entry.proverbVni);
        encode(entry.meaning, "meaning", entry.meaningVni);
        if (entry.proverbVni.size() > maxProverbBytes)
            problem("too long: the proverb takes " + std::to_string(entry.proverbVni.size()) +
                    " VNI bytes, at most " + std::to_string(maxProverbBytes) + " fit");
        if (source.problems.size() == before)
            source.lines.push_back(std::move(entry));
    }
    return source;
}

std::string readProverbText(const std::string& name)
{
    const bool standardInput = name == "-";
    const std::string shown = standardInput ? "standard input" : name;
    const auto failure = [&](const std::string& why) { return Failure("Cannot read " + shown + ": " + why); };
    int fd = STDIN_FILENO;
    if (!standardInput) {
        // Without O_NONBLOCK, opening a FIFO waits for a writer.
        fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            throw failure(std::strerror(errno));
        struct stat st {};
        const bool status = ::fstat(fd, &st) == 0;
        if (!status || !S_ISREG(st.st_mode)) {
            const std::string why = status
                                        ? std::string("it is ") + kindOf(st.st_mode) + ", not a regular file"
                                        : std::strerror(errno);
            ::close(fd);
            throw failure(why);
        }
    }
    std::string text;
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN) {  // standard input left non-blocking by another program
            pollfd wait{fd, POLLIN, 0};
            ::poll(&wait, 1, -1);
            continue;
        }
        const int error = errno;
        if (!standardInput)
            ::close(fd);
        throw failure(std::strerror(error) +
                      (text.empty() ? std::string() : " after " + std::to_string(text.size()) + " bytes"));
    }
    if (!standardInput)
        ::close(fd);
    return text;
}

std::string proverbLine(char letter, std::string_view proverbVni, std::string_view meaningVni)
{
    return std::string(1, letter) + '\t' + escape(vni::toUnicode(proverbVni)).toStdString() + '\t' +
           escape(vni::toUnicode(meaningVni)).toStdString();
}

}  // namespace tucngu
