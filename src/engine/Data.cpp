/*
 * Reads, writes and parses JSON through small handles. DataNode and DataWriter each hold an
 * untyped pointer to one value in a DataDocument's tree and own nothing, so they hold good only
 * while that document's tree lives and the value stays in place. TryParse feeds the parser's
 * events to TreeBuilder, which fills the tree and tracks the open containers, so a fault can tell
 * its line, column and path and keep what was read. Parse turns such a fault into a DataError that
 * names the file.
 */
#include "Data.h"

#include "DataError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

namespace engine {

using Json = nlohmann::json;

// Held by pointer, so moving a document hands the tree over at the same address and nodes into it
// stay valid.
struct DataDocument::Value {
    Json json;
};

namespace {

// Neither overload checks for null; callers must do so first.
const Json& J(const void* value) { return *static_cast<const Json*>(value); }
Json& J(void* value) { return *static_cast<Json*>(value); }

[[noreturn]] void WrongKind(const void* value, const char* wanted) {
    std::string problem = "expected ";
    problem += wanted;
    problem += ", got ";
    // A null pointer stands for a value that isn't there, as opposed to a JSON null, which prints
    // as "null".
    problem += value == nullptr ? std::string("nothing") : J(value).dump();
    throw DataKindError(problem);
}

} // namespace

// ---------------------------------------------------------------- nodes

bool DataNode::IsNull() const { return _value != nullptr && J(_value).is_null(); }
// A missing value answers false to each of these tests, IsNull included, so a missing member and a
// JSON null can be told apart.
bool DataNode::IsBool() const { return _value != nullptr && J(_value).is_boolean(); }
bool DataNode::IsNumber() const { return _value != nullptr && J(_value).is_number(); }
bool DataNode::IsInteger() const { return _value != nullptr && J(_value).is_number_integer(); }
bool DataNode::IsString() const { return _value != nullptr && J(_value).is_string(); }
bool DataNode::IsArray() const { return _value != nullptr && J(_value).is_array(); }
bool DataNode::IsObject() const { return _value != nullptr && J(_value).is_object(); }

bool DataNode::Bool() const {
    if (!IsBool()) {
        WrongKind(_value, "true or false");
    }
    return J(_value).get<bool>();
}

// Accepts integers too; beyond 2^53 a double may not hold them exactly.
double DataNode::Number() const {
    if (!IsNumber()) {
        WrongKind(_value, "a number");
    }
    return J(_value).get<double>();
}

// The reference points into the tree and ends when this value is replaced.
const std::string& DataNode::String() const {
    if (!IsString()) {
        WrongKind(_value, "text");
    }
    return J(_value).get_ref<const std::string&>();
}

// Gives nothing for a missing value, a value of another kind or a number out of range. A number
// written as 3.0 is stored as floating point, so it gives nothing as well.
std::optional<std::int64_t> DataNode::Int64() const {
    if (_value == nullptr) {
        return std::nullopt;
    }
    const Json& json = J(_value);
    // Must be tested first, because the library counts unsigned numbers as integers too, and a
    // plain conversion would wrap large ones. 9223372036854775808 is one above the limit and gives
    // nothing.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
    }
    if (json.is_number_integer()) {
        return json.get<std::int64_t>();
    }
    return std::nullopt;
}

std::optional<std::uint64_t> DataNode::UInt64() const {
    if (_value == nullptr) {
        return std::nullopt;
    }
    const Json& json = J(_value);
    if (json.is_number_unsigned()) {
        return json.get<std::uint64_t>();
    }
    if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        // Converting -1 would wrap to the largest unsigned value.
        if (value < 0) {
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(value);
    }
    return std::nullopt;
}

std::size_t DataNode::Size() const {
    if (_value == nullptr) {
        return 0;
    }
    const Json& json = J(_value);
    // The library's own size() says 1 for a number or text; here these count as 0.
    return json.is_array() || json.is_object() ? json.size() : 0;
}

DataNode DataNode::operator[](std::size_t index) const {
    // Stricter than Member: a wrong kind or an index past the end throws.
    if (!IsArray()) {
        WrongKind(_value, "a list");
    }
    const Json& json = J(_value);
    if (index >= json.size()) {
        throw DataKindError("a list of " + std::to_string(json.size()) + " entries has no entry " +
                            std::to_string(index));
    }
    return DataNode(&json[index]);
}

// A wrong kind or an unknown key gives an empty node, so lookups can be chained: if "a" is
// missing, Member("a").Member("b") is simply empty.
DataNode DataNode::Member(std::string_view key) const {
    if (!IsObject()) {
        return DataNode();
    }
    const Json& json = J(_value);
    const auto it = json.find(key);
    return it == json.end() ? DataNode() : DataNode(&*it);
}

