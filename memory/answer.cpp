#include "memory/answer.h"

#include "common/vni.h"

namespace tucngu::memory {
namespace {

bool dropped(char32_t c)
{
    return c == ' ' || c == ',' || c == '.' || c == ';';
}

// Small VNI tone codes: acute, grave, hook, tilde, dot below. Capitals are 0x20 lower.
constexpr unsigned char kTones[] = {0xF9, 0xF8, 0xFB, 0xF5, 0xEF};
constexpr unsigned char kDotBelow = 0xEF;
constexpr unsigned char kYDotBelow = 0xEE;  // ỵ is a code of its own

// Every mark code in its small form: the tones, then the circumflex and breve families.
constexpr unsigned char kMarks[] = {0xF9, 0xF8, 0xFB, 0xF5, 0xEF, 0xE2, 0xE1, 0xE0, 0xE5,
                                    0xE3, 0xE4, 0xEA, 0xE9, 0xE8, 0xFA, 0xFC, 0xEB};

unsigned char small(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<unsigned char>(u + 0x20);
    return u;
}

bool isCapital(char c)
{
    return small(c) != static_cast<unsigned char>(c);
}

bool isTone(char c)
{
    for (unsigned char t : kTones)
        if (small(c) == t)
            return true;
    return false;
}

bool isMark(char c)
{
    for (unsigned char m : kMarks)
        if (small(c) == m)
            return true;
    return false;
}

// Whether first and second make one of the clusters whose tone may sit on either vowel.
bool twoPlacements(char first, char second)
{
    const unsigned char f = small(first);
    const unsigned char s = small(second);
    return (f == 'o' && (s == 'a' || s == 'e')) || (f == 'u' && s == 'y');
}

}  // namespace

std::string NormalizeAnswer(std::string_view s)
{
    std::string result;
    result.reserve(s.size());
    for (char c : s)
        if (!dropped(static_cast<unsigned char>(c)))
            result += c;
    return result;
}

QString normalizeBoxText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (!dropped(c.unicode()))
            result += c;
    return result;
}

std::string unifyTonePlacement(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool moves = i + 2 < n && isTone(text[i + 1]) && twoPlacements(text[i], text[i + 2]) &&
                           !(i + 3 < n && isMark(text[i + 3]));
        if (!moves) {
            out += text[i];
            continue;
        }
        const char tone = text[i + 1];
        const char second = text[i + 2];
        out += text[i];
        if (small(second) == 'y' && small(tone) == kDotBelow) {
            const unsigned char y = kYDotBelow;
            out += static_cast<char>(isCapital(second) ? y - 0x20 : y);
        } else {
            out += second;
            out += tone;
        }
        i += 2;
    }
    return out;
}

bool checkAnswer(std::string_view typed, std::string_view answer)
{
    return unifyTonePlacement(vni::toUpper(typed)) == unifyTonePlacement(vni::toUpper(answer));
}

bool checkTypedAnswer(const QString& typed, std::string_view answer)
{
    try {
        return checkAnswer(vni::fromUnicode(typed), answer);
    } catch (const vni::Unencodable&) {
        return false;
    }
}

}  // namespace tucngu::memory
