#pragma once
namespace kf {

// Renames or adds layers from assets/project/layers.json; true when the file is
// absent (the built-in names stand) or read, false (logged) when it is broken.
bool LoadLayerNames();

}  // namespace kf
