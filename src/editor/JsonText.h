#pragma once
// A data file edited as the text it is: values are found by their place and
// replaced in the text itself, so member order, spacing and line breaks stay
// as the designer wrote them. The tools that rewrite data go through it.

#include "engine/Data.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace editor {

class JsonText {
public:
    // The text's structure; why it is not a document otherwise.
    static std::variant<JsonText, std::string> Parse(std::string text);

    const std::string& Text() const { return _text; }

    // The text of the value at `path` (member names and list indices from
    // the root); nothing when there is none.
    std::optional<std::string_view> ValueText(const std::vector<engine::DataPathStep>& path) const;

    // Member `key` of the object at `objectPath` becomes `valueJson` (JSON
    // text). An existing member keeps its place; a new one goes last, laid out
    // like the members before it. False when there is no object at the path.
    bool SetMember(const std::vector<engine::DataPathStep>& objectPath, std::string_view key,
                   std::string_view valueJson);

private:
    struct Node {
        enum class Kind { Scalar, Object, Array } kind = Kind::Scalar;
        std::size_t begin = 0;
        std::size_t end = 0;
        // Objects: the members by key with where each key starts; arrays: the entries.
        std::vector<std::string> keys;
        std::vector<std::size_t> keyBegins;
        std::vector<std::size_t> keyEnds;
        std::vector<int> children;
    };
    class Scanner;

    std::optional<std::string> Scan();
    int Find(const std::vector<engine::DataPathStep>& path) const;

    std::string _text;
    std::vector<Node> _nodes;
};

// A value as JSON text ("\"text\"", "12").
std::string JsonString(std::string_view value);
std::string JsonInteger(long long value);

} // namespace editor
