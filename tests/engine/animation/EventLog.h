#pragma once
// A component that receives animation events and notes them, for the
// animation tests.

#include "engine/Core.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace animtest {

class EventLog : public engine::Component {
    ENGINE_TYPE(EventLog, engine::Component)
public:
    std::vector<std::string> marks;
    // Also gets every mark, for a test that outlives the log's object.
    std::vector<std::string>* journal = nullptr;

    int Count(std::string_view mark) const;
    void Mark(std::string mark) {
        if (journal != nullptr) {
            journal->push_back(mark);
        }
        marks.push_back(std::move(mark));
    }
    void Vanish() { Object().SetActive(false); }
    void Explode() { engine::Destroy(&Object()); }
};

} // namespace animtest
