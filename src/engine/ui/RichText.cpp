/*
 * Splits tagged text into runs of one style, working from left to right. Visible characters gather
 * in a buffer; an accepted tag first flushes the buffer under the style in force and then changes
 * that style, while a refused tag goes into the buffer as ordinary characters. Colours and sizes
 * sit on stacks of their own and bold is a counter, so closing one kind leaves the others alone.
 */
#include "RichText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace engine::ui {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast is needed because std::tolower is undefined for negative values, which a plain
        // char may hold in non-ASCII text.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The number must fill the whole text and be finite and above zero: "12" passes, while "12px", "0"
// and "inf" fail. The output may have been written even when the result is false.
bool ParseSize(std::string_view text, float& size) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, size);
    return error == std::errc() && ptr == end && std::isfinite(size) && size > 0.0f;
}

class Parser {
public:
    // Meant for one call per parser: open styles are not reset at the end, and the runs are moved
    // out.
    std::vector<RichText::Run> Run(std::string_view text) {
        std::size_t i = 0;
        // The next '>' after the current '<', looked for again only once it
        // lies behind: many '<' without a '>' cost one pass, not one each.
        std::size_t close = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                // Once the search finds nothing, npos stays for good, since no later '<' could
                // have a '>' after it either.
                if (close != std::string_view::npos && close <= i) {
                    close = text.find('>', i + 1);
                }
                // In "< <b>" the first '<' yields the tag " <b", which is refused and shown; the
                // second '<' uses the same '>' and yields "b".
                if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            _buffer += text[i];
            ++i;
        }
        Flush();
        return std::move(_runs);
    }

private:
    // Applies a known, well-formed tag; false leaves it to be shown as text.
    bool ApplyTag(std::string_view tag) {
        if (!tag.empty() && tag[0] == '#') {
            return PushColor(tag);
        }
        if (StartsWithNoCase(tag, "color=")) {
            return PushColor(tag.substr(6));
        }
        if (EqualsNoCase(tag, "/color")) {
            return Pop(_colors);
        }
        if (EqualsNoCase(tag, "b")) {
            Flush();
            _bold++;
            return true;
        }
        if (EqualsNoCase(tag, "/b")) {
            if (_bold == 0) {
                return false;
            }
            Flush();
            _bold--;
            return true;
        }
        if (StartsWithNoCase(tag, "size=")) {
            float size = 0.0f;
            if (!ParseSize(tag.substr(5), size)) {
                return false;
            }
            Flush();
            _sizes.push_back(size);
            return true;
        }
        if (EqualsNoCase(tag, "/size")) {
            return Pop(_sizes);
        }
        return false;
    }

    bool PushColor(std::string_view hex) {
        const auto color = Color::ParseHtml(hex);
        // Checked before the flush, so a refused colour changes neither the runs nor the stack.
        if (!color) {
            return false;
        }
        Flush();
        _colors.push_back(*color);
        return true;
    }

    template <class T> bool Pop(std::vector<T>& stack) {
        if (stack.empty()) {
            return false;
        }
        Flush();
        stack.pop_back();
        return true;
    }

    void Flush() {
        if (_buffer.empty()) {
            return;
        }
        RichText::Run run;
        run.bold = _bold > 0;
        run.hasColor = !_colors.empty();
        if (run.hasColor) {
            run.color = _colors.back();
        }
        run.size = _sizes.empty() ? 0.0f : _sizes.back();
        if (!_runs.empty()) {
            RichText::Run& last = _runs.back();
            // Tags that cancel out leave no seam: "a<b></b>c" ends as the single run "ac". The
            // colour counts only when one is set.
            if (last.bold == run.bold && last.hasColor == run.hasColor &&
                (!run.hasColor || last.color == run.color) && last.size == run.size) {
                last.text += _buffer;
                _buffer.clear();
                return;
            }
        }
        run.text = std::move(_buffer);
        // A moved-from string has no guaranteed content, so it is emptied before it is filled
        // again.
        _buffer.clear();
        _runs.push_back(std::move(run));
    }

    std::vector<RichText::Run> _runs;
    std::string _buffer;
    std::vector<Color> _colors;
    std::vector<float> _sizes;
    int _bold = 0;
};

} // namespace

std::vector<RichText::Run> RichText::Parse(std::string_view text) {
    return Parser().Run(text);
}

std::vector<RichText::Run> RichText::Plain(std::string_view text) {
    std::vector<Run> runs;
    if (!text.empty()) {
        runs.push_back({std::string(text), false, false, {}, 0.0f});
    }
    return runs;
}

} // namespace engine::ui
