#include "platform/access/announcer.h"

#include <algorithm>

namespace platform {
namespace {

bool Blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string_view Trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The longest common subsequence of the two line lists, as pairs of indices.
std::vector<std::pair<size_t, size_t>> CommonLines(const std::vector<std::string>& a,
                                                   const std::vector<std::string>& b) {
    const size_t n = a.size(), m = b.size();
    std::vector<std::vector<unsigned>> length(n + 1, std::vector<unsigned>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            length[i][j] = a[i] == b[j] ? length[i + 1][j + 1] + 1 : std::max(length[i + 1][j], length[i][j + 1]);
    std::vector<std::pair<size_t, size_t>> pairs;
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (a[i] == b[j]) {
            pairs.emplace_back(i++, j++);
        } else if (length[i + 1][j] >= length[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

// What a line that took the place of `before` adds: what follows when it
// only grew, else all of it.
std::string_view Added(std::string_view before, std::string_view now) {
    if (!Blank(before) && now.size() > before.size() && now.substr(0, before.size()) == before)
        return now.substr(before.size());
    return now;
}

// Cuts at the last blank before `limit` bytes, and never inside a UTF-8 character.
std::string Shortened(std::string text, size_t limit) {
    if (text.size() <= limit)
        return text;
    size_t cut = text.rfind(' ', limit);
    if (cut == std::string::npos || cut < limit / 2) {
        cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
    }
    text.resize(cut);
    return text + " …";
}

} // namespace

void Announcer::Typed(std::string_view utf8) { typed_ += utf8; }

void Announcer::TypedBackspace() {
    while (!typed_.empty()) {
        const bool continuation = (static_cast<unsigned char>(typed_.back()) & 0xC0) == 0x80;
        typed_.pop_back();
        if (!continuation)
            break;
    }
}

std::string Announcer::Look(const std::vector<std::string>& lines) {
    // The new lines: those of `lines` outside the common part, each paired
    // with the old line it replaced, if any.
    std::vector<std::string> news;
    const auto common = CommonLines(previous_, lines);
    size_t old_at = 0, new_at = 0;
    for (size_t k = 0; k <= common.size(); ++k) {
        const size_t old_end = k < common.size() ? common[k].first : previous_.size();
        const size_t new_end = k < common.size() ? common[k].second : lines.size();
        for (size_t j = new_at; j < new_end; ++j) {
            const size_t replaced = old_at + (j - new_at);
            const std::string_view added =
                Trimmed(replaced < old_end ? Added(previous_[replaced], lines[j]) : std::string_view(lines[j]));
            if (!added.empty())
                news.emplace_back(added);
        }
        old_at = old_end + 1;
        new_at = new_end + 1;
    }
    previous_ = lines;

    // The echo of typed characters: where a new text begins with them.
    for (std::string& line : news) {
        if (typed_.empty())
            break;
        size_t same = 0;
        while (same < line.size() && same < typed_.size() && line[same] == typed_[same])
            ++same;
        if (same == 0)
            continue;
        line = std::string(Trimmed(std::string_view(line).substr(same)));
        typed_.erase(0, same);
    }
    std::erase_if(news, [](const std::string& line) { return line.empty(); });
    if (news.empty())
        return {};
    typed_.clear();

    std::string told;
    if (news.size() <= kLinesReadOut) {
        for (const std::string& line : news)
            told += (told.empty() ? "" : "\n") + line;
    } else {
        told = std::to_string(news.size()) + " neue Zeilen, zuletzt: " + news.back();
    }
    return Shortened(std::move(told), kMaxLength);
}

} // namespace platform
