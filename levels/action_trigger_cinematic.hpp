#pragma once
// An authored action that plays the cinematic found by a tag (the floor's intro or outro among
// them), by enabling its cinematic component.
#include <string>

#include "core/action_interfaces.hpp"
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ActionTriggerCinematic : public eng::Asset, public GameObjectActionInterface {
public:
    std::string CinematicObjectTag;

    // Logs the tag; an invalid tag, or an object without a cinematic, does nothing more.
    ActionRoutine Run(GameObjectContext context) override;

    static void describe(eng::TypeBuilder<ActionTriggerCinematic>& b);
};

}  // namespace qs
