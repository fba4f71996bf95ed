// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/vni.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace tucngu::vni {

namespace {

// Unicode of 0x80-0x9F; the five codes Windows-1252 leaves unassigned keep their C1 value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t cp1252Char(unsigned char code)
{
    return code >= 0x80 && code < 0xA0 ? kCp1252High[code - 0x80] : char16_t(code);
}

// Families of bases a mark may follow.
enum Family : std::uint8_t { A = 1, E = 2, O = 4, U = 8, Y = 16, OHorn = 32, UHorn = 64 };

struct Base {
    unsigned char code;  // small form; the capital is upperCode of it
    char16_t letter;
    Family family;
};

constexpr std::array<Base, 7> kBases = {{
    {'a', u'a', A},
    {'e', u'e', E},
    {'o', u'o', O},
    {'u', u'u', U},
    {'y', u'y', Y},
    {0xF4, u'\u01A1', OHorn},
    {0xF6, u'\u01B0', UHorn},
}};

struct Mark {
    unsigned char code;  // small form
    const char16_t* combining;
    std::uint8_t fits;
};

constexpr std::uint8_t kToned = A | E | O | U | Y | OHorn | UHorn;
constexpr std::uint8_t kCircumflexed = A | E | O;

// y + dot below is not a letter: ỵ has its own code.
constexpr std::array<Mark, 17> kMarks = {{
    {0xF9, u"\u0301", kToned},
    {0xF8, u"\u0300", kToned},
    {0xFB, u"\u0309", kToned},
    {0xF5, u"\u0303", kToned},
    {0xEF, u"\u0323", kToned & ~Y},
    {0xE2, u"\u0302", kCircumflexed},
    {0xE1, u"\u0302\u0301", kCircumflexed},
    {0xE0, u"\u0302\u0300", kCircumflexed},
    {0xE5, u"\u0302\u0309", kCircumflexed},
    {0xE3, u"\u0302\u0303", kCircumflexed},
    {0xE4, u"\u0302\u0323", kCircumflexed},
    {0xEA, u"\u0306", A},
    {0xE9, u"\u0306\u0301", A},
    {0xE8, u"\u0306\u0300", A},
    {0xFA, u"\u0306\u0309", A},
    {0xFC, u"\u0306\u0303", A},
    {0xEB, u"\u0306\u0323", A},
}};

struct Single {
    unsigned char code;  // small form
    char16_t base;
    const char16_t* combining;
};

constexpr std::array<Single, 9> kSingles = {{
    {0xF1, u'\u0111', u""},
    {0xF4, u'\u01A1', u""},
    {0xF6, u'\u01B0', u""},
    {0xED, u'i', u"\u0301"},
    {0xEC, u'i', u"\u0300"},
    {0xE6, u'i', u"\u0309"},
    {0xF3, u'i', u"\u0303"},
    {0xF2, u'i', u"\u0323"},
    {0xEE, u'y', u"\u0323"},
}};

constexpr int kNoEntry = -1;

struct Tables {
    std::array<char16_t, 256> alone{};      // a code shown on its own
    std::array<std::int8_t, 256> baseOf{};  // base * 2 + capital
    std::array<std::int8_t, 256> markOf{};  // either case of a mark maps to the same index
    std::array<std::array<char16_t, kMarks.size()>, kBases.size() * 2> letter{};  // 0: does not fit
    std::unordered_map<char16_t, std::string> encode;
};

char16_t compose(char16_t base, const char16_t* combining)
{
    return QString(QChar(base) + QString::fromUtf16(combining))
        .normalized(QString::NormalizationForm_C)
        .at(0)
        .unicode();
}

char16_t capitalOf(char16_t letter)
{
    return QChar::toUpper(letter);
}

Tables buildTables()
{
    Tables t;
    for (int code = 0; code < 256; ++code)
        t.alone[code] = cp1252Char(static_cast<unsigned char>(code));
    t.baseOf.fill(kNoEntry);
    t.markOf.fill(kNoEntry);

    for (const Single& s : kSingles) {
        const char16_t small = compose(s.base, s.combining);
        const auto capitalCode = static_cast<unsigned char>(upperCode(static_cast<char>(s.code)));
        t.alone[s.code] = small;
        t.alone[capitalCode] = capitalOf(small);
        t.encode[small] = std::string(1, static_cast<char>(s.code));
        t.encode[capitalOf(small)] = std::string(1, static_cast<char>(capitalCode));
    }

    for (std::size_t m = 0; m < kMarks.size(); ++m) {
        t.markOf[kMarks[m].code] = static_cast<std::int8_t>(m);
        t.markOf[static_cast<unsigned char>(upperCode(static_cast<char>(kMarks[m].code)))] =
            static_cast<std::int8_t>(m);
    }

    for (std::size_t b = 0; b < kBases.size(); ++b) {
        const Base& base = kBases[b];
        const char smallBase = static_cast<char>(base.code);
        const char capitalBase = upperCode(smallBase);
        t.baseOf[base.code] = static_cast<std::int8_t>(b * 2);
        t.baseOf[static_cast<unsigned char>(capitalBase)] = static_cast<std::int8_t>(b * 2 + 1);
        for (std::size_t m = 0; m < kMarks.size(); ++m) {
            const Mark& mark = kMarks[m];
            if (!(mark.fits & base.family))
                continue;
            const char16_t small = compose(base.letter, mark.combining);
            const char16_t capital = capitalOf(small);
            t.letter[b * 2][m] = small;
            t.letter[b * 2 + 1][m] = capital;
            const char smallMark = static_cast<char>(mark.code);
            t.encode[small] = std::string{smallBase, smallMark};
            t.encode[capital] = std::string{capitalBase, upperCode(smallMark)};
        }
    }
    // A code shown alone as a character of its own (€, “, ä, ©) is that character's way back.
    for (int code = 0x80; code < 256; ++code)
        t.encode.try_emplace(t.alone[code], 1, static_cast<char>(code));
    return t;
}

const Tables& tables()
{
    static const Tables t = buildTables();
    return t;
}

// The code point starting at text[i], and how many UTF-16 units it takes; a lone surrogate is itself.
std::pair<char32_t, qsizetype> codePointAt(const QString& text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text.at(i + 1)), 2};
    return {c.unicode(), 1};
}

}  // namespace

