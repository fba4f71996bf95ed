#pragma once
// A failure is an exception whose text says what failed. Whatever nothing else catches
// reaches the event loop's handler, which shows the text and ends the program.

#include <stdexcept>
#include <string>

namespace tucngu {

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tucngu
