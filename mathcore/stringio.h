// String-backed TextInput and TextOutput, for tests and for reading a number
// from a prepared text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "mathcore/textio.h"

namespace mathcore {

// Gives the characters of a string, then kEndOfFile.
class StringInput : public TextInput {
public:
    explicit StringInput(std::string text) : text_(std::move(text)) {}
    int PeekChar() override {
        return position_ < text_.size() ? int(static_cast<unsigned char>(text_[position_])) : kEndOfFile;
    }
    void SkipChar() override {
        if (position_ < text_.size())
            ++position_;
    }
    // What has not been consumed yet.
    std::string_view rest() const { return std::string_view(text_).substr(position_); }

private:
    std::string text_;
    std::size_t position_ = 0;
};

// Collects everything written.
class StringOutput : public TextOutput {
public:
    void Put(std::string_view text) override { text_.append(text); }
    const std::string& text() const { return text_; }
    void Clear() { text_.clear(); }

private:
    std::string text_;
};

} // namespace mathcore