// The library keeps object members sorted by key, so they come in that order and not in the order
// of the text.
std::vector<DataMember> DataNode::Members() const {
    std::vector<DataMember> members;
    if (!IsObject()) {
        return members;
    }
    const Json& json = J(_value);
    members.reserve(json.size());
    for (auto it = json.begin(); it != json.end(); ++it) {
        members.push_back({it.key(), DataNode(&*it)});
    }
    return members;
}

std::string DataNode::Dump() const {
    if (_value == nullptr) {
        return "nothing";
    }
    // -1 writes everything on one line. Bytes that aren't valid UTF-8 are replaced instead of
    // making the dump throw.
    return J(_value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// ---------------------------------------------------------------- writers

void DataWriter::SetNull() { J(_value) = nullptr; }
// Like the other setters, this replaces the whole value, so nodes and writers into a list or
// object that was here must not be used again.
void DataWriter::SetBool(bool value) { J(_value) = value; }
void DataWriter::SetNumber(double value) { J(_value) = value; }
void DataWriter::SetInteger(std::int64_t value) { J(_value) = value; }
void DataWriter::SetUnsigned(std::uint64_t value) { J(_value) = value; }
void DataWriter::SetString(std::string_view value) { J(_value) = std::string(value); }

void DataWriter::SetArray(std::size_t count) {
    Json list = Json::array();
    // All entries exist at once, as nulls, so Element can fill them in any order without the list
    // growing and moving them.
    list.get_ref<Json::array_t&>().resize(count);
    J(_value) = std::move(list);
}

DataWriter DataWriter::Element(std::size_t index) {
    Json& json = J(_value);
    // Unlike Member, this never adds an entry.
    if (!json.is_array() || index >= json.size()) {
        throw DataKindError("no list entry " + std::to_string(index) + " to write");
    }
    return DataWriter(&json[index]);
}

void DataWriter::SetObject() {
    // Keeps the members of an existing object, so Member can be called again and again; a value of
    // any other kind is dropped.
    if (!J(_value).is_object()) {
        J(_value) = Json::object();
    }
}

DataWriter DataWriter::Member(std::string_view key) {
    SetObject();
    // A new key is added as null; a known key gives its present value, ready to be overwritten.
    return DataWriter(&J(_value)[std::string(key)]);
}

// ---------------------------------------------------------------- documents

std::string DataPathText(const std::vector<DataPathStep>& path) {
    // The steps "waves", 2, "name" become waves[2].name; a path that begins with an index has no
    // leading dot.
    std::string text;
    for (const DataPathStep& step : path) {
        if (const auto* key = std::get_if<std::string>(&step)) {
            if (!text.empty()) {
                text += '.';
            }
            text += *key;
        } else {
            text += '[';
            text += std::to_string(std::get<std::size_t>(step));
            text += ']';
        }
    }
    return text;
}

namespace {

// Builds the tree while keeping track of where it is, so a fault can say which
// value it was reading. Values go straight into their container; the open
// containers are kept by address (object members never move; a list's last
// entry is the only one still being filled).
class TreeBuilder {
public:
    explicit TreeBuilder(Json& root) : _root(root) {}

    // Here and in the other event handlers, true tells the parser to go on.
    bool null() { return Place(nullptr); }
    bool boolean(bool value) { return Place(value); }
    bool number_integer(Json::number_integer_t value) { return Place(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Place(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Place(value); }
    bool string(Json::string_t& value) { return Place(std::move(value)); }
    bool binary(Json::binary_t& value) { return Place(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::object(), std::string()); }
    bool key(Json::string_t& key) {
        // Remembered until the value arrives, when Slot uses it, and also reported by Path if that
        // value is faulty.
        _keys.back() = key;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array(), std::string()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
        _position = position;
        _problem = error.what();
        // Stops the parser. The open containers stay on the stack, which is what Path reads
        // afterwards.
        return false;
    }

    std::size_t Position() const { return _position; }
    const std::string& Problem() const { return _problem; }

    // Where the value being read sits: inside an open list it is the entry
    // after the last one finished, in the innermost one the next to come.
    std::vector<DataPathStep> Path() const {
        std::vector<DataPathStep> path;
        for (std::size_t i = 0; i < _open.size(); ++i) {
            const Json& container = *_open[i];
            if (container.is_array()) {
                const std::size_t size = container.size();
                const bool innermost = i + 1 == _open.size();
                // An outer list already holds the entry being filled, so that is its last one; the
                // innermost list doesn't have it yet. For "[[1],[2,x" the outer list has 2 entries
                // and gives 1, the inner has 1 and gives 1: [1][1].
                path.emplace_back(innermost || size == 0 ? size : size - 1);
            } else {
                path.emplace_back(_keys[i]);
            }
        }
        return path;
    }

private:
    // Finds where the next value goes: the root, a fresh entry at the end of the open list, or the
    // member under the current key.
    Json* Slot() {
        if (_open.empty()) {
            return &_root;
        }
        Json& top = *_open.back();
        if (top.is_array()) {
            top.emplace_back();
            return &top.back();
        }
        // A key that occurs twice reaches the same member, so the later value replaces the earlier
        // one.
        return &top[_keys.back()];
    }
    bool Place(Json value) {
        *Slot() = std::move(value);
        return true;
    }
    bool Open(Json container, std::string key) {
        // Taken before the push, while the top of the stack is still the parent.
        Json* slot = Slot();
        *slot = std::move(container);
        _open.push_back(slot);
        _keys.push_back(std::move(key));
        return true;
    }
    bool Close() {
        _open.pop_back();
        _keys.pop_back();
        return true;
    }

    Json& _root;
    std::vector<Json*> _open;
    // Runs in step with _open, one entry for each open container. A list's entry stays empty and
    // only keeps the indices matched.
    std::vector<std::string> _keys;
    std::size_t _position = 0;
    std::string _problem;
};

// nlohmann's messages start with their own tag; the reader wants the rest.
std::string PlainProblem(const std::string& what) {
    std::string text = what;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find("] ");
        if (close != std::string::npos) {
            text.erase(0, close + 2);
        }
    }
    const std::string lead = "parse error at ";
    if (text.rfind(lead, 0) == 0) {
        const auto colon = text.find(": ");
        if (colon != std::string::npos) {
            text.erase(0, colon + 2);
        }
    }
    return text;
}

// The parser stands after the token it could not take: where that token begins.
std::size_t TokenStart(std::string_view text, std::size_t end) {
    // The end counts characters read, so the last one is at end - 1. For "[1, abc" and end 7 it
    // walks back from index 6 to 4, where the word begins; a character outside a word is its own
    // start.
    end = std::min(end, text.size());
    if (end == 0) {
        return 0;
    }
    // The cast is needed because isalnum is undefined for negative values, which bytes outside
    // ASCII can have as char.
    auto inWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; };
    std::size_t start = end - 1;
    if (inWord(text[start])) {
        while (start > 0 && inWord(text[start - 1])) {
            --start;
        }
    }
    return start;
}

std::string LineAndColumn(std::string_view text, std::size_t position) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

// The root starts as a JSON null, and _root is never empty after construction.
DataDocument::DataDocument() : _root(std::make_unique<Value>()) {}
DataDocument::~DataDocument() = default;
DataDocument::DataDocument(DataDocument&& other) noexcept : _root(std::move(other._root)) {
    // Gives the moved-from document a new null tree, so its Root and Writer still have something
    // to point to.
    other._root = std::make_unique<Value>();
}
DataDocument& DataDocument::operator=(DataDocument&& other) noexcept {
    // The old tree goes to the other document and lives on until that one lets go of it.
    std::swap(_root, other._root);
    return *this;
}

// Returns faults as values, where Parse throws them.
std::variant<DataDocument, DataDocument::Fault> DataDocument::TryParse(std::string_view text) {
    DataDocument document;
    TreeBuilder builder(document._root->json);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The parser reports its faults to the builder; anything else (no
        // memory for a huge value) is still a fault of this text.
        Fault fault;
        fault.problem = std::string("cannot read it: ") + e.what();
        return fault;
    }
    if (parsed) {
        return document;
    }
    Fault fault;
    fault.problem = "not valid JSON at " + LineAndColumn(text, TokenStart(text, builder.Position())) + ": " +
                    PlainProblem(builder.Problem());
    fault.path = builder.Path();
    // Keeps what was read before the fault, for a caller that can use an incomplete tree.
    fault.partial = std::make_shared<DataDocument>(std::move(document));
    return fault;
}

DataDocument DataDocument::Parse(std::string_view text, const std::string& file) {
    auto parsed = TryParse(text);
    if (auto* fault = std::get_if<Fault>(&parsed)) {
        // The partial tree is dropped here; only the path and the problem go into the error.
        throw DataError(file, "", DataPathText(fault->path), fault->problem);
    }
    // The move is required: documents can't be copied, and std::get on a named variant gives an
    // lvalue.
    return std::move(std::get<DataDocument>(parsed));
}

DataNode DataDocument::Root() const { return DataNode(&_root->json); }
DataWriter DataDocument::Writer() { return DataWriter(&_root->json); }

std::string DataDocument::Dump(int indent) const {
    // A negative indent writes one line; invalid UTF-8 is replaced, as in DataNode::Dump.
    return _root->json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace engine
