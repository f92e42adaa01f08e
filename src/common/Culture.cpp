#include "Culture.h"

#include <iomanip>
#include <iterator>
#include <locale>
#include <streambuf>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace game {

namespace {

std::optional<std::locale>& Stored() {
    static std::optional<std::locale> locale;
    return locale;
}

std::locale FromEnvironment() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        // The environment names a locale this machine does not have.
        return std::locale::classic();
    }
}

// A stream buffer that adds what is written to a string.
class AppendBuffer : public std::streambuf {
public:
    explicit AppendBuffer(std::string& out) : _out(out) {}

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            _out.push_back(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        _out.append(text, static_cast<std::size_t>(count));
        return count;
    }

private:
    std::string& _out;
};

} // namespace

const std::locale& Culture::Current() {
    std::optional<std::locale>& locale = Stored();
    if (!locale) {
        locale = FromEnvironment();
    }
    return *locale;
}

void Culture::SetCurrent(const std::locale& locale) {
    Stored() = locale;
}

std::string Culture::FormatGrouped(long long number) {
    std::ostringstream out;
    out.imbue(Current());
    out << number;
    return out.str();
}

std::string Culture::FormatDateTime(const std::tm& localTime) {
    std::string out;
    AppendDateTime(localTime, out);
    return out;
}

void Culture::AppendDateTime(const std::tm& localTime, std::string& out) {
    // The stream only carries the locale and flags to the facet; the text goes
    // straight into `out`.
    thread_local std::ostringstream conventions;
    conventions.imbue(Current());
    AppendBuffer into(out);
    static constexpr char kPattern[] = "%x %X";
    std::use_facet<std::time_put<char>>(conventions.getloc())
        .put(std::ostreambuf_iterator<char>(&into), conventions, ' ', &localTime, kPattern,
             kPattern + sizeof kPattern - 1);
}

} // namespace game
