#pragma once
// The text columns hold VNI text with each code as its Windows-1252 character (vni::toCp1252Chars),
// so any 8-bit string round-trips unchanged. These turn VNI bytes into that UTF-8 text and back.

#include <string>
#include <string_view>

namespace tucngu::store_detail {

std::string encodeText(std::string_view vni);

// Appends the VNI text of utf8 to out. False, with out unchanged, when utf8 holds anything but
// Windows-1252 characters.
bool appendDecodedText(std::string_view utf8, std::string& out);

}  // namespace tucngu::store_detail
