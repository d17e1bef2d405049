#pragma once

#include <string>
#include <vector>

namespace app {

// One entry of a nested option tree.
class DropDownItemData {
  public:
    std::string name;
    std::string value;
    std::vector<DropDownItemData> childrens;

    DropDownItemData(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}

    // Logs "name  value" for this entry, then for its children, depth first.
    void Print() const;
};

} // namespace app
