#pragma once
// Start-up hooks of the whole process: game code registers them once (its register functions may
// run again, once per test), and every Engine::start runs them after its own callbacks of that
// phase (on_before_first_scene, on_after_first_scene), in registration order. A function
// registered twice for one phase is kept once.
namespace eng {

enum class StartupPhase { BeforeFirstScene, AfterFirstScene };
void register_startup_hook(StartupPhase phase, void (*hook)());

}  // namespace eng
