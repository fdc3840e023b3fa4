#pragma once
// Words and numbers of the library's text data files (".fluid", ".mixture").

#include <string_view>
#include <vector>

namespace kelvra::fluids {

// The words of a line, separated by spaces, tabs or a carriage return.
std::vector<std::string_view> split_words(std::string_view line);
// A whole word as a finite number (a leading '+' allowed).
bool to_number(std::string_view word, double& out);

}  // namespace kelvra::fluids
