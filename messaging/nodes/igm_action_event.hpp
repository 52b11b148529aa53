#pragma once
// What a message graph does once the player answers: open a shop page, start a level, press a
// screen button. Action assets are shared authored files and keep nothing between runs.
#include "engine/content/asset.hpp"

namespace qs {

class IGMActionEvent : public eng::Asset {
public:
    // True when the action was carried out.
    virtual bool Execute() const = 0;
};

}  // namespace qs
