// Free properties a template gives a node ("props": {"level": 12}), for the game code to read.
#pragma once
#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"

namespace tp {

class NodeProps : public Component {
 public:
  nlohmann::json props = nlohmann::json::object();

  int GetInt(const std::string& name, int fallback = 0) const {
    auto it = props.find(name);
    return it != props.end() && it->is_number() ? it->get<int>() : fallback;
  }
  std::string GetString(const std::string& name, const std::string& fallback = {}) const {
    auto it = props.find(name);
    return it != props.end() && it->is_string() ? it->get<std::string>() : fallback;
  }

  std::unique_ptr<Component> Clone() const override { return std::make_unique<NodeProps>(*this); }
  std::string TypeName() const override { return "NodeProps"; }
};

}  // namespace tp