char upperCode(char code)
{
    const auto c = static_cast<unsigned char>(code);
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char>(c - 0x20);
    switch (c) {
    case 0x9A:
        return static_cast<char>(0x8A);
    case 0x9C:
        return static_cast<char>(0x8C);
    case 0x9E:
        return static_cast<char>(0x8E);
    case 0xFF:
        return static_cast<char>(0x9F);
    default:
        return code;
    }
}

std::string toUpper(std::string_view text)
{
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = upperCode(text[i]);
    return out;
}

QString toUnicode(std::string_view text)
{
    const Tables& t = tables();
    QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* p = begin;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        if (i + 1 < n) {
            // The tables are signed on purpose: kNoEntry (-1) marks a byte that is no base or mark.
            // NOLINTBEGIN(bugprone-signed-char-misuse)
            const int base = t.baseOf[code];
            const int mark = t.markOf[static_cast<unsigned char>(text[i + 1])];
            // NOLINTEND(bugprone-signed-char-misuse)
            if (base != kNoEntry && mark != kNoEntry) {
                if (const char16_t letter = t.letter[base][mark]) {
                    *p++ = letter;
                    ++i;
                    continue;
                }
            }
        }
        *p++ = t.alone[code];
    }
    out.resize(p - begin);
    return out;
}

std::string characterName(char32_t character)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(character));
    return "\"" + QString::fromUcs4(&character, 1).toStdString() + "\" (" + hex + ")";
}

Unencodable::Unencodable(char32_t character, qsizetype position)
    : std::runtime_error("Ky tu " + characterName(character) + " khong viet duoc bang VNI"),
      character_(character), position_(position)
{
}

std::string fromUnicode(const QString& text)
{
    const Tables& t = tables();
    const QString nfc = text.normalized(QString::NormalizationForm_C);
    std::string out;
    out.reserve(static_cast<std::size_t>(nfc.size()) * 2);
    qsizetype position = 0;
    for (qsizetype i = 0; i < nfc.size(); ++position) {
        const auto [character, units] = codePointAt(nfc, i);
        i += units;
        if (character < 0x80) {
            out += static_cast<char>(character);
            continue;
        }
        const auto found =
            character <= 0xFFFF ? t.encode.find(static_cast<char16_t>(character)) : t.encode.end();
        if (found == t.encode.end())
            throw Unencodable(character, position);
        // A code standing for itself must not join the base before it into another letter ("aä" would
        // read back as ậ): no codes show such text.
        const std::string& codes = found->second;
        if (!out.empty()) {
            const std::int8_t base = t.baseOf[static_cast<unsigned char>(out.back())];
            const std::int8_t mark = t.markOf[static_cast<unsigned char>(codes.front())];
            if (base != kNoEntry && mark != kNoEntry &&
                t.letter[static_cast<unsigned char>(base)][static_cast<unsigned char>(mark)])
                throw Unencodable(character, position);
        }
        out += codes;
    }
    return out;
}

std::string controlName(char32_t character)
{
    static constexpr const char* names[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                            "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                            "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                            "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    const char* name = character < 0x20 ? names[character] : character == 0x7F ? "DEL" : nullptr;
    return name ? std::string(code) + " (" + name + ")" : std::string(code);
}

ControlCharacter::ControlCharacter(char32_t character, qsizetype position, int line)
    : std::runtime_error("The text holds the control character " + controlName(character) + " on line " +
                         std::to_string(line)),
      character_(character), position_(position), line_(line)
{
}

void refuseControls(QStringView text)
{
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n')
            ++line;
        else if (isControl(c))
            throw ControlCharacter(c, i, line);
    }
}

std::string fromTypedText(const QString& text)
{
    refuseControls(text);
    return fromUnicode(text);
}

QString toCp1252Chars(std::string_view text)
{
    QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    for (const char code : text)
        *p++ = cp1252Char(static_cast<unsigned char>(code));
    return out;
}

std::string fromCp1252Chars(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        int code = kNoEntry;
        for (std::size_t k = 0; k < kCp1252High.size(); ++k)
            if (kCp1252High[k] == c)
                code = static_cast<int>(0x80 + k);
        if (code == kNoEntry)
            throw std::invalid_argument("Character " + characterName(codePointAt(text, i).first) +
                                        " is not in Windows-1252");
        out += static_cast<char>(code);
    }
    return out;
}

}  // namespace tucngu::vni
