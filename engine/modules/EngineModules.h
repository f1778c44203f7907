#pragma once
// The composition root of the engine: it knows every engine folder, so none of them needs to know the
// others. It registers the engine's own component types and adds the default subsystems.
namespace engine {

class Engine;

// Registers the engine's component types and content loaders (once per process; later calls do nothing).
void registerEngineTypes();
// Adds the default subsystems to `engine`, in the order of the calls inside each frame phase.
void addDefaultSubsystems(Engine& engine);
// Both of the above: what every program does right after constructing its engine, before any scene loads.
void installEngineModules(Engine& engine);

}  // namespace engine
