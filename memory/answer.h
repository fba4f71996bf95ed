#pragma once
// The answer to the hidden picture: its text rule and the check of what the player typed. Both
// sides are VNI text (std::string of 8-bit codes).

#include <QString>
#include <string>
#include <string_view>

namespace tucngu::memory {

// Drops every space, comma, full stop and semicolon; nothing else changes. Any length.
std::string NormalizeAnswer(std::string_view s);

// The same rule on the answer box's text, for the Enter key.
QString normalizeBoxText(const QString& text);

// Moves a tone written on the first vowel of oa, oe or uy to the second (hòa -> hoà, thúy -> thuý,
// thụy -> thuỵ), so that both common placements of a word read alike. The second vowel must carry
// no mark of its own. Works on either case.
std::string unifyTonePlacement(std::string_view text);

// The answer check: both sides upper-cased by the VNI rule and brought to one tone placement,
// then compared code by code.
bool checkAnswer(std::string_view typed, std::string_view answer);

// The check on the answer box's text as typed: composed (NFC) and written in VNI first. A character
// VNI cannot hold matches no answer.
bool checkTypedAnswer(const QString& typed, std::string_view answer);

}  // namespace tucngu::memory
