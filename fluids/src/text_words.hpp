#pragma once
// Words and numbers of the library's text data files (".fluid", ".mixture").

#include <string>
#include <string_view>
#include <vector>

namespace kelvra::fluids {

// The words of a line, separated by spaces, tabs or a carriage return.
std::vector<std::string_view> split_words(std::string_view line);
// A whole word as a finite number (a leading '+' allowed).
bool to_number(std::string_view word, double& out);

// A problem of a data file, with its line: "line N: what".
inline std::string line_error(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// A data file's lines in turn, each as its words without its comment ('#' to the line's end).
class DataLines {
public:
    explicit DataLines(std::string_view text) : text_(text) {}
    // The next line's words (none for a blank or comment line); false after the last line.
    bool next(std::vector<std::string_view>& words) {
        if (pos_ > text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        ++line_;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        words = split_words(line);
        return true;
    }
    int line_number() const { return line_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 0;
};

}  // namespace kelvra::fluids
