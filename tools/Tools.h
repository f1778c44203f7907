#pragma once
// Tools built into the emberloft executable.
namespace tools {
// Loads every scene and prefab of the content folder; prints each content error; 0 when there is none.
int checkContent();
}  // namespace tools
