/*
 * Finds values in JSON text by their path and replaces them without touching the rest of the text.
 * `Parse` has the `Scanner` walk the text once and build a flat list of nodes that hold byte
 * offsets, and `Find` follows a path through that list. `ValueText` cuts the value out by its
 * offsets, while `SetMember` splices in a new one and scans again, since every edit makes the
 * offsets stale. Nodes refer to each other by index, with the root at 0.
 */
#include "JsonText.h"

#include <cctype>
#include <stdexcept>

namespace editor {

// Reads the text once into nodes with their offsets. The engine's reader has
// already accepted the files these tools touch, so this only needs to find
// where things are, and to refuse what it cannot place.
class JsonText::Scanner {
public:
    // Keeps references to both arguments, so they must outlive the scanner.
    Scanner(const std::string& text, std::vector<Node>& nodes) : _text(text), _nodes(nodes) {}

    void Document() {
        SkipSpace();
        Value(0);
        SkipSpace();
        if (_at != _text.size()) {
            Fail("text after the document");
        }
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error(why + " at byte " + std::to_string(_at));
    }
    void SkipSpace() {
        while (_at < _text.size() &&
               (_text[_at] == ' ' || _text[_at] == '\t' || _text[_at] == '\n' || _text[_at] == '\r')) {
            ++_at;
        }
    }
    // The zero at the end of the text matches no expected character, so truncated input ends in
    // `Fail` and not in a read past the end.
    char Peek() const { return _at < _text.size() ? _text[_at] : '\0'; }
    void Expect(char c) {
        if (Peek() != c) {
            Fail(std::string("expected '") + c + "'");
        }
        ++_at;
    }

    // A string's decoded text; _at moves past its closing quote.
    std::string String() {
        Expect('"');
        std::string out;
        while (true) {
            if (_at >= _text.size()) {
                Fail("unterminated string");
            }
            const char c = _text[_at++];
            if (c == '"') {
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (_at >= _text.size()) {
                Fail("unterminated string");
            }
            const char e = _text[_at++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                if (_at + 4 > _text.size()) {
                    Fail("short \\u escape");
                }
                // Digits that are not hex make `stoul` throw, which `Scan` catches like the
                // scanner's own errors.
                const unsigned code = static_cast<unsigned>(std::stoul(_text.substr(_at, 4), nullptr, 16));
                _at += 4;
                // Keys and names here are plain; a code beyond one byte is kept as UTF-8.
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                break;
            }
            // Covers the escapes that stand for themselves: the quote, the backslash and the
            // slash.
            default: out += e; break;
            }
        }
    }

    // Reads one value, with all it contains, and returns its node's index. `_at` must be on the
    // value's first character and ends just past its last.
    int Value(int depth) {
        // Bounds the recursion, so deep nesting gives an error instead of exhausting the stack.
        if (depth > 200) {
            Fail("nested too deeply");
        }
        const int index = static_cast<int>(_nodes.size());
        _nodes.push_back({});
        // The node is reached by index each time, because reading a child grows `_nodes` and may
        // move its elements. Pushing a node before its children is also what puts the root at 0.
        _nodes[index].begin = _at;
        const char c = Peek();
        if (c == '{') {
            _nodes[index].kind = Node::Kind::Object;
            ++_at;
            SkipSpace();
            if (Peek() == '}') {
                ++_at;
            } else {
                while (true) {
                    SkipSpace();
                    const std::size_t keyBegin = _at;
                    std::string key = String();
                    const std::size_t keyEnd = _at;
                    SkipSpace();
                    Expect(':');
                    SkipSpace();
                    const int child = Value(depth + 1);
                    _nodes[index].keys.push_back(std::move(key));
                    _nodes[index].keyBegins.push_back(keyBegin);
                    _nodes[index].keyEnds.push_back(keyEnd);
                    _nodes[index].children.push_back(child);
                    SkipSpace();
                    if (Peek() == ',') {
                        ++_at;
                        // After a comma the loop needs another member, so `{"a": 1,}` fails on the
                        // missing quote. Arrays refuse a trailing comma in the same way, on the
                        // missing value.
                        continue;
                    }
                    Expect('}');
                    break;
                }
            }
        } else if (c == '[') {
            _nodes[index].kind = Node::Kind::Array;
            ++_at;
            SkipSpace();
            if (Peek() == ']') {
                ++_at;
            } else {
                while (true) {
                    SkipSpace();
                    const int child = Value(depth + 1);
                    _nodes[index].children.push_back(child);
                    SkipSpace();
                    if (Peek() == ',') {
                        ++_at;
                        continue;
                    }
                    Expect(']');
                    break;
                }
            }
        } else if (c == '"') {
            // Only the position matters here; the decoded text is dropped.
            String();
        } else {
            // Numbers, `true`, `false` and `null` are taken as a run of characters without
            // checking their form, so `12ab` passes as a scalar too.
            const std::size_t start = _at;
            while (_at < _text.size() && (std::isalnum(static_cast<unsigned char>(_text[_at])) ||
                                          _text[_at] == '-' || _text[_at] == '+' || _text[_at] == '.')) {
                ++_at;
            }
            if (_at == start) {
                Fail("expected a value");
            }
        }
        _nodes[index].end = _at;
        return index;
    }

