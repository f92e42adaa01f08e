#pragma once
// Bad data in a scene, template or configuration file. The message names the
// file, the object path and the field so a designer can find the fault.

#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string objectPath, std::string field, std::string problem);
    explicit DataError(std::string message);

    const std::string& File() const { return _file; }
    const std::string& ObjectPath() const { return _objectPath; }
    const std::string& Field() const { return _field; }

private:
    std::string _file;
    std::string _objectPath;
    std::string _field;
};

} // namespace engine
