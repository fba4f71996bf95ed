// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tucngu {

// The user's folder of one kind by the XDG rule: the variable's value when it is an absolute path,
// else the home folder (HOME, or the account's when HOME is unset or relative) with belowHome under
// it; empty when no home folder is known.
std::filesystem::path userFolder(const char* variable, const char* belowHome);

}  // namespace tucngu
