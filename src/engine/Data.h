#pragma once
// Data files as the engine reads and writes them: a parsed document, read-only
// nodes into it for the loaders and writers for values going back out. The
// JSON library stays behind this header, so field declarations and the code
// that includes them compile without it.
//
//   DataDocument document = DataDocument::Parse(text, "resources/Pools.json");
//   DataNode amount = document.Root().Member("Amount");
//   if (amount.IsNumber()) { ... amount.Number() ... }

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A node read as a kind of value it does not hold. The loaders turn it into a
// DataError naming the file, the object and the field being read.
class DataKindError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DataMember;

class DataNode {
public:
    // A missing value (an absent member): every type test answers false.
    DataNode() = default;

    bool IsMissing() const { return _value == nullptr; }
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    // Written as a whole number (no fraction, no exponent).
    bool IsInteger() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    // The value; the wrong kind throws DataKindError.
    bool Bool() const;
    double Number() const;
    const std::string& String() const;
    // A whole number as written, when it fits the type (nothing otherwise,
    // also for numbers written with a fraction or an exponent).
    std::optional<std::int64_t> Int64() const;
    std::optional<std::uint64_t> UInt64() const;

    // Entries of a list or members of an object; 0 for anything else.
    std::size_t Size() const;
    bool Empty() const { return Size() == 0; }
    // An entry of a list; out of range or not a list throws DataKindError.
    DataNode operator[](std::size_t index) const;
    // A member of an object; missing when absent or when this is no object.
    DataNode Member(std::string_view key) const;
    bool Has(std::string_view key) const { return !Member(key).IsMissing(); }

    // The members of an object in key order (empty for anything else).
    std::vector<DataMember> Members() const;

    // Compact text of the value, for messages ("missing" for a missing one).
    std::string Dump() const;

    class Iterator {
    public:
        DataNode operator*() const { return (*_list)[_index]; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._index == b._index; }

    private:
        friend class DataNode;
        Iterator(const DataNode* list, std::size_t index) : _list(list), _index(index) {}
        const DataNode* _list;
        std::size_t _index;
    };
    // The entries of a list (nothing for anything else).
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, IsArray() ? Size() : 0}; }

private:
    friend class DataDocument;
    friend class DataWriter;
    explicit DataNode(const void* value) : _value(value) {}

    const void* _value = nullptr;
};

struct DataMember {
    std::string_view key;
    DataNode value;
};

// Writes a value in place inside a document. A writer for a list entry or a
// member stays valid until its list is resized.
class DataWriter {
public:
    void SetNull();
    void SetBool(bool value);
    void SetNumber(double value);
    void SetInteger(std::int64_t value);
    void SetUnsigned(std::uint64_t value);
    void SetString(std::string_view value);
    // A list of `count` null entries, filled through Element().
    void SetArray(std::size_t count);
    DataWriter Element(std::size_t index);
    // An object (members already there are kept); Member() adds or finds one.
    void SetObject();
    DataWriter Member(std::string_view key);

    DataNode View() const { return DataNode(_value); }

private:
    friend class DataDocument;
    explicit DataWriter(void* value) : _value(value) {}

    void* _value;
};

// One step of a position inside a document: a member name or a list index.
using DataPathStep = std::variant<std::string, std::size_t>;
// "objects[1].components[0].position" for messages.
std::string DataPathText(const std::vector<DataPathStep>& path);

class DataDocument {
public:
    // A document holding null.
    DataDocument();
    ~DataDocument();
    DataDocument(DataDocument&& other) noexcept;
    DataDocument& operator=(DataDocument&& other) noexcept;
    DataDocument(const DataDocument&) = delete;
    DataDocument& operator=(const DataDocument&) = delete;

    // Why a text is not a document, and where: the path to the value being
    // read, and what had been read up to then (so a caller that knows the
    // format can name the object).
    struct Fault {
        std::string problem;
        std::vector<DataPathStep> path;
        std::shared_ptr<DataDocument> partial;
    };
    [[nodiscard]] static std::variant<DataDocument, Fault> TryParse(std::string_view text);
    // As TryParse; a fault throws a DataError naming `file` and the position.
    static DataDocument Parse(std::string_view text, const std::string& file);

    DataNode Root() const;
    DataWriter Writer();
    // The text of the document: compact, or indented by `indent` spaces.
    std::string Dump(int indent = -1) const;

private:
    struct Value;
    std::unique_ptr<Value> _root;
};

} // namespace engine