    const std::string& _text;
    std::vector<Node>& _nodes;
    std::size_t _at = 0;
};

std::variant<JsonText, std::string> JsonText::Parse(std::string text) {
    JsonText json;
    json._text = std::move(text);
    // Nodes hold offsets and not pointers, so they stay right when the object is moved out to the
    // caller.
    if (std::optional<std::string> error = json.Scan()) {
        return *error;
    }
    return json;
}

std::optional<std::string> JsonText::Scan() {
    _nodes.clear();
    try {
        Scanner(_text, _nodes).Document();
    } catch (const std::exception& e) {
        // The nodes read before the error stay behind, so after a failure the list must not be
        // used until another scan succeeds.
        return std::string(e.what());
    }
    return std::nullopt;
}

// Returns the node's index, or -1 when a step does not fit: an unknown name, an index past the
// end, or a name used on an array. An empty path gives the root.
int JsonText::Find(const std::vector<engine::DataPathStep>& path) const {
    int node = _nodes.empty() ? -1 : 0;
    for (const engine::DataPathStep& step : path) {
        if (node < 0) {
            return -1;
        }
        const Node& at = _nodes[node];
        int next = -1;
        if (const auto* key = std::get_if<std::string>(&step)) {
            if (at.kind == Node::Kind::Object) {
                for (std::size_t i = 0; i < at.keys.size(); ++i) {
                    if (at.keys[i] == *key) {
                        // No break here: with a repeated key the last one wins, and `SetMember`
                        // picks the same one.
                        next = at.children[i];
                    }
                }
            }
        } else {
            const std::size_t index = std::get<std::size_t>(step);
            if (at.kind == Node::Kind::Array && index < at.children.size()) {
                next = at.children[index];
            }
        }
        node = next;
    }
    return node;
}

std::optional<std::string_view> JsonText::ValueText(const std::vector<engine::DataPathStep>& path) const {
    const int node = Find(path);
    if (node < 0) {
        return std::nullopt;
    }
    // The view points into `_text` and is valid only until the next `SetMember`.
    return std::string_view(_text).substr(_nodes[node].begin, _nodes[node].end - _nodes[node].begin);
}

bool JsonText::SetMember(const std::vector<engine::DataPathStep>& objectPath, std::string_view key,
                         std::string_view valueJson) {
    const int node = Find(objectPath);
    if (node < 0 || _nodes[node].kind != Node::Kind::Object) {
        return false;
    }
    const Node object = _nodes[node];
    std::string edited;
    for (std::size_t i = 0; i < object.keys.size(); ++i) {
        if (object.keys[i] == key) {
            const Node& value = _nodes[object.children[i]];
            // Each match starts again from the unedited text, so of repeated keys only the last is
            // changed.
            edited = _text.substr(0, value.begin) + std::string(valueJson) + _text.substr(value.end);
        }
    }
    // An edited text holds at least the object's braces, so empty means the key was not found.
    if (edited.empty()) {
        const std::string member = JsonString(key);
        if (object.keys.empty()) {
            // Whatever space stood between the braces is dropped: `{ }` becomes `{"key": 1}`.
            edited = _text.substr(0, object.begin + 1) + member + ": " + std::string(valueJson) +
                     _text.substr(object.end - 1);
        } else {
            // Laid out like the last member: on a line of its own at its
            // indent, or on the same line, with the same colon spacing.
            const std::size_t last = object.keys.size() - 1;
            const std::size_t keyBegin = object.keyBegins[last];
            const Node& lastValue = _nodes[object.children[last]];
            const std::string colon = _text.substr(object.keyEnds[last], lastValue.begin - object.keyEnds[last]);
            // Walks back over the indent before the last key. If a line break comes before it, the
            // new member gets a line with that same indent; otherwise `{"a": 1}` becomes `{"a": 1,
            // "b": 2}`.
            std::size_t lineStart = keyBegin;
            while (lineStart > 0 && (_text[lineStart - 1] == ' ' || _text[lineStart - 1] == '\t')) {
                --lineStart;
            }
            const bool ownLine = lineStart == 0 || _text[lineStart - 1] == '\n';
            const std::string separator =
                ownLine ? ",\n" + _text.substr(lineStart, keyBegin - lineStart) : std::string(", ");
            edited = _text.substr(0, lastValue.end) + separator + member + colon + std::string(valueJson) +
                     _text.substr(lastValue.end);
        }
    }
    std::string previous = std::move(_text);
    _text = std::move(edited);
    // Besides refreshing the offsets, this refuses a value that breaks the structure. The old text
    // is then put back and scanned again, because the failed scan has overwritten its nodes.
    if (Scan()) {
        _text = std::move(previous);
        Scan();
        return false;
    }
    return true;
}

std::string JsonString(std::string_view value) {
    // The engine's writer supplies the quotes and the escapes.
    engine::DataDocument document;
    document.Writer().SetString(value);
    return document.Dump();
}

std::string JsonInteger(long long value) { return std::to_string(value); }

} // namespace editor
